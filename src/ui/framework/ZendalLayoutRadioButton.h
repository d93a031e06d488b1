#pragma once

#include "ZendalLayoutChoiceButton.h"

// One choice of a group: a ring, filled while the value's integer equals the on value, and a label. A
// click inside posts the new value as the first text of its event ("0" when it was already chosen, else
// its on value); the radio button leaves the value alone: the receiver stores it and asks for a refresh
// (code 303 with the same key), which repaints it.
class ZendalLayoutRadioButton : public ZendalLayoutChoiceButton {
public:
    ZendalLayoutRadioButton(const ZendalDataGuid& eventKey, int x, int y, int width, int height, int style);

    void paintBackground(DeviceContext dc) override;
    void paintBorder(DeviceContext dc) override;

    // Whether the value holds the on value; a missing value throws BaseException "operator->() NULL PTR".
    bool isChosen() const { return holdsOnValue(); }

private:
    void clicked() override;
};
