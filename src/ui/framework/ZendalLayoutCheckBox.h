#pragma once

#include "SmartCountedPtr.h"
#include "ZendalData.h"
#include "ZendalLayoutButton.h"

#include <cstdint>
#include <string>

// A check box: a box, ticked while the value's integer equals the on value, and a label beside it. A
// click inside toggles the value between the on value and 0; the check box posts nothing, whoever
// reads the value sees the change. A refresh event (code 303) with its event key repaints it.
class ZendalLayoutCheckBox : public ZendalLayoutButton {
public:
    ZendalLayoutCheckBox(const ZendalDataGuid& eventKey, int x, int y, int width, int height, int style);

    void paintBackground(DeviceContext dc) override;
    void paintBorder(DeviceContext dc) override;
    void paintContent(DeviceContext dc) override;
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;

    // Whether the value holds the on value; a missing value throws BaseException "operator->() NULL PTR".
    bool isChecked() const;

    // Set by the creator.
    std::wstring m_label;
    SmartCountedPtr<ZendalData> m_value;
    std::int32_t m_onValue = 0;
};
