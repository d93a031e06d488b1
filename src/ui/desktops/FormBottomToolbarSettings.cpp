/*
 * Builds one of two layouts, depending on whether a keypad is open at the moment build runs.
 * Opening or closing the keypad later shows here only after another build.
 */
#include "FormBottomToolbarSettings.h"

#include "KeypadOpen.h"
#include "LayoutQuitAndDone.h"
#include "ToolbarRow.h"

#include <utility>

FormBottomToolbarSettings::FormBottomToolbarSettings(int x, int y, int width, int height, std::wstring name)
    : ZendalLayoutWindow(x, y, width, height, std::move(name)) {}

FormBottomToolbarSettings::~FormBottomToolbarSettings() = default;

void FormBottomToolbarSettings::build() {
    ToolbarRow row(*this);
    if (!KeypadOpen()) {
        const ToolbarRow::Button done = ToolbarRow::iconButton(L"Done", 200, 70, 0);
        ToolbarRow::setCommonLook(*done, 48);
        row.add(done, kPlaceTopRight, 10, 0);
        return;
    }
    const Window group(new LayoutQuitAndDone(ZendalDataGuid(L"UnknownId"), 0, 0, width(), 70));
    group->setBackgroundColour(NimbralOSColor{64, 64, 255});
    group->setTextColour(kToolbarWhite);
    // The group goes in first and fills the whole width; the narrow Done added after it sits at
    // the right within that same width.
    row.add(group, kPlaceTopLeft, 0, 0);
    const ToolbarRow::Button done = ToolbarRow::iconButton(L"Done", 48, 70, 393);
    ToolbarRow::setCommonLook(*done, 32);
    row.add(done, kPlaceTopRight, 10, 0);
}

ZendalLayoutWindow::Window FormBottomToolbarSettings::createInstance() {
    return Window(new FormBottomToolbarSettings());
}
