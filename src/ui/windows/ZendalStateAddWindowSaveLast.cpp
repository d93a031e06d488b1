/*
 * Shows a state through one window that survives being left. Leaving parks the pointer in
 * m_keptWindow, and the next entry takes it back and reactivates it instead of building anew.
 */
#include "ZendalStateAddWindowSaveLast.h"

#include "ZendalLayoutWindow.h"
#include "ZendalStateAddWindow.h"

#include <algorithm>
#include <utility>

ZendalStateAddWindowSaveLast::ZendalStateAddWindowSaveLast(ZendalDataGuid id, ZendalLayoutWindow* host,
                                                           Window factory)
    : ZendalState(std::move(id)), m_host(host), m_factory(std::move(factory)) {}

ZendalStateAddWindowSaveLast::~ZendalStateAddWindowSaveLast() = default;

void ZendalStateAddWindowSaveLast::leave() {
    if (!m_window)
        return;
    m_keptWindow = m_window;
    m_window->deactivate();
    m_window->markForRemoval();
    m_window->onClose();
}

void ZendalStateAddWindowSaveLast::enter(int, int) {
    if (m_keptWindow) {
        m_window = m_keptWindow;
        // Emptied while the state shows, so a kept window exists just between a leave and the next
        // enter; entering twice without a leave makes a second window.
        m_keptWindow.reset();
        m_window->reactivate();
        // Entered again before the host's update removed it: it stays where it is, once.
        const auto& children = m_host->children();
        // Adding it again here would list the same window twice among the host's children.
        if (std::find(children.begin(), children.end(), m_window) != children.end())
            m_window->clearRemovalMark();
        else
            m_host->addChild(m_window);
        return;
    }
    m_window = MakeStateWindow(m_factory);
    m_window->build();
    m_host->addChild(m_window);
}
