#pragma once

#include "ZendalLayoutWindow.h"

#include <string>

class PopupWindowList;

// For tests that drive the program from outside through the display: when the environment names a
// window list (VANTREL_WINDOW_LIST), each painted frame whose windows moved, came or went rewrites that
// file with one line per window that has an id, and one per drawn row of a list window ("Row:" and the
// row's first cell), as "id<TAB>x<TAB>y<TAB>width<TAB>height" in screen pixels. The first line,
// "MainWindow", is the client area. The file is replaced whole, so a reader never sees half a list.
// GUI thread only.
class WindowListLog {
public:
    static constexpr const char* kWindowListVariable = "VANTREL_WINDOW_LIST";
    static constexpr const char* kRowPrefix = "Row:";
    static constexpr const char* kMainWindowId = "MainWindow";

    // The window list named by the environment, if any.
    WindowListLog();
    // The window list at the path (none when null or empty).
    explicit WindowListLog(const char* path);

    bool enabled() const { return !m_path.empty(); }

    // The windows as painted last: the top window, then the popups oldest first. `screenX`/`screenY` is
    // the client area's place on the screen.
    void write(const ZendalLayoutWindow::Window& top, PopupWindowList& popups, int screenX, int screenY,
               int width, int height);

    // The list's text, as written.
    static std::string listText(const ZendalLayoutWindow::Window& top, PopupWindowList& popups, int screenX,
                                int screenY, int width, int height);

private:
    std::string m_path;
    std::string m_written;
};
