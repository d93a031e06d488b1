/*
 * Keeps the open popups in a deque and lets the free functions work on the current host's list.
 * Single removals go through removeAt(), so the rule that a popup leaves the list before it is
 * released is kept in one place. ShowPopupWindow() asks the open popups about the key, oldest
 * first, and stops at the first yes.
 */
#include "PopupWindowList.h"

#include "LayoutCodes.h"
#include "LayoutHost.h"
#include "ZendalLayoutWindow.h"

#include <utility>

void PopupWindowList::append(Window popup) {
    m_popups.push_back(std::move(popup));
}

// The popup leaves the list before it is released, so its destructor sees the list without it.
void PopupWindowList::removeAt(std::size_t index) {
    if (index >= m_popups.size())
        return;
    const Window removed = std::move(m_popups[index]);
    m_popups.erase(m_popups.begin() + static_cast<std::ptrdiff_t>(index));
}

void PopupWindowList::removeNewest() {
    if (m_popups.empty())
        return;
    removeAt(m_popups.size() - 1);
}

bool PopupWindowList::remove(const Window& popup) {
    for (std::size_t index = 0; index < m_popups.size(); ++index) {
        if (m_popups[index] == popup) {
            removeAt(index);
            return true;
        }
    }
    return false;
}

void PopupWindowList::clear() {
    // The list is emptied first and the popups are released on return, so a popup's destructor
    // finds an empty list.
    const std::deque<Window> removed = std::exchange(m_popups, {});
}

int PopupWindowList::newestModalIndex() const {
    // Compared before it is decremented: an empty list makes no pass and index 0 is still visited.
    for (std::size_t index = m_popups.size(); index-- > 0;)
        if (m_popups[index]->isModal())
            return static_cast<int>(index);
    return -1;
}

void ShowPopupWindow(const ZendalDataGuid& key, SmartCountedPtr<ZendalLayoutWindow> popup) {
    // An empty popup throws as dereferencing it does, before the list changes.
    static_cast<void>(*popup);
    PopupWindowList& popups = LayoutHost::current().popups();
    for (std::size_t index = 0; index < popups.size(); ++index) {
        // A counted copy, not a reference: remove() erases the element a reference would point to.
        const SmartCountedPtr<ZendalLayoutWindow> open = popups.at(index);
        if (open->handleQuery(key, LayoutCode::kPopupIdentityQuery, {}, {}, {}, {}, {}) !=
            LayoutCode::kQueryYes)
            continue;
        popup.reset();
        popups.remove(open);
        return;
    }
    popups.append(std::move(popup));
}

void PopLastPopupWindow() {
    LayoutHost::current().popups().removeNewest();
}

bool HasPopupWindows() {
    return !LayoutHost::current().popups().empty();
}
