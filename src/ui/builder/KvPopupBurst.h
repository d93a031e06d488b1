#pragma once

#include "LayoutTestBuilderPopup.h"

// The push steps of the test builder's "TbBurst" popup, one button each.
class KvPopupBurst : public LayoutTestBuilderPopup {
public:
    KvPopupBurst(const ZendalDataGuid& id, int x, int y, int width, int height);
    ~KvPopupBurst() override;
};
