#include "CoefficientText.h"

#include <string_view>

bool IsUnsetValueText(const std::wstring& text) {
    return text.empty() || std::wstring_view(text).starts_with(kUnsetValueText);
}

bool IsPlainNumberText(const std::wstring& text) {
    if (text.empty())
        return false;
    for (const wchar_t unit : text) {
        const bool digit = unit >= L'0' && unit <= L'9';
        if (!digit && unit != L'-' && unit != L',' && unit != L'.')
            return false;
    }
    return true;
}

CoefficientFieldPtr CopyField(const CoefficientFieldPtr& source) {
    if (!source)
        return {};
    return MakeCounted<CoefficientField>(*source);
}
