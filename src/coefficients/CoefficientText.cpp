/*
 * Tests stored value texts for the not-set mark and for plain number characters, and creates or
 * copies the counted fields that hold such texts. The first test takes the mark as a prefix, while
 * the other two compare the whole text with it. Copying into a target reuses its field where
 * possible and otherwise puts a new one in its place.
 */
#include "CoefficientText.h"

#include <string_view>
#include <typeinfo>

bool IsUnsetValueText(const std::wstring& text) {
    return text.empty() || std::wstring_view(text).starts_with(kUnsetValueText);
}

bool IsPlainNumberText(const std::wstring& text) {
    if (text.empty() || text == kUnsetValueText)
        return false;
    // Only the characters are checked, not their order, so "1-2,3" and a lone "-" pass too.
    for (const wchar_t unit : text) {
        const bool digit = unit >= L'0' && unit <= L'9';
        if (!digit && unit != L'-' && unit != L',' && unit != L'.')
            return false;
    }
    return true;
}

std::wstring DefinedValueText(const std::wstring& text) {
    return text.empty() || text == kUnsetValueText ? std::wstring() : text;
}

CoefficientFieldPtr MakeChoiceField(const std::wstring& key, const std::wstring& text,
                                    const std::wstring& listId) {
    auto field = MakeCounted<CoefficientField>(key, text, 5, listId);
    field->setMaxLen(0);
    field->setTextType(0);
    return field;
}

CoefficientFieldPtr CopyField(const CoefficientFieldPtr& source) {
    if (!source)
        return {};
    return MakeCounted<CoefficientField>(*source);
}

void CopyFieldInto(CoefficientFieldPtr& target, const CoefficientField& source) {
    const CoefficientField* const held = target.get();
    // A shared field is left untouched, since its other holders would see the change.
    if (held && target.useCount() == 1 && typeid(*held) == typeid(CoefficientField))
        *target = source;
    else
        target = MakeCounted<CoefficientField>(source);
}

void CopyFieldInto(CoefficientFieldPtr& target, const CoefficientFieldPtr& source) {
    if (source)
        CopyFieldInto(target, *source);
    else
        target.reset();
}
