#pragma once

#include "SmartCountedPtr.h"
#include "ZendalData.h"
#include "ZendalLayoutButton.h"

#include <cstdint>
#include <string>

// One choice of a group: a ring, filled while the value's integer equals the on value, and a label. A
// click inside posts the new value as the first text of its event ("0" when it was already chosen, else
// its on value); the radio button leaves the value alone: the receiver stores it and asks for a refresh
// (code 303 with the same key), which repaints it.
class ZendalLayoutRadioButton : public ZendalLayoutButton {
public:
    ZendalLayoutRadioButton(const ZendalDataGuid& eventKey, int x, int y, int width, int height, int style);

    void paintBackground(DeviceContext dc) override;
    void paintBorder(DeviceContext dc) override;
    void paintContent(DeviceContext dc) override;
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;

    // Whether the value holds the on value; a missing value throws BaseException "operator->() NULL PTR".
    bool isChosen() const;

    // Set by the creator.
    std::wstring m_label;
    SmartCountedPtr<ZendalData> m_value;
    std::int32_t m_onValue = 0;
};
