#pragma once

#include "LayoutTestBuilderPopup.h"

// The holds and the pause of the test builder's "TbHold" popup, one button each.
class KvPopupHold : public LayoutTestBuilderPopup {
public:
    KvPopupHold(const ZendalDataGuid& id, int x, int y, int width, int height);
    ~KvPopupHold() override;
};
