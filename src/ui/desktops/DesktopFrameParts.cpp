/*
 * Lays out the pieces a working desktop starts with. Each toolbar is sized from the desktop's
 * width, anchored through PlaceAt, built, added as a child and then registered with the
 * Coordinator. The state machine is reset to hold a single empty state.
 */
#include "DesktopFrameParts.h"

#include "Coordinator.h"
#include "CoordinatorHost.h"
#include "J4VerticalBottomToolbarContainer.h"
#include "ZendalLayoutWindow.h"
#include "ZendalStateAddWindow.h"
#include "ZendalStateMachine.h"

using Window = SmartCountedPtr<ZendalLayoutWindow>;

void PlaceAt(ZendalLayoutWindow& window, ZendalLayoutWindow* anchor, int mode) {
    window.setGapX(0);
    window.setGapY(0);
    window.setAnchor(anchor, mode);
}

Window AddTopToolbar(ZendalLayoutWindow& desktop) {
    const Window toolbar = CoordinatorHost::current().makePart(L"J4VerticalTopToolbar", desktop.width(), 50);
    toolbar->setName(L"FormTopToolbar");
    toolbar->setPosition(0, 0);
    PlaceAt(*toolbar, &desktop, ZendalLayoutWindow::kPlaceTopLeft);
    toolbar->build();
    desktop.addChild(toolbar);
    Coordinator::instance().setTopToolbar(toolbar);
    return toolbar;
}

Window AddBottomToolbarContainer(ZendalLayoutWindow& desktop) {
    const Window container(new J4VerticalBottomToolbarContainer(0, 0, desktop.width(), 70));
    PlaceAt(*container, &desktop, ZendalLayoutWindow::kPlaceBottomLeft);
    container->build();
    desktop.addChild(container);
    Coordinator::instance().setBottomToolbarContainer(container);
    return container;
}

void EnterEmptyDesktopState(ZendalLayoutWindow& desktop, ZendalStateMachine& machine,
                            const std::wstring& machineId) {
    // A rebuild starts the machine afresh, so its first state is entered again into the new children.
    machine.clear();
    // The id is set between clear and addState because adding the first state enters it at once:
    // the state then starts in an empty machine that already carries its id.
    machine.id() = ZendalDataGuid(machineId);
    // At 0 x 0 the placeholder takes no room on the desktop.
    const Window placeholder(new ZendalLayoutWindow(0, 0, 0, 0, L"FormPlaceHolder"));
    machine.addState(SmartCountedPtr<ZendalState>(
        new ZendalStateAddWindow(ZendalDataGuid(L"EmptyDesktop"), &desktop, placeholder)));
}
