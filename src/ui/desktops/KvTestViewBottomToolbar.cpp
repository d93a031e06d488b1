/*
 * Builds a row of 64 x 70 icon buttons from the state TestManager reports at that moment. The
 * cases are tried in a fixed order and the first that applies ends the build: active filter,
 * missing right, templates listing, ordinary list. A later change of selection or filter shows
 * only after another build.
 */
#include "KvTestViewBottomToolbar.h"

#include "AccessRights.h"
#include "NimbralOSDeviceContext.h"
#include "TestManager.h"
#include "ToolbarRow.h"

#include <utility>

namespace {

constexpr int kTestViewButtonWidth = 64;
constexpr int kTestViewButtonHeight = 70;

struct ToolbarButton {
    const wchar_t* id;
    int icon;
};

} // namespace

KvTestViewBottomToolbar::KvTestViewBottomToolbar(int x, int y, int width, int height, std::wstring name)
    : ZendalLayoutWindow(x, y, width, height, std::move(name)) {}

KvTestViewBottomToolbar::~KvTestViewBottomToolbar() = default;

void KvTestViewBottomToolbar::build() {
    setFirstChildPlacement(kPlaceTopLeft);
    ToolbarRow row(*this);
    const auto add = [&row](const wchar_t* id, int icon) -> ZendalLayoutWindow& {
        return row.add(ToolbarRow::iconButton(id, kTestViewButtonWidth, kTestViewButtonHeight, icon),
                       kPlaceRight);
    };
    TestManager& tests = TestManager::instance();
    // Tested before the access right, so a user without it can still clear a filter.
    if (!tests.filterText().empty()) {
        add(L"ClearFiltering", 208).setTextColour(kToolbarWhite);
        return;
    }
    if (!CurrentUserHasAccess(ZendalDataGuid(L"TestAuthoring")))
        return;
    if (tests.templatesListed()) {
        add(L"BackToTests", 0);
        return;
    }
    add(L"TestsStepsMode", 463);
    add(L"BrowseTest", 607);
    // The count decides the rest: none selected leaves two buttons, one gives six, three selected
    // give three, since opening, copying and renaming take a single test.
    const int selected = tests.countSelectedTests();
    if (selected == 1)
        for (const ToolbarButton& button : {ToolbarButton{L"OpenTest", 462}, ToolbarButton{L"CopyTest", 461},
                                            ToolbarButton{L"RenameTest", 514}})
            add(button.id, button.icon);
    if (selected >= 1)
        add(L"DeleteTests", 374);
}

void KvTestViewBottomToolbar::paintBackground(DeviceContext dc) {
    dc->fillRect(0, 0, width(), height(), backgroundColour());
}

ZendalLayoutWindow::Window KvTestViewBottomToolbar::createInstance() {
    return Window(new KvTestViewBottomToolbar());
}
