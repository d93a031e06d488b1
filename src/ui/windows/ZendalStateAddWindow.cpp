/*
 * Shows a state as a fresh window on each entry. Entering makes a window from the prototype, sizes
 * it, builds it and hands it to the host; leaving only marks it for removal and notifies it.
 */
#include "ZendalStateAddWindow.h"

#include "LayoutCodes.h"
#include "TarvishProduct.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalLayoutWindow.h"

#include <typeinfo>
#include <utility>

ZendalStateAddWindow::ZendalStateAddWindow(ZendalDataGuid id, ZendalLayoutWindow* host, Window factory)
    : ZendalState(std::move(id)), m_host(host), m_factory(std::move(factory)) {}

ZendalStateAddWindow::~ZendalStateAddWindow() = default;

void ZendalStateAddWindow::leave() {
    if (!m_window)
        return;
    m_window->markChildrenForRemoval();
    m_window->markForRemoval();
    m_window->onClose();
    TarvishProduct::instance().postMessage(ZendalDataGuid(ZendalLayoutEditBox::kEditFieldMessage),
                                           LayoutCode::kEvent, {}, {}, {}, {}, {});
}

void ZendalStateAddWindow::enter(int width, int height) {
    m_window = MakeStateWindow(m_factory);
    // Both numbers are needed: 800 by 0 keeps the size copied from the prototype, as does the 0 by
    // 0 of a machine's first state.
    if (width != 0 && height != 0) {
        m_window->setWidth(width);
        m_window->setHeight(height);
    }
    // Building comes after sizing, so build already finds the final width and height.
    m_window->build();
    m_host->addChild(m_window);
}

SmartCountedPtr<ZendalLayoutWindow> MakeStateWindow(const SmartCountedPtr<ZendalLayoutWindow>& factory) {
    if (!factory)
        ThrowNullCountedPointer("operator->() NULL PTR", 56, typeid(ZendalLayoutWindow).name());
    SmartCountedPtr<ZendalLayoutWindow> window = factory->createInstance();
    if (!window)
        window = SmartCountedPtr<ZendalLayoutWindow>(new ZendalLayoutWindow());
    factory->copyAppearanceTo(window.get());
    window->setName(factory->name());
    return window;
}
