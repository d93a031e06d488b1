/*
 * Splits a list view's columns and rows into printed pages and draws their headers, cells,
 * statistics, graph, page numbers and footer. printPages drives the job: it lowers the scale until
 * the columns fit one page width or the scale runs out, then calls the steps through the view. The
 * shared ListPrintLayout carries margins, font, scale and device context from step to step, while
 * a cursor counts the height used below the top margin. The measuring methods have to agree with
 * the drawing ones, because pagination relies on the heights they give.
 */
#include "ListViewPrinting.h"

#include "CoefficientText.h"
#include "ColorManager.h"
#include "DataFolder.h"
#include "GraphPrintLayout.h"
#include "IniSettings.h"
#include "KvStats.h"
#include "KvTest.h"
#include "ListPrintLayout.h"
#include "MainViewGraphs.h"
#include "NimbralOSDateTime.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSImage.h"
#include "NimbralOSMain.h"
#include "NimbralOSPrinting.h"
#include "NimbralOSTextStyle.h"
#include "OSMainAccess.h"
#include "PrintWidthScale.h"
#include "PrintoutsManager.h"
#include "QuorbitFileManager.h"
#include "RunManager.h"
#include "RunViewsAccess.h"
#include "SigmaManager.h"
#include "UnitLabels.h"
#include "UserRecordDisplayName.h"
#include "ZendalDisplayFormatManager.h"
#include "ZendalSecurityManager.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace {

constexpr const wchar_t* kFont = L"Segoe UI Semibold";
using NimbralOSColors::kBlack;

// Whether the run's row is printed: of the batch asked for, and selected when only those print.
bool PrintsRun(const KvRun& run, bool selectedOnly, const std::wstring& batch) {
    // An empty batch name means every batch. Pagination and the printed statistics both use this
    // test, so they have to keep sharing it.
    return (batch.empty() || batch == run.getMaterialBatchName()) && (!selectedOnly || run.isAnySelected());
}

std::wstring Setting(const wchar_t* key) {
    return PrintoutsManager::instance().printouts()->fieldText(ZendalDataGuid(key));
}

bool IsOn(const wchar_t* key) { return PrintoutsManager::instance().isOn(ZendalDataGuid(key)); }

NimbralOSColor Colour(const wchar_t* key) { return ColorManager::instance().colourOf(ZendalDataGuid(key)); }

// Loaded again by each user; a file that cannot be read gives no bitmap (tried twice).
SmartCountedPtr<NimbralOSImage> Logo(const wchar_t* name) {
    const std::wstring path = PrintLogoPath(name);
    SmartCountedPtr<NimbralOSImage> image = OSMainAccess::current()->newImageFromFile(path);
    if (!image || image->handle() == 0)
        image = OSMainAccess::current()->newImageFromFile(path);
    return image;
}

bool HasBitmap(const SmartCountedPtr<NimbralOSImage>& image) { return image && image->handle() != 0; }

// The logo's left edge for a placement that PrintoutsManager::isPlaced accepts.
int LogoLeft(const std::wstring& placement, const ListPrintLayout& layout, const NimbralOSImage& image) {
    if (placement == L"PrintLeft")
        return layout.m_left;
    // The cast covers the whole difference, then an integer division halves it. With margins 100
    // and 1100, an image 200 wide and scale 2, the free width is 600 and the left edge 400.
    if (placement == L"PrintCenter")
        return layout.m_left +
               static_cast<int>((layout.m_right - layout.m_left) - image.width() * layout.m_dpiScale) / 2;
    // Reached by each remaining placement, so the caller must have checked it with isPlaced first.
    return layout.m_right - ScaledLength(image.width(), layout.m_dpiScale);
}

