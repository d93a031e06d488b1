#pragma once

#include "NimbralOSDeviceContext.h"

#include <algorithm>
#include <string>

// The width drawTextTwoStyles gives the text: its first character in `first`, the rest in `rest`. Measured
// before drawing, so a caller can choose the sizes that fit its room.
inline int TwoStylesWidth(NimbralOSDeviceContext& dc, const std::wstring& text,
                          const NimbralOSDeviceContext::Style& first,
                          const NimbralOSDeviceContext::Style& rest) {
    if (text.empty())
        return 0;
    const int length = static_cast<int>(text.size());
    return dc.textWidth(first, text, 1) + dc.textWidth(rest, text.substr(1), std::max(length - 1, 0));
}
