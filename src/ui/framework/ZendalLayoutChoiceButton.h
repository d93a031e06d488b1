#pragma once

#include "SmartCountedPtr.h"
#include "ZendalData.h"
#include "ZendalLayoutButton.h"

#include <cstdint>
#include <string>

// What the check box and the radio button share: a label beside a mark that is on while the value's
// integer equals the on value, press tracking that acts on a click released inside, and a refresh event
// (code 303) with its event key that repaints it. What a click does is the concrete button's.
class ZendalLayoutChoiceButton : public ZendalLayoutButton {
public:
    ZendalLayoutChoiceButton(const ZendalDataGuid& eventKey, int x, int y, int width, int height, int style);

    void paintContent(DeviceContext dc) override;
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;

    // Set by the creator.
    std::wstring m_label;
    SmartCountedPtr<ZendalData> m_value;
    std::int32_t m_onValue = 0;

protected:
    // Whether the value holds the on value; a missing value throws BaseException "operator->() NULL PTR".
    bool holdsOnValue() const;

    // The top of a mark `side` pixels high, centred vertically.
    int markTop(int side) const { return (height() - side) / 2; }

    // A click released inside, after the press sound.
    virtual void clicked() = 0;
};