// The header, drawn or only measured: the logo, then three stacks of lines (left, centre, right).
int Header(ListPrintLayout& layout, bool draw) {
    const SmartCountedPtr<NimbralOSDeviceContext>& dc = layout.m_deviceContext;
    // Both modes walk the same steps and add the same heights; measuring only skips the drawing
    // and passes empty texts. A new header line therefore has to go through the shared path, or
    // the measured height no longer matches the drawn one.
    int y = layout.m_top;
    const std::wstring logoPlace = Setting(L"PrintBitmapHeader");
    if (PrintoutsManager::isPlaced(logoPlace)) {
        const SmartCountedPtr<NimbralOSImage> image = Logo(L"HeaderLogo.bmp");
        if (HasBitmap(image)) {
            const int height = ScaledLength(image->height(), layout.m_dpiScale);
            if (draw)
                dc->drawImage(image, LogoLeft(logoPlace, layout, *image), y,
                              ScaledLength(image->width(), layout.m_dpiScale), height, true);
            y += height;
        }
    }
    std::array<int, 3> stacks{0, 0, 0};
    const NimbralOSColor colour = Colour(L"AppReportFieldText");
    // Each of the three positions has its own running height, so lines on the left do not push
    // down lines on the right. A placement outside the table adds neither text nor height.
    const auto placed = [&](const std::wstring& placement, const std::wstring& text, int right) {
        static constexpr std::array<const wchar_t*, 3> kPlaces{L"PrintLeft", L"PrintCenter", L"PrintRight"};
        const auto place = std::find(kPlaces.begin(), kPlaces.end(), placement);
        if (place == kPlaces.end())
            return;
        const auto stack = static_cast<std::size_t>(place - kPlaces.begin());
        const int lineTop = y + stacks[stack];
        if (draw) {
            const int left = layout.m_left + layout.m_textIndent;
            const int bottom = lineTop + layout.m_lineHeight;
            if (stack == 0)
                dc->drawTextLeft(left, lineTop, right, bottom, colour, text, layout.m_textFont);
            else if (stack == 1)
                dc->drawTextCentred(left, lineTop, right, bottom, colour, text, layout.m_textFont);
            else
                dc->drawTextRight(left, lineTop, right, bottom, colour, text, layout.m_textFont);
        }
        stacks[stack] += layout.m_lineHeight;
    };
    const std::wstring userPlace = Setting(L"PrintUserName");
    if (PrintoutsManager::isPlaced(userPlace))
        placed(userPlace, draw ? UserRecordDisplayName(*ZendalSecurityManager::instance().currentUser().operator->())
                               : std::wstring(),
               layout.m_right);
    const std::wstring datePlace = Setting(L"PrintDateTime");
    if (PrintoutsManager::isPlaced(datePlace))
        placed(datePlace, draw ? OSMainAccess::current()->newDateTime()->toDisplayText() : std::wstring(),
               layout.m_right - layout.m_textIndent);
    // Custom lines go to the left stack, below the user name and the date if those are placed
    // there too.
    for (const std::wstring& line : PrintoutsManager::instance().customHeaderLines())
        placed(L"PrintLeft", draw ? ExpandPrintFieldText(line) : std::wstring(),
               layout.m_right - layout.m_textIndent);
    // The tallest stack sets the height: three lines on the left and one on the right take three
    // line heights below the logo.
    const int bottom = y + *std::max_element(stacks.begin(), stacks.end());
    if (draw) {
        // Written only when drawing, so measuring leaves the layout as it was.
        layout.m_contentTop = bottom;
        dc->drawFrame(layout.m_left, layout.m_top, layout.m_right, bottom, kBlack);
    }
    return bottom - layout.m_top;
}

// Sets the print width scale back to 1.0 however printing ends.
class PrintScaleReset {
public:
    PrintScaleReset() = default;
    PrintScaleReset(const PrintScaleReset&) = delete;
    PrintScaleReset& operator=(const PrintScaleReset&) = delete;
    // The scale is process-wide state, so each early return of printPages has to restore it; the
    // destructor does that without code at every exit.
    ~PrintScaleReset() { SetPrintWidthScale(1.0); }
};

} // namespace

// A function-local static is made on first use and lives until the program ends, so its address
// can be installed as the drawing object.
ListViewPrinting& ListViewPrinting::instance() {
    static ListViewPrinting printing;
    return printing;
}

// Gives an empty pointer when no test is loaded or the row is outside the view; callers must check
// for it.
SmartCountedPtr<KvRun> ListViewPrinting::rowRun(ZendalListView& view, int row) {
    if (!gKvTestPtr || row < 0 || row >= view.rowCount())
        return {};
    const int index = view.rowRunIndex(row);
    // An index of -1 means that the view names no run for the row; the row's place in the list of
    // shown runs is used instead.
    if (index != -1)
        return gKvTestPtr->getRun(index);
    const std::vector<KvRunPtr>& shown = gKvTestPtr->shownRuns();
    return row < static_cast<int>(shown.size()) ? shown[static_cast<std::size_t>(row)] : KvRunPtr();
}

