#pragma once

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
