#pragma once

#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"

#include <cstddef>
#include <deque>

class ZendalLayoutWindow;

// The open popup windows, oldest first. The list owns them: removing one destroys it (once nobody else
// holds it). They are painted after the top window, oldest first, and offered every input event before
// it, newest first. GUI thread only.
class PopupWindowList {
public:
    using Window = SmartCountedPtr<ZendalLayoutWindow>;

    bool empty() const { return m_popups.empty(); }
    std::size_t size() const { return m_popups.size(); }
    // Index 0 is the oldest.
    const Window& at(std::size_t index) const { return m_popups.at(index); }
    const Window& oldest() const { return m_popups.front(); }
    const Window& newest() const { return m_popups.back(); }

    void append(Window popup);
    // Destroys and removes the popup at the index; nothing outside the list.
    void removeAt(std::size_t index);
    // Destroys and removes the newest popup; nothing when the list is empty.
    void removeNewest();
    // Destroys and removes that popup; false when it is not in the list.
    bool remove(const Window& popup);
    void clear();

    // The index of the newest popup whose isModal answers true, or -1.
    int newestModalIndex() const;
    bool hasModal() const { return newestModalIndex() >= 0; }

private:
    std::deque<Window> m_popups;
};

// Opens a popup, or closes the open one that answers the popup identity query for the key with yes
// (and drops the new one): showing a popup twice toggles it. The list takes ownership of the popup.
void ShowPopupWindow(const ZendalDataGuid& key, SmartCountedPtr<ZendalLayoutWindow> popup);
// Destroys and removes the newest popup; nothing when none is open.
void PopLastPopupWindow();
bool HasPopupWindows();
