#pragma once

#include "ZendalLayoutEditBox.h"

// The edit box drawing its text word-wrapped from the top left. The owner switches the editor to
// multi-line where wanted.
class ZendalLayoutEditBoxMultiLine : public ZendalLayoutEditBox {
public:
    ZendalLayoutEditBoxMultiLine(const ZendalDataGuid& key, int x, int y, int width, int height,
                                 SmartCountedPtr<ZendalData> value, SmartCountedPtr<ZendalEditing> editor,
                                 const ZendalDataGuid& hintKey);

    void paintContent(DeviceContext dc) override;
};
