#pragma once

#include "SmartCountedPtr.h"
#include "ZendalLayoutButton.h"
#include "ZendalLayoutWindow.h"

// Builds a toolbar or popup toolbar window by window, in the order they are shown: each window is
// placed inside the toolbar (modes 10 to 15) or beside the window added before it (modes 1 to 9), then
// added and remembered as the previous one. Also the buttons, spacers and dividers that the main
// screen's toolbars share, with their common look. GUI thread only.
class ToolbarRow {
public:
    using Window = ZendalLayoutWindow::Window;
    using Button = SmartCountedPtr<ZendalLayoutButton>;

    explicit ToolbarRow(ZendalLayoutWindow& toolbar) : m_toolbar(toolbar) {}

    // Adds the window with its placement; answers it.
    ZendalLayoutWindow& add(Window window, int mode, int gapX = 0, int gapY = 0);
    // As add, for a button.
    ZendalLayoutButton& addButton(const Button& button, int mode, int gapX = 0, int gapY = 0);
    // The first window of a popup column at mode `first`, every later one at mode `next` to the one before.
    ZendalLayoutWindow& addInColumn(Window window, int first, int next, int gapX = 10, int gapY = 10);
    ZendalLayoutWindow* previous() const { return m_previous; }
    // The next beside-placed window goes against this one.
    void setPrevious(ZendalLayoutWindow* window) { m_previous = window; }
    // The right edge of the previous window (x + width), 0 before the first.
    int previousEnd() const;

    // A button of the id and size with the icon resource at iconSize x iconSize (no icon for 0).
    static Button iconButton(const wchar_t* id, int width, int height, int icon, int iconSize = 64,
                             int style = ZendalLayoutButton::kStylePlain);
    // Background (192, 192, 192), white text and, for a font size above 0, "Segoe UI Semibold" of it.
    static void setCommonLook(ZendalLayoutWindow& window, int fontSize);
    // Holding the button for INI [Desktop] LongPressWaitSecs posts `key`.
    static void setLongPress(ZendalLayoutButton& button, const wchar_t* key);
    // "Segoe UI Semibold" of the size, weight 0.
    static SmartCountedPtr<NimbralOSTextStyle> semibold(int size);
    // A plain window named "Unknown" that pushes the next window right.
    static Window spacer(int width, int height);
    // A 2-pixel vertical line of the height with a black border.
    static Window divider(int height);

private:
    ZendalLayoutWindow& m_toolbar;
    ZendalLayoutWindow* m_previous = nullptr;
};

// The main screen's toolbar colours.
inline constexpr NimbralOSColor kToolbarGrey{192, 192, 192};
inline constexpr NimbralOSColor kToolbarWhite{255, 255, 255};
inline constexpr NimbralOSColor kToolbarBlack{0, 0, 0};
