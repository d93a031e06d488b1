/*
 * Builds a desktop from three bands, top toolbar, grey centre and bottom toolbar, and hands the
 * centre to the Coordinator to fill. Building ends by posting a message, so the mode is asked for
 * only after the frame stands. Later mode messages refresh the parts and then go on to the base
 * class.
 */
#include "SetupDesktop.h"

#include "Coordinator.h"
#include "CoordinatorHost.h"
#include "DesktopFrameParts.h"
#include "LayoutCodes.h"
#include "TarvishProduct.h"

#include <utility>

SetupDesktop::SetupDesktop() = default;

SetupDesktop::SetupDesktop(int x, int y, int width, int height, std::wstring name)
    : FormStandardDesktop(x, y, width, height, std::move(name)) {}

SetupDesktop::~SetupDesktop() = default;

void SetupDesktop::build() {
    const Window topToolbar = AddTopToolbar(*this);

    // The centre takes the full width and leaves 118 pixels of the height to the rest: a desktop
    // 1000 high gets a centre of 882.
    const Window centre(new ZendalLayoutWindow(0, 0, width(), height() - 118, L"Unknown"));
    centre->setBackgroundColour(NimbralOSColor{128, 128, 128});
    PlaceAt(*centre, topToolbar.get(), kPlaceBelow);
    addChild(centre);
    Coordinator::instance().setCentreArea(centre);

    const Window container = AddBottomToolbarContainer(*this);
    const Window bottomToolbar = CoordinatorHost::current().makePart(L"J4VerticalBottomToolbar",
                                                                     container->width(), container->height());
    bottomToolbar->setName(L"J4VerticalBottomToolbar");
    // The toolbar is made at the container's size and anchored to it before its own build runs,
    // and joins the container as a finished part.
    PlaceAt(*bottomToolbar, container.get(), kPlaceBottomLeft);
    bottomToolbar->build();
    container->addChild(bottomToolbar);

    EnterEmptyDesktopState(*this, stateMachine(), L"FormSetupDesktopId");
    TarvishProduct::instance().postMessage(ZendalDataGuid(L"Setup"), LayoutCode::kEvent, {}, {}, {}, {}, {});
}

int SetupDesktop::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                              std::wstring text3, std::wstring text4, std::wstring text5) {
    // The refresh does not consume the message; the base handler still sees it and gives the
    // answer.
    if (code == LayoutCode::kEvent &&
        (key.text() == L"CoordinatorModeChange" || key.text() == L"MajorViewModeChange"))
        Coordinator::instance().refreshDesktopParts(0);
    return FormStandardDesktop::handleEvent(key, code, std::move(text1), std::move(text2), std::move(text3),
                                            std::move(text4), std::move(text5));
}

ZendalLayoutWindow::Window SetupDesktop::createInstance() {
    return Window(new SetupDesktop());
}