// ---- Pagination

std::vector<PrintPage> ListViewPrinting::paginate(ZendalListView& view, Printing& job,
                                                  ListPrintLayout& layout, bool selectedOnly, bool graphFirst,
                                                  bool withStatistics, const std::wstring& batch) {
    // Besides the pages it returns, this leaves the number of column ranges in the layout, which
    // the scale search of printPages reads.
    layout.m_columnPageCount = 0;
    const int available = layout.m_right - layout.m_left;
    // The index of the first printed column: 1 leaves out column 0, and a negative setting counts
    // as 0.
    const int firstColumn =
        std::max(0, ReadIniInt(IniFileName, L"Print", L"SkipRunNoColDuringPrint", L"0"));
    const int columns = view.columnCount();
    std::vector<std::pair<int, int>> columnPages;
    int pageStart = firstColumn;
    int width = 0;
    for (int column = firstColumn; column < columns; ++column) {
        const int printed = ScaledLength(view.columnWidth(column), layout.m_dpiScale);
        // The first test keeps a column wider than the page from closing an empty range; it gets a
        // range of its own. With 1000 available and widths 400, 500 and 300, the first two make
        // 900, the third would make 1200, so the ranges are 0 to 1 and 2 to 2.
        if (column > pageStart && width + printed > available) {
            columnPages.emplace_back(pageStart, column - 1);
            pageStart = column;
            width = 0;
        }
        width += printed;
    }
    // Closes the range still open. If the setting skips all columns there is no range, and so no
    // page comes out however many rows there are.
    if (pageStart < columns)
        columnPages.emplace_back(pageStart, columns - 1);
    layout.m_columnPageCount = static_cast<int>(columnPages.size());

    std::vector<PrintPage> pages;
    const int rowTotal = view.rowCount() + (withStatistics ? SigmaManager::kRowCount : 0);
    // Room for the page number is taken off the bottom of every page; the footer is not counted
    // here, since printPages finds a place for it at the end.
    const int limit = layout.m_bottom - view.printPageNumberHeight(job, layout);
    const int columnHeaderHeight = view.printColumnHeaderHeight(job, layout);
    // The graph takes page 1 when it comes first, so the table starts at 2.
    int pageNumber = graphFirst ? 2 : 1;
    int row = 0;
    bool firstBlock = true;
    while (row < rowTotal) {
        // Only the first block leaves room for the report header, but each block leaves room for
        // the column headers, which are repeated on every table page.
        int y = layout.m_top + (firstBlock ? view.printHeaderHeight(job, layout) : 0) + columnHeaderHeight;
        firstBlock = false;
        std::vector<int> block;
        // A block that has no row yet takes one even past the limit, so every row is printed.
        for (; row < rowTotal && (y <= limit - layout.m_lineHeight || block.empty()); ++row) {
            // Rows that are filtered out or have no run are passed over without using height, so a
            // block may span more view rows than it prints.
            const KvRunPtr run = rowRun(view, row);
            if (!run || !PrintsRun(*run, selectedOnly, batch))
                continue;
            block.push_back(row);
            y += layout.m_lineHeight;
        }
        // Column ranges run inside row blocks: with two blocks and three ranges, pages 1 to 3 hold
        // the first rows and pages 4 to 6 the rest.
        for (const auto& [first, last] : columnPages) {
            PrintPage page;
            page.m_firstColumn = first;
            page.m_lastColumn = last;
            page.m_rows = block;
            page.m_pageNumber = pageNumber++;
            // Set on each column page of the block that reaches the end, so the statistics follow
            // the rows across all column ranges.
            page.m_withStatistics = withStatistics && row >= rowTotal;
            pages.push_back(std::move(page));
        }
    }
    return pages;
}

// ---- Composition

