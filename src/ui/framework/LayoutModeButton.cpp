/*
 * Steps a button through a list of modes, where the mode lists are parallel vectors matched by
 * index. The current mode is not stored in the button: it is read from a value or through a key
 * pointer each time, looked up in the list, and the position found selects caption, icon and next
 * mode. A press writes the next mode back to the same place and then posts the events, which carry
 * the new mode.
 */
#include "LayoutModeButton.h"

#include "LayoutCodes.h"
#include "LayoutHost.h"
#include "ZendalData.h"

namespace {

const ZendalDataGuid kButtonActivated = L"ButtonActivated";

// The current-mode key of buttons that follow a value instead.
ZendalDataGuid* EmptyModeKey() {
    // One object shared by the buttons built without a key pointer; it keeps m_currentKey from
    // ever being null.
    static ZendalDataGuid key;
    return &key;
}

} // namespace

LayoutModeButton::LayoutModeButton(const ZendalDataGuid& id, int x, int y, int width, int height,
                                   ZendalDataGuid* currentKey, int style, bool postsOwnEvent)
    : ZendalLayoutButton(id, x, y, width, height, style), m_postsOwnEvent(postsOwnEvent), m_ownId(id),
      m_currentKey(currentKey ? currentKey : EmptyModeKey()) {
    m_modeIds.push_back(id);
}

LayoutModeButton::LayoutModeButton(const ZendalDataGuid& id, int x, int y, int width, int height, Icon icon,
                                   ZendalDataGuid* currentKey, int style)
    : ZendalLayoutButton(id, x, y, width, height, icon, style), m_ownId(id),
      m_currentKey(currentKey ? currentKey : EmptyModeKey()) {
    m_modeIds.push_back(id);
    // Moved only here, because the base class was given its own copy first. Id and icon together
    // form mode 0.
    m_modeIcons.push_back(std::move(icon));
}

LayoutModeButton::LayoutModeButton(const ZendalDataGuid& id, int x, int y, int width, int height, Icon icon,
                                   Value currentValue, int style)
    : ZendalLayoutButton(id, x, y, width, height, icon, style), m_ownId(id), m_currentKey(EmptyModeKey()),
      m_currentValue(std::move(currentValue)) {
    m_modeIds.push_back(id);
    m_modeIcons.push_back(std::move(icon));
}

LayoutModeButton::~LayoutModeButton() = default;

ZendalDataGuid LayoutModeButton::currentMode() const {
    // The value wins over the key pointer when both are present.
    if (m_currentValue)
        return ZendalDataGuid(m_currentValue->toWideString());
    return *m_currentKey;
}

int LayoutModeButton::currentModeIndex() const {
    // Ids are compared by their text, and the first match wins if an id was added twice.
    const std::wstring current = currentMode().text();
    for (std::size_t i = 0; i < m_modeIds.size(); ++i)
        if (m_modeIds[i].text() == current)
            return static_cast<int>(i);
    return -1;
}

ZendalDataGuid LayoutModeButton::eventId() const {
    // A command-only button keeps its fixed base id; otherwise the event is named after the mode
    // in force when this is called.
    if (m_commandOnly)
        return ZendalLayoutButton::eventId();
    return currentMode();
}

ZendalDataGuid LayoutModeButton::captionId() const {
    return currentMode();
}

std::wstring LayoutModeButton::captionText() const {
    const int index = currentModeIndex();
    // A mode without a caption of its own, or a current mode that is not in the list, falls back
    // to the base caption.
    if (!m_modeCaptions.empty() && index >= 0 && static_cast<std::size_t>(index) < m_modeCaptions.size())
        return m_modeCaptions[static_cast<std::size_t>(index)];
    return ZendalLayoutButton::captionText();
}

ZendalLayoutButton::Icon LayoutModeButton::icon() const {
    const int index = currentModeIndex();
    if (m_modeIcons.empty() || index < 0)
        return ZendalLayoutButton::icon();
    // A known mode beyond the end of the icon list shows no icon, whereas an unknown mode gets the
    // base icon above.
    if (static_cast<std::size_t>(index) >= m_modeIcons.size())
        return {};
    return m_modeIcons[static_cast<std::size_t>(index)];
}

void LayoutModeButton::addMode(const ZendalDataGuid& mode, Icon icon) {
    m_modeIds.push_back(mode);
    m_modeIcons.push_back(std::move(icon));
}

void LayoutModeButton::postButtonActivated() const {
    LayoutHost::current().postMessage(kButtonActivated, LayoutCode::kEvent, eventId().text(), {}, {}, {}, {});
}

void LayoutModeButton::activate(const ZendalLayoutEvent& event, int* closeFlag) {
    // A popup key takes precedence over everything else: the press posts that key with the
    // button's absolute position in the last two texts, and the mode stays as it is.
    if (!m_popupKey.text().empty()) {
        LayoutHost::current().postMessage(m_popupKey, LayoutCode::kEvent, {}, {}, {}, absoluteXText(),
                                          absoluteYText());
        postButtonActivated();
        return;
    }
    if (m_commandOnly) {
        ZendalLayoutButton::activate(event, closeFlag);
        postButtonActivated();
        return;
    }
    if (m_modeIds.empty())
        return;
    const int index = currentModeIndex();
    // When the current mode is not in the list there is no next one, so the press changes nothing
    // and posts nothing.
    if (index < 0)
        return;
    // Wraps at the end: with three modes, index 1 leads to 2 and index 2 leads back to 0.
    const std::size_t next =
        static_cast<std::size_t>(index) + 1 < m_modeIds.size() ? static_cast<std::size_t>(index) + 1 : 0;
    // Stored before anything is posted, because eventId() reads the mode back: a step from the
    // first mode to the second reports the second.
    if (m_currentValue)
        m_currentValue->fromWideString(m_modeIds[next].text());
    else
        *m_currentKey = m_modeIds[next];
    if (m_postsOwnEvent)
        ZendalLayoutButton::activate(event, closeFlag);
    postButtonActivated();
}
