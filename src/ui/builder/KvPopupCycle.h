#pragma once

#include "LayoutTestBuilderPopup.h"

// The cycles and the loop of the test builder's "TbCycle" popup, one button each.
class KvPopupCycle : public LayoutTestBuilderPopup {
public:
    KvPopupCycle(const ZendalDataGuid& id, int x, int y, int width, int height);
    ~KvPopupCycle() override;
};