void ListViewPrinting::printPages(ZendalListView& view, Printing& job, bool selectedOnly, bool withGraph,
                                  bool withData, bool withStatistics, const std::wstring& batch) {
    // Has to be declared before the scale is first changed, and lives until the function returns.
    const PrintScaleReset reset;
    // Read as printing starts; the scale search does not stop at it.
    (void)ReadIniDouble(IniFileName, L"PageSetup", L"MinScaleFactor", L"0.5");
    ListPrintLayout layout;
    // Tries 1.0, 0.9 and so on down to about 0.1, and stops at the first scale with at most one
    // column range. The 0.01 margin absorbs the rounding error of repeated subtraction. If even
    // the smallest scale is too wide, the table is printed across several column pages.
    for (double scale = 1.0;; scale -= 0.1) {
        // Each try starts from a fresh layout, so nothing measured at the previous scale is
        // carried over.
        layout = ListPrintLayout();
        layout.begin(job);
        ReadPageSetup(job, layout, scale, scale);
        SetPrintWidthScale(scale);
        view.paginate(job, layout, selectedOnly, withGraph, withStatistics, batch);
        if (layout.m_columnPageCount <= 1 || scale - 0.1 < 0.01)
            break;
    }
    const SmartCountedPtr<NimbralOSDeviceContext> dc = layout.m_deviceContext;
    // The report header is drawn once, on the first page; later pages start with the cursor at 0.
    const int headerHeight = view.printHeader(job, layout);
    // The search above kept only the number of column ranges; this pass, at the chosen scale,
    // gives the pages to print.
    const std::vector<PrintPage> pages =
        view.paginate(job, layout, selectedOnly, withGraph, withStatistics, batch);
    int cursor = headerHeight;
    // Says whether a page still waits for its endPage. The first page is written without a
    // beginPage here, so the flag starts as true.
    bool pageOpen = true;

    if (withGraph && withData && !withStatistics && pages.size() == 1 &&
        RunViewsAccess::current().countSelectedRuns() == 1) {
        // Short form for one selected run whose table fits a single page: the graph goes below the
        // table on the same sheet.
        PrintPage page = pages.front();
        cursor += view.printColumnHeaders(job, layout, selectedOnly, page, cursor);
        cursor += view.printRows(job, layout, selectedOnly, page, cursor);
        // Pagination numbered the table 2 to leave room for a graph page; with both on one sheet
        // it becomes page 1.
        page.m_pageNumber -= 1;
        view.printPageNumber(job, layout, selectedOnly, page, 0);
        view.printGraph(job, layout, selectedOnly, cursor);
        view.printFooter(job, layout, 0);
        job.endPage();
        return;
    }
    if (withGraph) {
        PrintPage graphPage;
        graphPage.m_pageNumber = 1;
        view.printPageNumber(job, layout, selectedOnly, graphPage, 0);
        view.printGraph(job, layout, selectedOnly, headerHeight);
        if (withData) {
            // Ended only when a table follows; otherwise the page stays open so that the footer
            // can go on it.
            job.endPage();
            pageOpen = false;
        }
        cursor = 0;
    }
    int lastNumber = withGraph ? 1 : 0;
    if (withData) {
        SigmaManager& statistics = SigmaManager::instance();
        for (std::size_t index = 0; index < pages.size(); ++index) {
            const PrintPage& page = pages[index];
            if (!pageOpen) {
                // If no further page can be started, printing stops at once, and there is no open
                // page to end.
                if (!job.beginPage())
                    return;
                pageOpen = true;
            }
            cursor += view.printColumnHeaders(job, layout, selectedOnly, page, cursor);
            cursor += view.printRows(job, layout, selectedOnly, page, cursor);
            if (page.m_withStatistics) {
                cursor += ScaledLength(5, layout.m_dpiScale);
                dc->drawLine(layout.m_left, layout.m_top + cursor, layout.m_right, layout.m_top + cursor,
                             Colour(L"AppReportLines"));
                // Copies the page to keep its column range and replaces the rows with indexes into
                // the statistics view, which draws them under the matching columns.
                PrintPage block = page;
                block.m_rows = {0, 1, 2, 3, 4, 5};
                // The figures of the printed rows, not of the runs the statistics view counts.
                const SigmaManager::PrintedStatistics printed(
                    gKvTestPtr ? gKvTestPtr->statisticsOfRuns([&](const KvRun& run) {
                        // The same test as in paginate, so selection and batch restrict the
                        // figures just as they restrict the rows.
                        return PrintsRun(run, selectedOnly, batch);
                    })
                               : std::vector<SmartCountedPtr<KvStats>>());
                cursor += statistics.printRows(job, layout, selectedOnly, block, cursor);
            }
            view.printPageNumber(job, layout, selectedOnly, page, 0);
            lastNumber = page.m_pageNumber;
            // The last table page is left open so that the footer can share it.
            if (index + 1 < pages.size()) {
                job.endPage();
                pageOpen = false;
                cursor = 0;
            }
        }
    }
    // The height still needed below the table, footer and page number together; it decides whether
    // the footer stays on the open page or moves to a new one.
    const int footerRoom = view.printFooterHeight(job, layout) + view.printPageNumberHeight(job, layout);
    PrintPage footerPage;
    // A separate footer page continues the count: after a table ending on page 3 it is page 4.
    footerPage.m_pageNumber = lastNumber + 1;
    if (!pageOpen) {
        // The graph page was ended and no table page followed: the footer takes a page of its own.
        if (!job.beginPage())
            return;
        view.printPageNumber(job, layout, selectedOnly, footerPage, 0);
        view.printFooter(job, layout, 0);
    } else if (cursor + footerRoom < layout.m_bottom) {
        view.printFooter(job, layout, 0);
    } else {
        job.endPage();
        if (!job.beginPage())
            return;
        view.printPageNumber(job, layout, selectedOnly, footerPage, 0);
        view.printFooter(job, layout, cursor);
    }
    // Each path that gets here has exactly one page open, whether it is the last content page or a
    // separate footer page.
    job.endPage();
}

