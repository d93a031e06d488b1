#pragma once

#include "ZendalDataGuid.h"

#include <string>

// The target takes the source's text. A copy made again mostly finds the texts it holds, and comparing
// an equal text costs less than writing it over.
inline void AssignIfDiffers(std::wstring& target, const std::wstring& source) {
    if (target != source)
        target = source;
}
inline void AssignIfDiffers(ZendalDataGuid& target, const ZendalDataGuid& source) {
    if (target.text() != source.text())
        target = source;
}
