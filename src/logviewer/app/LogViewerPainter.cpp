/*
 * Draws the menu, list and scroll bar from the model's state and answers mouse hit tests from the
 * geometry that the last paint left in the members. paint() runs its steps in a fixed order,
 * because each reads what an earlier one stored: the menu's height places the list, the row height
 * sets the page size, and the list's first entry places the thumb. Hit tests therefore describe
 * what is on the screen, not what the model holds by now. Before the first paint the menu and all
 * the rectangles are empty, so no point hits anything.
 */
#include "LogViewerPainter.h"

#include "LogViewerModel.h"
#include "ZendiTextConversion.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Vantrel::LogViewer {

namespace {

constexpr char kFontName[] = "DejaVu Sans 9";
constexpr double kMenuPadding = 7;
constexpr double kMenuRowPadding = 4;
constexpr double kRowPadding = 2;
constexpr double kTextIndent = 3;
// Keeps the thumb large enough to grab when the list is very long.
constexpr double kMinThumb = 12;

struct Color {
    double red, green, blue;
};
constexpr Color kWhite{1, 1, 1};
constexpr Color kText{0, 0, 0};
constexpr Color kMenuBar{0.94, 0.94, 0.94};
constexpr Color kSeparator{0.75, 0.75, 0.75};
constexpr Color kSelection{0.0, 0.47, 0.84};
constexpr Color kSelectedText{1, 1, 1};
constexpr Color kTrack{0.94, 0.94, 0.94};
constexpr Color kThumb{0.70, 0.70, 0.70};

void SetColor(cairo_t* cr, const Color& color) {
    cairo_set_source_rgb(cr, color.red, color.green, color.blue);
}

void FillRect(cairo_t* cr, double x, double y, double width, double height, const Color& color) {
    SetColor(cr, color);
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill(cr);
}

// The caller owns the returned layout and must release it with g_object_unref.
PangoLayout* MakeLayout(cairo_t* cr, const PangoFontDescription* font) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    pango_layout_set_font_description(layout, font);
    // A carriage return is an ordinary character of a log line, not a break.
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    return layout;
}

// Replaces the layout's text as a side effect, so set the text again before drawing with the same
// layout.
double TextWidth(PangoLayout* layout, const std::string& text) {
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    return width;
}

} // namespace

// The font is parsed once and shared by every layout; the destructor frees it, which is why the
// class must not be copied.
LogViewerPainter::LogViewerPainter() : m_font(pango_font_description_from_string(kFontName)) {}

LogViewerPainter::~LogViewerPainter() {
    pango_font_description_free(m_font);
}

// With 100 entries and 20 rows a page, a top index of 95 becomes 80, so the last page stays full.
// The early return also keeps the unsigned subtraction from wrapping when the list is shorter than
// a page.
std::size_t LogViewerPainter::firstShown(std::size_t topIndex, std::size_t count, std::size_t pageRows) {
    if (count <= pageRows)
        return 0;
    return std::min(topIndex, count - pageRows);
}

double LogViewerPainter::textHeight(cairo_t* cr) {
    PangoLayout* layout = MakeLayout(cr, m_font);
    pango_layout_set_text(layout, "Ag", -1);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    g_object_unref(layout);
    return height;
}

std::size_t LogViewerPainter::paint(cairo_t* cr, int width, int height, const LogViewerModel& model) {
    FillRect(cr, 0, 0, width, height, kWhite);
    const double lineHeight = textHeight(cr);
    m_rowHeight = lineHeight + kRowPadding;
    layoutMenu(cr, width, model);
    paintMenu(cr, width, model);

    const double listTop = m_menuHeight;
    const double listHeight = std::max(0.0, height - listTop);
    m_list = Rect{0, listTop, std::max(0.0, static_cast<double>(width) - kScrollBarWidth), listHeight};
    m_scrollBar = Rect{m_list.width, listTop, static_cast<double>(kScrollBarWidth), listHeight};
    // Rounds down to whole rows: a list 398 pixels high with rows of 17 gives 23. The minimum of 1
    // keeps paging working in a window too low for a single row.
    m_pageRows = std::max<std::size_t>(1, static_cast<std::size_t>(listHeight / m_rowHeight));
    const std::size_t count = paintList(cr, model);
    // Must follow paintList(), which sets m_first from the same list state that gave the count.
    paintScrollBar(cr, count, m_first);
    return count;
}

