#pragma once

#include "SmartCountedPtr.h"
#include "ZendalLayoutLabel.h"

class ZendalData;

// Shows the current text of a value object, read at every paint: the text itself (literal) or the
// phrase whose key it holds, so that a language switch shows at the next paint.
class ZendalLayoutVariableLabel : public ZendalLayoutLabel {
public:
    ZendalLayoutVariableLabel(int x, int y, int width, int height, SmartCountedPtr<ZendalData> value,
                              bool rightAligned, bool boxed, bool literal);

    void paintBackground(DeviceContext dc) override;
    void paintBorder(DeviceContext dc) override;
    void paintContent(DeviceContext dc) override;

private:
    SmartCountedPtr<ZendalData> m_value;
    bool m_rightAligned = false;
    bool m_boxed = false;
    bool m_literal = false;
};
