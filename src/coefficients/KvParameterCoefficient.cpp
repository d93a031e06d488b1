/*
 * Holds the untemplated part of the parameter classes: the template passes its row in, and these
 * functions build the field, pick the validation and apply renames and read fix-ups. They keep no
 * state; changes go to the parameter or its field.
 */
#include "KvParameterCoefficient.h"

#include "FormulaText.h"
#include "ZendiTextManager.h"

CoefficientFieldPtr MakeParameterField(const KvParameterIdentity& identity) {
    const wchar_t* const key = identity.fieldKeyedByFullName ? identity.fullNamePhrase : identity.keyPhrase;
    // A listId takes precedence, and the row's maxLen, controlType and textType are then not
    // looked at.
    if (identity.listId) {
        auto field = MakeCounted<CoefficientField>(key, identity.defaultText, 5, identity.listId);
        field->setMaxLen(0);
        field->setTextType(0);
        return field;
    }
    return MakeCounted<CoefficientField>(key, identity.defaultText, identity.controlType,
                                         ZendalDataNumber4(identity.maxLen), identity.textType, 0);
}

bool ValidateParameter(KvCoefficient& parameter, const KvParameterIdentity& identity) {
    // The qualified call bypasses virtual dispatch; a plain validate() would re-enter the override
    // and recurse without end.
    return identity.rule ? identity.rule(parameter) : parameter.KvCoefficient::validate();
}

bool HasParameterRule(const KvParameterIdentity& identity) {
    return identity.rule != nullptr;
}

std::wstring ParameterPhrase(const wchar_t* phrase, const std::wstring& fallback) {
    if (!phrase)
        return fallback;
    return ZendiTextManager::instance().phraseText(ZendalDataGuid(phrase));
}

void RenameWholeValue(KvCoefficient& parameter, const std::wstring& oldText, const std::wstring& newText) {
    const std::wstring text = parameter.valueHolder()->toWideString();
    // Renaming "a" to "b" leaves a longer text such as "a+1" untouched.
    if (IsFormulaText(text) && text == oldText)
        parameter.setValueText(newText);
}

void ApplyReadFixUps(KvCoefficient& parameter, const KvParameterIdentity& identity, bool afterRead) {
    // Zero means no change, and the row has no length entry for the step after reading.
    const std::int32_t maxLen = afterRead ? 0 : identity.readMaxLen;
    const std::int32_t textType = afterRead ? identity.afterReadTextType : identity.readTextType;
    if (!maxLen && !textType)
        return;
    const CoefficientFieldPtr field = parameter.valueHolder();
    if (textType)
        field->setTextType(textType);
    if (maxLen)
        field->setMaxLen(maxLen);
}
