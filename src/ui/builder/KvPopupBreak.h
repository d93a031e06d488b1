#pragma once

#include "LayoutTestBuilderPopup.h"

// The pull steps of the test builder's "TbBreak" popup, one button each.
class KvPopupBreak : public LayoutTestBuilderPopup {
public:
    KvPopupBreak(const ZendalDataGuid& id, int x, int y, int width, int height);
    ~KvPopupBreak() override;
};