void LogViewerPainter::layoutMenu(cairo_t* cr, int width, const LogViewerModel& model) {
    m_menu.clear();
    PangoLayout* layout = MakeLayout(cr, m_font);
    const double rowHeight = textHeight(cr) + 2 * kMenuRowPadding;
    double x = 0;
    double y = 0;
    for (int command = LogViewerModel::kFirstCommand; command <= LogViewerModel::kLastCommand; ++command) {
        const std::string text = Vantrel::Text::ToUtf8(model.menuText(command));
        const double itemWidth = TextWidth(layout, text) + 2 * kMenuPadding;
        // An item wraps when it would cross the right edge. The test for x > 0 leaves an item
        // wider than the whole window at the start of its row instead of putting an empty row
        // above it.
        if (x > 0 && x + itemWidth > width) {
            x = 0;
            y += rowHeight;
        }
        m_menu.push_back(MenuBox{command, x, y, itemWidth, rowHeight});
        x += itemWidth;
    }
    g_object_unref(layout);
    // The extra pixel is the separator line that paintMenu() draws under the last row.
    m_menuHeight = y + rowHeight + 1;
}

void LogViewerPainter::paintMenu(cairo_t* cr, int width, const LogViewerModel& model) {
    FillRect(cr, 0, 0, width, m_menuHeight - 1, kMenuBar);
    FillRect(cr, 0, m_menuHeight - 1, width, 1, kSeparator);
    PangoLayout* layout = MakeLayout(cr, m_font);
    SetColor(cr, kText);
    for (const MenuBox& box : m_menu) {
        const std::string text = Vantrel::Text::ToUtf8(model.menuText(box.command));
        pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
        cairo_move_to(cr, box.x + kMenuPadding, box.y + kMenuRowPadding);
        pango_cairo_show_layout(cr, layout);
    }
    g_object_unref(layout);
}

std::size_t LogViewerPainter::paintList(cairo_t* cr, const LogViewerModel& model) {
    struct Row {
        std::string text;
        bool selected;
    };
    std::vector<Row> rows;
    std::size_t count = 0;
    // Rounds up, unlike m_pageRows, so that a row cut off by the bottom edge is still drawn: 398 /
    // 17 gives 24 rows, the last one partial.
    const std::size_t rowsDrawn = static_cast<std::size_t>(std::ceil(m_list.height / m_rowHeight));
    // Copies just the visible rows, with the count and first entry taken from the same state of
    // the list. The slower text drawing then works on the copies after the callback has ended.
    model.readList([&](const LogEntryList& list) {
        count = list.size();
        m_first = firstShown(list.topIndex(), count, m_pageRows);
        for (std::size_t at = m_first; at < count && rows.size() < rowsDrawn; ++at)
            rows.push_back(Row{Vantrel::Text::ToUtf8(list.at(at).text), list.at(at).selected});
    });
    m_count = count;

    // The clip cuts long lines and the partial last row at the list's edges. The matching restore
    // lifts it again, without which the scroll bar could not be drawn.
    cairo_save(cr);
    cairo_rectangle(cr, m_list.x, m_list.y, m_list.width, m_list.height);
    cairo_clip(cr);
    PangoLayout* layout = MakeLayout(cr, m_font);
    double y = m_list.y;
    for (const Row& row : rows) {
        if (row.selected)
            FillRect(cr, m_list.x, y, m_list.width, m_rowHeight, kSelection);
        SetColor(cr, row.selected ? kSelectedText : kText);
        pango_layout_set_text(layout, row.text.c_str(), static_cast<int>(row.text.size()));
        cairo_move_to(cr, m_list.x + kTextIndent, y + kRowPadding / 2);
        pango_cairo_show_layout(cr, layout);
        y += m_rowHeight;
    }
    g_object_unref(layout);
    cairo_restore(cr);
    return count;
}