// ---- Header, footer, page number

int ListViewPrinting::printHeader(ZendalListView&, Printing&, ListPrintLayout& layout) {
    return Header(layout, true);
}

int ListViewPrinting::printHeaderHeight(ZendalListView&, Printing&, ListPrintLayout& layout) {
    return Header(layout, false);
}

void ListViewPrinting::printFooter(ZendalListView&, Printing&, ListPrintLayout& layout, int base) {
    const SmartCountedPtr<NimbralOSDeviceContext>& dc = layout.m_deviceContext;
    // Works upwards from the bottom to find the footer's top, then draws downwards. With bottom
    // 1000, line height 20, a logo 50 high and all parts on, b becomes 910: text from 910 to 930,
    // logo to 980, and the last 20 stay free for printPageNumber.
    int b = base > 0 ? base : layout.m_bottom;
    const std::wstring custom = Setting(L"PrintoutCustom4-zodi");
    if (!custom.empty())
        b -= layout.m_lineHeight;
    const SmartCountedPtr<NimbralOSImage> image = Logo(L"images/FooterLogo.bmp");
    const std::wstring logoPlace = Setting(L"PrintBitmapFooter");
    // A logo that cannot be read has no height, so the text line moves down into its place.
    const int logoHeight = HasBitmap(image) ? ScaledLength(image->height(), layout.m_dpiScale) : 0;
    if (logoPlace != L"PrintNo")
        b -= logoHeight;
    if (IsOn(L"PrintPageNumber-zodi"))
        b -= layout.m_lineHeight;
    if (!custom.empty()) {
        dc->drawTextLeft(layout.m_left, b, layout.m_right, b + layout.m_lineHeight, Colour(L"AppReportFieldText"),
                         ExpandPrintFieldText(custom), layout.m_textFont);
        b += layout.m_lineHeight;
    }
    if (PrintoutsManager::isPlaced(logoPlace) && HasBitmap(image))
        dc->drawImage(image, LogoLeft(logoPlace, layout, *image), b,
                      ScaledLength(image->width(), layout.m_dpiScale), logoHeight, true);
}

// Leaves out the page number line, which printPageNumberHeight gives separately; printPages adds
// the two.
int ListViewPrinting::printFooterHeight(ZendalListView&, Printing&, ListPrintLayout& layout) {
    int height = Setting(L"PrintoutCustom4-zodi").empty() ? 0 : layout.m_lineHeight;
    if (Setting(L"PrintBitmapFooter") != L"PrintNo") {
        const SmartCountedPtr<NimbralOSImage> image = Logo(L"images/FooterLogo.bmp");
        if (HasBitmap(image))
            height += ScaledLength(image->height(), layout.m_dpiScale);
    }
    return height;
}

void ListViewPrinting::printPageNumber(ZendalListView&, Printing&, ListPrintLayout& layout, bool,
                                       const Page& page, int base) {
    if (!IsOn(L"PrintPageNumber-zodi"))
        return;
    // A base of 0 stands for the bottom margin; the number takes the one line directly above it.
    const int b = base > 0 ? base : layout.m_bottom;
    wchar_t text[256];
    std::swprintf(text, 256, L"Page %d", page.m_pageNumber);
    layout.m_deviceContext->drawTextRight(layout.m_left, b - layout.m_lineHeight, layout.m_right, b,
                                          Colour(L"AppReportFieldText"), text, layout.m_textFont);
}

