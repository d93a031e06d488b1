#pragma once

#include "ZendalLayoutChoiceButton.h"

// A check box: a box, ticked while the value's integer equals the on value, and a label beside it. A
// click inside toggles the value between the on value and 0; the check box posts nothing, whoever
// reads the value sees the change. A refresh event (code 303) with its event key repaints it.
class ZendalLayoutCheckBox : public ZendalLayoutChoiceButton {
public:
    ZendalLayoutCheckBox(const ZendalDataGuid& eventKey, int x, int y, int width, int height, int style);

    void paintBackground(DeviceContext dc) override;
    void paintBorder(DeviceContext dc) override;

    // Whether the value holds the on value; a missing value throws BaseException "operator->() NULL PTR".
    bool isChecked() const { return holdsOnValue(); }

private:
    void clicked() override;
};