// The thumb's share of the track is the page's share of the entries. With a track of 400, 20 rows
// a page and 100 entries it is 80 high and can travel 320; first entry 40 of at most 80 puts it
// 160 below the top.
void LogViewerPainter::paintScrollBar(cairo_t* cr, std::size_t count, std::size_t first) {
    FillRect(cr, m_scrollBar.x, m_scrollBar.y, m_scrollBar.width, m_scrollBar.height, kTrack);
    FillRect(cr, m_scrollBar.x, m_scrollBar.y, 1, m_scrollBar.height, kSeparator);
    const double track = m_scrollBar.height;
    double thumbHeight = track;
    double thumbTop = m_scrollBar.y;
    if (count > m_pageRows) {
        thumbHeight =
            std::max(kMinThumb, track * static_cast<double>(m_pageRows) / static_cast<double>(count));
        const double travel = std::max(0.0, track - thumbHeight);
        thumbTop += travel * static_cast<double>(first) / static_cast<double>(count - m_pageRows);
    }
    // Leaves a margin inside the track, so the stored height is 2 less than the computed one;
    // topForThumbAt() allows for that. The rectangle is stored even when all entries fit and no
    // thumb is drawn, because thumbSide() still reads it.
    m_thumb = Rect{m_scrollBar.x + 3, thumbTop + 1, m_scrollBar.width - 5, std::max(0.0, thumbHeight - 2)};
    if (count > m_pageRows)
        FillRect(cr, m_thumb.x, m_thumb.y, m_thumb.width, m_thumb.height, kThumb);
}

// The right and bottom edges are exclusive, so a point on the border of two items belongs to one
// of them only.
int LogViewerPainter::commandAt(int x, int y) const {
    for (const MenuBox& box : m_menu) {
        if (x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height)
            return box.command;
    }
    return 0;
}

bool LogViewerPainter::inList(int x, int y) const {
    return m_list.contains(x, y);
}

bool LogViewerPainter::inScrollBar(int x, int y) const {
    return m_scrollBar.contains(x, y);
}

// With the list at y 22, rows of 17 and first entry 80, a click at y 60 is 38 pixels down, in row
// 2, and gives entry 82. Points above the list are refused before the cast, since a negative value
// must not be converted to an unsigned one. Blank space below the last entry gives -1.
long LogViewerPainter::entryAt(int y) const {
    if (y < m_list.y || m_rowHeight <= 0)
        return -1;
    const std::size_t index = m_first + static_cast<std::size_t>((y - m_list.y) / m_rowHeight);
    return index < m_count ? static_cast<long>(index) : -1;
}

std::size_t LogViewerPainter::topForThumbAt(int y) const {
    if (m_count <= m_pageRows)
        return 0;
    // Rebuilds the travel used in paintScrollBar(): 400 - 78 - 2 = 320.
    const double travel = m_scrollBar.height - m_thumb.height - 2;
    if (travel <= 0)
        return 0;
    // Centres the thumb on the pointer. At 200 pixels below the bar's top, (200 - 39) / 320 is
    // about 0.503, which for 80 possible top entries rounds to 40. The clamp holds the ends when
    // the pointer is dragged past the track.
    const double position = std::clamp((y - m_scrollBar.y - m_thumb.height / 2) / travel, 0.0, 1.0);
    return static_cast<std::size_t>(std::lround(position * static_cast<double>(m_count - m_pageRows)));
}

int LogViewerPainter::thumbSide(int y) const {
    if (y < m_thumb.y)
        return -1;
    return y < m_thumb.y + m_thumb.height ? 0 : 1;
}

} // namespace Vantrel::LogViewer