// Tests the same switch as printPageNumber, so the line is reserved exactly when it is drawn.
int ListViewPrinting::printPageNumberHeight(ZendalListView&, Printing&, ListPrintLayout& layout) {
    return IsOn(L"PrintPageNumber-zodi") ? layout.m_lineHeight : 0;
}

// ---- Column headers and rows

int ListViewPrinting::printColumnHeaderHeight(ZendalListView& view, Printing&, ListPrintLayout& layout) {
    return view.hasHeaderRow() && IsOn(L"PrintColumnHeader") ? layout.m_lineHeight : 0;
}

int ListViewPrinting::printColumnHeaders(ZendalListView& view, Printing&, ListPrintLayout& layout, bool,
                                         const Page& page, int cursor) {
    // Returning 0 leaves the caller's cursor where it is, so the rows start at the place of the
    // missing header.
    if (!IsOn(L"PrintColumnHeader"))
        return 0;
    const SmartCountedPtr<NimbralOSDeviceContext>& dc = layout.m_deviceContext;
    const double r = layout.m_dpiScale;
    const int yTop = layout.m_top + cursor;
    const int yBottom = yTop + layout.m_lineHeight;
    const int pad = ScaledLength(5, r);
    const bool grid = IsOn(L"PrintGridLines");
    const NimbralOSColor lines = Colour(L"AppReportLines");
    const NimbralOSColor plainText = Colour(L"AppReportColumnHeaderText");
    int x = layout.m_left;
    for (int column = page.m_firstColumn; column <= page.m_lastColumn; ++column) {
        const int width = view.columnWidth(column);
        // Scaled in the same way as in paginate, so the columns of a range add up to the width
        // measured there.
        const int w = ScaledLength(width, r);
        dc->drawLine(x, yTop, x, yBottom, lines);
        const std::wstring header = view.columnHeader(column);
        if (view.headerTwoStyles(column)) {
            const int size = layout.m_textFont->fontSize();
            // Both sizes are truncated fractions of the layout font: a size of 12 gives 9 for the
            // large style and 7 for the small one.
            const Style large = OSMainAccess::current()->newTextStyle(kFont, static_cast<int>(size * 0.8), 0);
            const Style small = OSMainAccess::current()->newTextStyle(kFont, static_cast<int>(size * 0.6), 0);
            const ListViewColour c = view.headerTextColour();
            const NimbralOSColor colour{c.m_red, c.m_green, c.m_blue, 0, false};
            if (view.headerLeftAligned(column))
                dc->drawTextTwoStyles(x + pad, yTop, x + w, yBottom, colour, header, large, small);
            else
                dc->drawTextTwoStylesCentred(x + pad, yTop, x + w, yBottom, colour, header, large, small);
            // The caption shares the cell with the header text: small, right-aligned and in a
            // strip at the top edge.
            const std::wstring units = view.headerCaption(column);
            if (!units.empty())
                dc->drawTextRight(x, yTop + ScaledLength(2, r), x + ScaledLength(width - 2, r),
                                  yTop + ScaledLength(12, r), kBlack, units, small);
        } else if (view.headerLeftAligned(column)) {
            dc->drawTextLeft(x + pad, yTop, x + w, yBottom, plainText, header, layout.m_textFont);
        } else {
            dc->drawTextCentred(x + pad, yTop, x + w, yBottom, plainText, header, layout.m_textFont);
        }
        if (grid)
            dc->drawLine(x + w, yTop, x + w, yBottom, lines);
        x += w;
    }
    dc->drawLine(layout.m_left, yTop, layout.m_right, yTop, lines);
    // Closes the frame at the page margin, which the last column need not reach.
    dc->drawLine(layout.m_right, yTop, layout.m_right, yBottom, lines);
    dc->drawLine(layout.m_left, yBottom, layout.m_right, yBottom, lines);
    return layout.m_lineHeight;
}

