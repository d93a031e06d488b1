/*
 * Chains windows into a toolbar by anchoring each one either to the toolbar itself or to the
 * window added before it. The add method does the placing; the button and column variants go
 * through it, so they all move the same previous pointer. The static helpers only make or style
 * windows, which the caller still has to add.
 */
#include "ToolbarRow.h"

#include "LayoutVerticalDivider.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"

#include <utility>

ZendalLayoutWindow& ToolbarRow::add(Window window, int mode, int gapX, int gapY) {
    // The reference is taken first because the counted pointer is moved into the toolbar below.
    ZendalLayoutWindow& added = *window;
    const bool inside = mode >= ZendalLayoutWindow::kPlaceTopLeft;
    // A beside mode used before any window was added gets a null anchor, so a row starts with an
    // inside mode or with setPrevious.
    added.setAnchor(inside ? &m_toolbar : m_previous, mode);
    added.setGapX(gapX);
    added.setGapY(gapY);
    m_toolbar.addChild(std::move(window));
    // This is a plain pointer that keeps nothing alive; the window must outlive its use as an
    // anchor.
    m_previous = &added;
    return added;
}

ZendalLayoutButton& ToolbarRow::addButton(const Button& button, int mode, int gapX, int gapY) {
    add(button, mode, gapX, gapY);
    return *button;
}

ZendalLayoutWindow& ToolbarRow::addInColumn(Window window, int first, int next, int gapX, int gapY) {
    return add(std::move(window), m_previous ? next : first, gapX, gapY);
}

// A previous window at x 10 with width 64 gives 74, the first column to its right.
int ToolbarRow::previousEnd() const {
    return m_previous ? m_previous->x() + m_previous->width() : 0;
}

ToolbarRow::Button ToolbarRow::iconButton(const wchar_t* id, int width, int height, int icon, int iconSize,
                                          int style) {
    // Icon 0 takes the constructor without an icon, so no resource is asked for.
    if (icon == 0)
        return Button(new ZendalLayoutButton(ZendalDataGuid(id), 0, 0, width, height, style));
    return Button(new ZendalLayoutButton(ZendalDataGuid(id), 0, 0, width, height,
                                         OSMainAccess::current()->newIcon(icon, iconSize, iconSize), style));
}

void ToolbarRow::setCommonLook(ZendalLayoutWindow& window, int fontSize) {
    window.setBackgroundColour(kToolbarGrey);
    window.setTextColour(kToolbarWhite);
    // A size of 0 or less leaves the window's text style as it was.
    if (fontSize > 0)
        window.setTextStyle(semibold(fontSize));
}

void ToolbarRow::setLongPress(ZendalLayoutButton& button, const wchar_t* key) {
    button.setLongPress(ZendalDataGuid(key), LongPressWaitSecs());
}

SmartCountedPtr<NimbralOSTextStyle> ToolbarRow::semibold(int size) {
    return OSMainAccess::current()->newTextStyle(L"Segoe UI Semibold", size, 0);
}

ToolbarRow::Window ToolbarRow::spacer(int width, int height) {
    return Window(new ZendalLayoutWindow(0, 0, width, height, L"Unknown"));
}

ToolbarRow::Window ToolbarRow::divider(int height) {
    const Window line(new LayoutVerticalDivider(0, 0, height));
    line->setBorderColour(kToolbarBlack);
    return line;
}
