#pragma once

#include "SmartCountedPtr.h"
#include "ZendalLayoutButton.h"

#include <string>
#include <vector>

class ZendalData;

// A button that steps through a set of modes on each press and shows the current one. The current mode
// is held elsewhere: in a value (when set) or behind a key pointer.
class LayoutModeButton : public ZendalLayoutButton {
public:
    using Value = SmartCountedPtr<ZendalData>;

    LayoutModeButton(const ZendalDataGuid& id, int x, int y, int width, int height,
                     ZendalDataGuid* currentKey, int style, bool postsOwnEvent);
    LayoutModeButton(const ZendalDataGuid& id, int x, int y, int width, int height, Icon icon,
                     ZendalDataGuid* currentKey, int style);
    LayoutModeButton(const ZendalDataGuid& id, int x, int y, int width, int height, Icon icon,
                     Value currentValue, int style);
    ~LayoutModeButton() override;

    ZendalDataGuid eventId() const override;
    void activate(const ZendalLayoutEvent& event, int* closeFlag) override;
    ZendalDataGuid captionId() const override;
    std::wstring captionText() const override;
    Icon icon() const override;
    std::wstring cornerText() const override { return {}; }

    void addMode(const ZendalDataGuid& mode, Icon icon);
    void setCommandOnly() { m_commandOnly = true; }

    // The current mode id and its position among the modes (-1 for none).
    ZendalDataGuid currentMode() const;
    int currentModeIndex() const;

    std::vector<ZendalDataGuid> m_modeIds;
    std::vector<Icon> m_modeIcons;
    std::vector<std::wstring> m_modeCaptions;
    ZendalDataGuid m_popupKey;
    bool m_postsOwnEvent = false;

private:
    void postButtonActivated() const;

    ZendalDataGuid m_ownId;
    ZendalDataGuid* m_currentKey;
    Value m_currentValue;
    bool m_commandOnly = false;
};
