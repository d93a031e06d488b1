#pragma once

#include "ZendalDataGuid.h"
#include "ZendalDataUnicodeString.h"

#include <string>

// The text a string holds, read without a copy: for the comparisons that run at every sample (a name
// against the names of a settings record, a value against the one seen last).
class ZendalDataTextView : public ZendalDataUnicodeString {
public:
    static const std::wstring& of(const ZendalDataUnicodeString& value) {
        return value.*(&ZendalDataTextView::m_text);
    }
};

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
