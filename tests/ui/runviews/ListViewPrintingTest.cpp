/*
 * Prints list views into real PDF files and checks the outcome with the poppler tools: page
 * counts, page texts and the brightness of single pixels. The fixture replaces the managers, the
 * clock and the printer spooler, so that the printouts have known contents and end up as a file in
 * the data directory. Its print() runs a whole job and returns the number of pages, after which
 * PageText() and brightness() read the same file until the next print overwrites it. Settings
 * written to the ini file steer margins, font size and columns. Some checks bypass the PDF and ask
 * the views, the pagination or the text expansion directly.
 */
#include "CairoPictures.h"
#include "CommandOutput.h"
#include "DataViewFixture.h"
#include "InstallRunViews.h"
#include "ListPrintLayout.h"
#include "ListViewPrinting.h"
#include "NimbralOSDateTime.h"
#include "NimbralOSXPImage.h"
#include "NimbralOSXPPrinting.h"
#include "PrintWidthScale.h"
#include "PrinterSpooler.h"
#include "PrintoutsManager.h"
#include "SigmaManager.h"
#include "ZendiTextConversion.h"
#include "ToleranceViewManager.h"
#include "UnitLabels.h"

#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <stdexcept>

namespace {

// A machine without printers: the document is kept as the PDF file it is given.
class NoPrinters : public PrinterSpooler {
public:
    std::vector<std::wstring> printerNames() override { return {}; }
    std::wstring defaultPrinter() override { return {}; }
    bool paperSize(const std::wstring&, double&, double&) override { return false; }
    bool submit(const std::wstring&, const std::string&, const std::wstring&, std::wstring&) override {
        return false;
    }
};

class StampedDateTime : public NimbralOSDateTime {
public:
    // A constant text lets the page checks look for "17/12/2026" whatever the day of the run.
    std::wstring toDisplayText() const override { return L"17/12/2026 10:00"; }
};

// Text styles, images from files and a fixed date.
class PrintOSMain : public PlainOSMain {
public:
    SmartCountedPtr<NimbralOSDateTime> newDateTime() override {
        return SmartCountedPtr<NimbralOSDateTime>(new StampedDateTime);
    }
    SmartCountedPtr<NimbralOSImage> newImageFromFile(const std::wstring& path) override {
        SmartCountedPtr<NimbralOSImage> image(new NimbralOSXPImage);
        image->loadFile(path);
        return image;
    }
};

bool HavePoppler() { return std::system("command -v pdfinfo pdftoppm pdftotext > /dev/null 2>&1") == 0; }

// Returns 0 when pdfinfo reports no page line, for example for an absent or unreadable PDF, so a
// failed print shows up as a wrong page count.
int PageCount(const std::string& pdf) {
    std::smatch match;
    const std::string info = CommandOutput("pdfinfo '" + pdf + "' 2>/dev/null");
    return std::regex_search(info, match, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(match[1]) : 0;
}

// The texts of one page (from 1), blanks squeezed.
std::string PageText(const std::string& pdf, int page) {
    const std::string n = std::to_string(page);
    // The form feed that pdftotext puts after a page counts as a blank too, so a page's text ends
    // with one space. Expected texts compared as a whole must include it.
    return std::regex_replace(CommandOutput("pdftotext -f " + n + " -l " + n + " '" + pdf + "' - 2>/dev/null"),
                              std::regex("\\s+"), " ");
}

// The data view printed into a PDF of A4 landscape at 300 dpi (3508 x 2480 pixels; margins of 250).
class ListViewPrintingTest : public DataViewTest {
protected:
    // Positions in pixels of the 300 dpi page. With 250 on both sides, 3508 - 500 = 3008 pixels
    // remain for the columns, the limit that FittingScale() works with.
    static constexpr int kLeft = 250;
    static constexpr int kTop = 250;
    static constexpr int kLineHeight = 72;

    // The base fixture comes first because the steps after it use its phrases, user and data
    // directory. The output directory has to exist before the first job writes its PDF there.
    void SetUp() override {
        DataViewTest::SetUp();
        m_phrases.addEnglish(L"SigmaMax", L"Max");
        m_users.currentUser()->addField(L"UserDisplayName", L"Ada Tester", 0);
        ZendalListViewDrawing::install(&ListViewPrinting::instance());
        std::filesystem::create_directories(dataDir() + "/out");
    }
    void TearDown() override {
        // The drawing is installed through a static function and would outlast the test, so it is
        // taken out before the base fixture is torn down.
        ZendalListViewDrawing::install(nullptr);
        DataViewTest::TearDown();
    }
    std::string pdf() const { return dataDir() + "/out/report.pdf"; }
    void setPrintout(const wchar_t* key, const wchar_t* value) {
        m_printouts.printouts()->setFieldText(ZendalDataGuid(key), value);
    }
    void setWidths(std::vector<int> widths) {
        // Writes straight into the column infos by index, so there must be no more widths than the
        // view has columns.
        for (std::size_t column = 0; column < widths.size(); ++column)
            gKvTestPtr->dataViewColInfos()[column].colWidth = widths[column];
    }
    // Prints the view as the report printing does; the number of pages.
    int print(ZendalListView& view, bool selectedOnly, bool withGraph, bool withData, bool withStatistics) {
        // Each call prints into the same path, so the texts and pixels of an earlier print must be
        // read before the next one.
        const SmartCountedPtr<NimbralOSXPPrinting> job(new NimbralOSXPPrinting(&m_spooler, Vantrel::Text::FromUtf8(pdf())));
        EXPECT_TRUE(job->beginDocument());
        EXPECT_TRUE(job->beginPage());
        view.printPages(*job, selectedOnly, withGraph, withData, withStatistics,
                        {});
        // The document is ended before pdfinfo counts its pages, since the PDF is complete only
        // then.
        job->endDocument();
        // The width scale is shared by everything that asks for column widths. A value left below
        // 1.0 would narrow whatever is measured next, so each print checks that it is back.
        EXPECT_EQ(PrintWidthScale(), 1.0);
        return PageCount(pdf());
    }
    // The printed page (from 1) as a picture of 300 dpi, brightness of a pixel.
    int brightness(int page, int x, int y) {
        const std::string prefix = dataDir() + "/out/page";
        const std::string n = std::to_string(page);
        // With -singlefile, pdftoppm adds no page number to the name, so the picture is found at
        // the prefix plus ".png".
        if (std::system(("pdftoppm -r 300 -f " + n + " -l " + n + " -singlefile -png '" + pdf() + "' '" + prefix +
                         "'")
                            .c_str()) != 0)
            return -1;
        cairo_surface_t* const picture = CairoPictures::FromPngFile(prefix + ".png");
        if (!picture)
            return -1;
        cairo_surface_flush(picture);
        // Rows are found by the stride cairo reports, not by the width, because a row may carry
        // padding at its end.
        const unsigned char* row =
            cairo_image_surface_get_data(picture) + y * cairo_image_surface_get_stride(picture);
        const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
        cairo_surface_destroy(picture);
        // The mean of the three colour channels: 0 is black, 255 is white paper.
        return static_cast<int>(((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF)) / 3;
    }

    // Each replacement is declared before the Scoped object that points to it. Members are
    // destroyed in reverse order, so the Scoped objects go first and never refer to a replacement
    // that is already gone.
    SmartCountedPtr<PrintOSMain> m_printMain{new PrintOSMain};
    OSMainAccess::Scoped m_usePrintMain{m_printMain};
    PrintoutsManager m_printouts;
    ZendalInstanceSeam<PrintoutsManager>::Scoped m_usePrintouts{&m_printouts};
    ZendalInstanceSeam<RunTemplateManager>::Scoped m_useView{&m_view};
    SigmaManager m_sigma;
    ZendalInstanceSeam<SigmaManager>::Scoped m_useSigma{&m_sigma};
    NoPrinters m_spooler;
};

// The largest scale of the search (1.0, 0.9, ... 0.1) at which the widths fit 3008 pixels.
double FittingScale(const std::vector<int>& widths) {
    double scale = 1.0;
    // Five columns of 401 come to 6015 pixels at 1.0 and 3600 at 0.6, but 5 * 600 = 3000 at 0.5,
    // which fits. Five of 3000 still need 4500 at 0.1, and the search stops there although they do
    // not fit. The bound is 0.01 rather than 0 because repeated subtraction of 0.1 leaves a
    // rounding remainder.
    for (;; scale -= 0.1) {
        int total = 0;
        // Each column is cut to whole units before it is turned into pixels: 401 at 0.5 gives 200
        // and then 600, not 601. Rounding only the sum would put the expected grid lines
        // elsewhere.
        for (const int width : widths)
            total += static_cast<int>(static_cast<int>(width * scale) * 3.0);
        if (total <= 3008 || scale - 0.1 < 0.01)
            return scale;
    }
}

TEST_F(ListViewPrintingTest, PagesFollowTheModelOfThePagination) {
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils is not installed";
    // The first "selected" of the "runs" are marked as selected, and any number above 0 also
    // prints selected runs only.
    struct Case {
        const char* name;
        std::vector<int> widths;
        int runs;
        int selected;
        bool withGraph;
        bool withStatistics;
        int pages;
        std::vector<std::string> lastPageHas;
    };
    const std::vector<Case> cases = {
        {"fits at 1.0",
         {120, 100, 90, 80, 200},
         2,
         0,
         false,
         false,
         1,
         {"Page 1", "Ada Tester", "17/12/2026"}},
        {"twice as wide prints at 0.5", {401, 401, 401, 401, 401}, 2, 0, false, false, 1, {"Page 1"}},
        {"too wide at 0.1: two column pages",
         {3000, 3000, 3000, 3000, 3000},
         2,
         0,
         false,
         false,
         2,
         {"Page 2", "Comment"}},
        {"graph and data, one selected run: one page",
         {120, 100, 90, 80, 200},
         2,
         1,
         true,
         false,
         1,
         {"Page 1"}},
        {"graph and data, two selected runs: graph first",
         {120, 100, 90, 80, 200},
         2,
         2,
         true,
         false,
         2,
         {"Page 2"}},
        {"statistics after the last rows", {120, 100, 90, 80, 200}, 2, 0, false, true, 1, {"Max", "Page 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gKvTestPtr->runs().clear();
        for (int run = 0; run < c.runs; ++run)
            addRun(run + 1, run == 0 ? L"2" : L"4")->setSelected(run < c.selected ? 1 : 0);
        setWidths(c.widths);
        // The runs have just been replaced, so statistics worked out for the previous case must
        // not be reused.
        gKvTestPtr->setStatisticsDirty(true);
        EXPECT_EQ(print(m_view, c.selected > 0, c.withGraph, true, c.withStatistics), c.pages);
        const std::string text = PageText(pdf(), c.pages);
        for (const std::string& expected : c.lastPageHas)
            EXPECT_NE(text.find(expected), std::string::npos) << expected << " in: " << text;
        // The case with a graph and two selected runs has two pages as well, but its pages are not
        // split by columns.
        if (c.pages == 2 && !c.withGraph) {
            // The first column page holds the first columns and both rows, the second the rest.
            const std::string first = PageText(pdf(), 1);
            EXPECT_NE(first.find("Batch"), std::string::npos) << first;
            EXPECT_EQ(first.find("Comment"), std::string::npos) << first;
            EXPECT_NE(first.find(" 1 2.000 2 4.000 "), std::string::npos) << first;
        }
        if (c.withGraph || c.withStatistics)
            continue;
        // A grid line after the first column, where the model puts it; none just before it.
        const double scale = FittingScale(c.widths);
        // For a first column of 120 at scale 1.0 this is 250 + 360 = 610; for 401 at 0.5 it is 250
        // + 600 = 850.
        const int line = kLeft + static_cast<int>(static_cast<int>(c.widths[0] * scale) * 3.0);
        // 250 + 72 + 72 + 36 = 430, the middle of the third line below the top margin.
        const int rowMiddle = kTop + kLineHeight + kLineHeight + kLineHeight / 2;
        EXPECT_LT(brightness(1, line, rowMiddle), 160) << "grid line at " << line;
        // Six pixels left of the line and, at 400, six below the top of that row at 394. Light
        // paper here shows that the dark pixel belongs to a thin line and not to a filled area.
        EXPECT_GT(brightness(1, line - 6, rowMiddle - 30), 200);
        // The header frame's left edge, and the header line under the frame.
        EXPECT_LT(brightness(1, kLeft, kTop + 20), 160);
    }
}

TEST_F(ListViewPrintingTest, EndsOfPagesFootersAndTheRowsOwnRuns) {
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils is not installed";
    // Margins 0: 31 rows fill the first page so that only the page number and footer go to a second.
    WriteIniString(IniFileName, L"PageSetup", L"TopMargin", L"0");
    WriteIniString(IniFileName, L"PageSetup", L"BottomMargin", L"0");
    setPrintout(L"PrintoutCustom4-zodi", L"Signed off");
    for (int run = 1; run <= 31; ++run)
        addRun(run, L"3");
    EXPECT_EQ(print(m_view, false, false, true, false), 2);
    // Comparing the whole text proves that no row slipped onto the second page. The blank at the
    // end comes from PageText().
    EXPECT_EQ(PageText(pdf(), 2), "Signed off Page 2 ");

    // A graph page with no table page after it gets the footer on a page of its own.
    gKvTestPtr->runs().clear();
    // The run stays unselected while only selected runs are asked for, so the table has nothing to
    // print and the graph is left alone.
    addRun(1, L"3");
    EXPECT_EQ(print(m_view, true, true, true, false), 2) << "no run is selected, so no row prints";
    EXPECT_NE(PageText(pdf(), 2).find("Signed off"), std::string::npos);

    // The tolerance view prints each row's own run, T-1 included.
    gKvTestPtr->runs().clear();
    for (const int runNo : {-1, 2, 5})
        addRun(runNo, L"3");
    ToleranceViewManager tolerance;
    // The loop below uses the row number as an index into the runs, so a differing count has to
    // stop the test here.
    ASSERT_EQ(tolerance.rowCount(), 3);
    for (int row = 0; row < tolerance.rowCount(); ++row)
        EXPECT_EQ(ListViewPrinting::rowRun(tolerance, row), gKvTestPtr->runs()[static_cast<std::size_t>(row)]);
    EXPECT_EQ(print(tolerance, false, false, true, false), 1);
    const std::string text = PageText(pdf(), 1);
    // The search for run 5 starts at the position of T-1, so an earlier 5 in the header cannot be
    // mistaken for the row.
    const std::size_t first = text.find("T-1");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_LT(first, text.find(" 5 ", first));

    // SkipRunNoColDuringPrint 1 leaves out the first column.
    WriteIniString(IniFileName, L"Print", L"SkipRunNoColDuringPrint", L"1");
    const SmartCountedPtr<NimbralOSXPPrinting> job(new NimbralOSXPPrinting(&m_spooler, Vantrel::Text::FromUtf8(pdf())));
    ASSERT_TRUE(job->beginDocument());
    ListPrintLayout layout;
    layout.begin(*job);
    ReadPageSetup(*job, layout, 1.0, 1.0);
    // The pagination is called directly, without starting a page, because the column range can be
    // read exactly from its result. Both column numbers are inclusive and count from 0, so a first
    // column of 1 means that column 0 is left out.
    const std::vector<PrintPage> pages = m_view.paginate(*job, layout, false, false, false, {});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].m_firstColumn, 1);
    EXPECT_EQ(pages[0].m_lastColumn, m_view.columnCount() - 1);
}

// A view whose cells throw while they are printed; its two columns fit the page only below 1.0, so the
// throw comes while the widths are scaled down.
class ThrowingView : public ZendalListView {
public:
    int rowCount() override { return 1; }
    int columnCount() override { return 2; }
    // Follows the shared scale as a real view would. By the arithmetic of FittingScale(), two
    // columns need 6000 pixels at 1.0 and 3000 at 0.5, so they are drawn at a reduced scale.
    int columnWidth(int) override { return static_cast<int>(1000 * PrintWidthScale()); }
    int rowRunIndex(int) override { return 0; }
    int drawCell(DeviceContext, int, int, int, int, int, int, int, int, Style, double) override {
        // Noted before the throw, because the scale is expected to be back at 1.0 by the time the
        // test can look.
        m_scaleWhenDrawn = PrintWidthScale();
        throw std::runtime_error("cell");
    }

    double m_scaleWhenDrawn = 0.0;
};

TEST_F(ListViewPrintingTest, OddSetupsStillEndAndTheScaleComesBack) {
    addRun(1, L"3");
    addRun(2, L"4");
    struct Case {
        const char* name;
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* value;
        int pages;
        const char* rows;
    };
    const std::vector<Case> cases = {
        {"huge margins", L"PageSetup", L"LeftMargin", L"100000", 1, "Run No 1 2 Peak 3.000 4.000"},
        {"font size 0", L"PageSetup", L"FontSize", L"0", 1, "0.000 1 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIniString(IniFileName, c.section, c.key, c.value);
        // The page count is asserted, since the row check that follows reads page 1 of the same
        // PDF.
        ASSERT_EQ(print(m_view, false, false, true, false), c.pages);
        // Both rows with their values.
        EXPECT_NE(PageText(pdf(), 1).find(c.rows), std::string::npos) << PageText(pdf(), 1);
        // The setting is blanked so that it does not carry over into the next case.
        WriteIniString(IniFileName, c.section, c.key, L"");
    }
    // A bottom margin past the page leaves no room for any row: printing still ends.
    WriteIniString(IniFileName, L"PageSetup", L"BottomMargin", L"100000");
    // The exact number of pages does not matter here. The bound catches a pagination that keeps
    // adding pages without placing a row.
    EXPECT_LE(print(m_view, false, false, true, false), 10);
    WriteIniString(IniFileName, L"PageSetup", L"BottomMargin", L"");
    // A header that fills the whole page: the second row goes on a page of its own.
    for (const wchar_t* key : {L"PrintCustom1", L"PrintCustom2", L"PrintoutCustom3-zodi", L"PrintoutCustom5-zodi",
                               L"PrintoutCustom6-zodi", L"PrintoutCustom7-zodi"})
        setPrintout(key, L"line");
    WriteIniString(IniFileName, L"PageSetup", L"TopMargin", L"3800");
    WriteIniString(IniFileName, L"PageSetup", L"BottomMargin", L"200");
    EXPECT_EQ(print(m_view, false, false, true, false), 2);
    EXPECT_NE(PageText(pdf(), 2).find("10.000"), std::string::npos) << "run 2's row: " << PageText(pdf(), 2);

    ThrowingView throwing;
    // The job is set up by hand because print() would be left by the exception before it reaches
    // its own checks.
    const SmartCountedPtr<NimbralOSXPPrinting> job(new NimbralOSXPPrinting(&m_spooler, Vantrel::Text::FromUtf8(pdf())));
    ASSERT_TRUE(job->beginDocument());
    ASSERT_TRUE(job->beginPage());
    WriteIniString(IniFileName, L"PageSetup", L"TopMargin", L"");
    EXPECT_THROW(throwing.printPages(*job, false, false, true, false, {}), std::runtime_error);
    // Shows that the throw really came while the widths were scaled down. Without it, the next
    // check would also pass if the scale had never been changed.
    EXPECT_LT(throwing.m_scaleWhenDrawn, 1.0);
    EXPECT_EQ(PrintWidthScale(), 1.0);
}

TEST_F(ListViewPrintingTest, AResultsChosenDecimalsShowInTheViewsAndTheirPrintouts) {
    // One decimal is chosen for the result, so 1234.56789 must show as 1234.6. The limits "0" and
    // "5000" follow it as 0.0 and 5000.0.
    m_peak->setFormats(L"ListIdUnitsScalar", L"", 1);
    m_peak->addTolerance(
        CoefficientFieldPtr(new CoefficientField(L"lower", L"0", 1, ZendalDataNumber4(500), 13, 0)));
    m_peak->addTolerance(
        CoefficientFieldPtr(new CoefficientField(L"upper", L"5000", 1, ZendalDataNumber4(500), 13, 0)));
    addRun(1, L"1234.56789");
    const int peakColumn = 2;
    const int lowerLimitColumn = 3;
    EXPECT_EQ(m_view.cellText(peakColumn, 0, 0), L"1234.6");
    EXPECT_EQ(m_view.cellText(lowerLimitColumn, 0, 0), L"0.0");
    ToleranceViewManager tolerance;
    std::vector<std::wstring> shown;
    // The tolerance view is asked which logical column stands at each position, so the test does
    // not depend on fixed column numbers. The texts are gathered in display order, which must
    // therefore be actual value, first limit, second limit.
    for (int column = 0; column < tolerance.columnCount(); ++column)
        if (const int logical = tolerance.logicalColumn(column); logical == ToleranceViewManager::kActual ||
                                                                 logical == ToleranceViewManager::kLimit1 ||
                                                                 logical == ToleranceViewManager::kLimit2)
            shown.push_back(tolerance.cellText(column, 0, 0));
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"1234.6", L"0.0", L"5000.0"}));

    // Placed after the checks on the views themselves, so that those still run on a machine
    // without poppler.
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils is not installed";
    // The casts give both pointers the common base type that the braced list needs.
    for (ZendalListView* view :
         {static_cast<ZendalListView*>(&m_view), static_cast<ZendalListView*>(&tolerance)}) {
        ASSERT_EQ(print(*view, false, false, true, false), 1);
        const std::string text = PageText(pdf(), 1);
        // The blanks on both sides make this match the whole number, so 1234.568 or 1234.60 would
        // not pass.
        EXPECT_NE(text.find(" 1234.6 "), std::string::npos) << text;
        EXPECT_EQ(text.find("1234.57"), std::string::npos) << text;
    }
}

TEST_F(ListViewPrintingTest, CustomTextsExpandTheSelectedRunsValues) {
    const KvRunPtr run = addRun(4, L"7.5");
    run->coefficients().push_back(LabelledValue(L"Operator", L"Kim", 0));
    // Built with the same formatting and unit label that the views use, so the expectation follows
    // the configured decimals and unit.
    const std::wstring peak = formatted(L"7.5") + L" " + UnitLabelForKind(13);
    struct Case {
        const wchar_t* text;
        bool selected;
        std::wstring printed;
    };
    // A bracketed name gives way to the selected run's value, with its unit where it has one. An
    // unknown name stays as plain text without its brackets, while [Batch], for which this run has
    // no value, leaves nothing. An unclosed bracket is dropped and its name is kept. With no run
    // selected, even names that are otherwise known stay as they are.
    const std::vector<Case> cases = {
        {L"[", true, L""},
        {L"[]", true, L""},
        {L"[[a]]", true, L"[a]"},
        {L"Peak [Peak]!", true, L"Peak " + peak + L"!"},
        {L"By [Operator]", true, L"By Kim"},
        {L"[Unknown] x", true, L"Unknown x"},
        {L"[Batch]", true, L""},
        {L"open [Peak", true, L"open Peak"},
        {L"[Peak] [Operator]", false, L"Peak Operator"},
    };
    for (const Case& c : cases) {
        // The expansion gets just the text and finds the run by its selection, so switching this
        // flag on the one run covers both situations.
        run->setSelected(c.selected ? 1 : 0);
        EXPECT_EQ(ExpandPrintFieldText(c.text), c.printed) << Vantrel::Text::ToUtf8(c.text);
    }
}

} // namespace
