#pragma once

#include "LayoutTestBuilderPopup.h"

// The operator messages of the test builder's "TbMessage" popup, one button each.
class KvPopupMessage : public LayoutTestBuilderPopup {
public:
    KvPopupMessage(const ZendalDataGuid& id, int x, int y, int width, int height);
    ~KvPopupMessage() override;
};
