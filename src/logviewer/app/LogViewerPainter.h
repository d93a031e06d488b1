#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstddef>
#include <vector>

namespace Vantrel::LogViewer {

class LogViewerModel;

// Draws the viewer's window with Cairo and Pango: the menu bar with its items on the bar itself
// (wrapped to more rows when the window is narrow), the list of lines below it and the list's vertical
// scroll bar, always shown. Keeps the layout of the last paint for hit testing.
class LogViewerPainter {
public:
    LogViewerPainter();
    ~LogViewerPainter();
    LogViewerPainter(const LogViewerPainter&) = delete;
    LogViewerPainter& operator=(const LogViewerPainter&) = delete;

    // Paints the whole window of `width` x `height` pixels; answers how many entries the list held.
    std::size_t paint(cairo_t* cr, int width, int height, const LogViewerModel& model);

    // Hit testing against the last paint.
    // The menu command under the point, or 0.
    int commandAt(int x, int y) const;
    bool inList(int x, int y) const;
    bool inScrollBar(int x, int y) const;
    // The entry under a point of the list, or -1.
    long entryAt(int y) const;
    // Rows that fit wholly in the list.
    std::size_t pageRows() const { return m_pageRows; }
    // The top entry that puts the scroll bar's thumb at `y` (dragging).
    std::size_t topForThumbAt(int y) const;
    // Whether `y` is above (-1), on (0) or below (1) the thumb.
    int thumbSide(int y) const;
    // The first entry shown: the list's top index, kept so that the list never scrolls past its end.
    static std::size_t firstShown(std::size_t topIndex, std::size_t count, std::size_t pageRows);

    static constexpr int kScrollBarWidth = 17;

private:
    struct MenuBox {
        int command;
        double x, y, width, height;
    };
    struct Rect {
        double x = 0, y = 0, width = 0, height = 0;
        bool contains(double px, double py) const {
            return px >= x && px < x + width && py >= y && py < y + height;
        }
    };

    double textHeight(cairo_t* cr);
    void layoutMenu(cairo_t* cr, int width, const LogViewerModel& model);
    void paintMenu(cairo_t* cr, int width, const LogViewerModel& model);
    std::size_t paintList(cairo_t* cr, const LogViewerModel& model);
    void paintScrollBar(cairo_t* cr, std::size_t count, std::size_t first);

    PangoFontDescription* m_font = nullptr;
    std::vector<MenuBox> m_menu;
    double m_menuHeight = 0;
    double m_rowHeight = 16;
    Rect m_list;
    Rect m_scrollBar;
    Rect m_thumb;
    std::size_t m_pageRows = 1;
    std::size_t m_first = 0;
    std::size_t m_count = 0;
};

} // namespace Vantrel::LogViewer