int ListViewPrinting::printRows(ZendalListView& view, Printing& job, ListPrintLayout& layout, bool,
                                const Page& page, int cursor) {
    const SmartCountedPtr<NimbralOSDeviceContext>& dc = layout.m_deviceContext;
    // A cell restores the clip it found; without one set, the cell's own clip would stay.
    dc->clipToRect(0, 0, job.pageWidth(), job.pageHeight());
    const bool grid = IsOn(L"PrintGridLines");
    const NimbralOSColor lines = Colour(L"AppReportLines");
    const int pad = ScaledLength(5, layout.m_dpiScale);
    const int columns = view.columnCount();
    int yTop = layout.m_top + cursor;
    for (const int row : page.m_rows) {
        const int yBottom = yTop + layout.m_lineHeight;
        int x = layout.m_left;
        for (int column = page.m_firstColumn; column <= page.m_lastColumn; ++column) {
            const int x2 = x + ScaledLength(view.columnWidth(column), layout.m_dpiScale);
            if (grid) {
                dc->drawLine(x, yTop, x, yBottom, lines);
                dc->drawLine(x2, yTop, x2, yBottom, lines);
            }
            // The text area is inset on both sides: a cell from 50 to 150 with a pad of 5 is drawn
            // from 55 to 145.
            view.drawCell(dc, columns, column, 0, row, x + pad, yTop, x2 - pad, yBottom, layout.m_textFont,
                          layout.m_dpiScale);
            x = x2;
        }
        if (grid)
            dc->drawLine(layout.m_right, yTop, layout.m_right, yBottom, lines);
        yTop = yBottom;
        // yTop has already moved on to the lower edge of the row just drawn, so the line falls
        // between this row and the next.
        if (grid && view.hasLineBelow(row))
            dc->drawLine(layout.m_left, yTop, layout.m_right, yTop, lines);
    }
    dc->clearClip();
    // The height used by the rows, which the caller adds to its cursor; a page without rows gives
    // 0.
    return yTop - (layout.m_top + cursor);
}

// ---- Graph

void ListViewPrinting::printGraph(ZendalListView&, Printing&, ListPrintLayout& layout, bool, int cursor) {
    // This field is a page coordinate, while positionY below stays relative to the top margin:
    // with m_top 40 and a cursor of 120 they are 160 and 120.
    layout.m_contentTop = layout.m_top + cursor;
    GraphPrintLayout page;
    page.scale = layout.m_dpiScale;
    page.pageLeft = layout.m_left;
    page.pageTop = layout.m_top;
    page.pageRight = layout.m_right;
    page.pageBottom = layout.m_bottom;
    page.lineHeight = layout.m_lineHeight;
    page.positionY = cursor;
    DrawGraphIntoPrintArea(layout.m_deviceContext, page);
}

// ---- Texts

std::wstring ExpandPrintFieldText(const std::wstring& text) {
    // Names in brackets are looked up in the selected run. Without one, no lookup succeeds and
    // each name is printed as plain text.
    const KvRunPtr run = RunManager::instance().selectedRun();
    std::wstring printed;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] != L'[') {
            printed += text[at++];
            continue;
        }
        const std::size_t close = text.find(L']', at + 1);
        if (close == std::wstring::npos) {
            // An opening bracket that is never closed is dropped and the rest is kept as it
            // stands: "Width [Depth" prints "Width Depth".
            printed += text.substr(at + 1);
            break;
        }
        const std::wstring name = text.substr(at + 1, close - at - 1);
        // Moves past the closing bracket before the lookups, because the branches below go
        // straight on to the next turn of the loop.
        at = close + 1;
        const KvCoefficientPtr coefficient = run ? run->findCoefficientByName(name) : KvCoefficientPtr();
        if (!coefficient) {
            printed += name;
            continue;
        }
        // A coefficient that exists but has no value prints nothing, unlike an unknown name, which
        // prints itself.
        const std::wstring value = coefficient->valueHolder()->toWideString();
        if (IsUnsetValueText(value))
            continue;
        // Kind 0 is printed as stored; other kinds are formatted for display and followed by a
        // space and the unit label.
        const std::int32_t kind = coefficient->valueHolder()->textType();
        if (kind == 0)
            printed += value;
        else
            printed += ZendalDisplayFormatManager::instance().formatTextByKind(value, kind) + L" " +
                       UnitLabelForKind(kind);
    }
    return printed;
}

// The name may include a subfolder: "images/FooterLogo.bmp" is looked for in
// "LogosAndBitmaps/images", and the header's logo directly in "LogosAndBitmaps".
std::wstring PrintLogoPath(const std::wstring& name) {
    QuorbitFileManager::instance();
    return ToAppDataPath(L"LogosAndBitmaps/" + name);
}
