#pragma once

#include "KvCoefficient.h"

#include <cstdint>
#include <string>

class XMLElement;

// The yes-or-no choice list ("No", "Yes").
inline constexpr const wchar_t* kYesNoListId = L"FF26557B-8383-4E66-B422-656FFDD7EAEB";

// A validation rule that keeps a parameter's value within its bounds; answers isValid afterwards.
using KvParameterRule = bool (*)(KvCoefficient& parameter);

// What tells one plain parameter class from another: its class name, key phrase, full-name phrase, the
// shape of its value field (a choice from a list, or a text of limited length and kind) and the few
// behaviours that several parameter classes share. Rows name only what differs from the defaults.
struct KvParameterIdentity {
    const wchar_t* className;
    const wchar_t* keyPhrase;
    // The phrase that clone and the factory pass to a class that takes it as its constructor argument.
    const wchar_t* fullNamePhrase;
    const wchar_t* defaultText;
    // A choice field names its list; a text field has none and a maximum length.
    const wchar_t* listId = nullptr;
    std::int32_t maxLen = 0;
    // Text fields only: the field kind and the kind of value (the editor and the units follow it).
    std::int32_t controlType = 16;
    std::int32_t textType = 0;
    // False: the constructor drops the "ForStepNo" scope.
    bool keepsScope = true;
    // The field's element is named by the full-name phrase instead of the key phrase.
    bool fieldKeyedByFullName = false;
    // The label and full name in height mode; the base wording when null.
    const wchar_t* heightModeLabel = nullptr;
    const wchar_t* heightModeFullName = nullptr;
    // The value may be a number, a test variable or a formula kept in extraStr.
    bool acceptsFormula = false;
    // A renamed test variable replaces a value that is exactly its old name (the scopes are not searched).
    bool renamesValue = false;
    // Replaces the base validate; a class with a rule has limits.
    KvParameterRule rule = nullptr;
    // Forced onto the field after a stored parameter was read (0: as read): in readExtraXml, then in
    // afterReadXml.
    std::int32_t readMaxLen = 0;
    std::int32_t readTextType = 0;
    std::int32_t afterReadTextType = 0;
};

// The value field a parameter's constructor hands over: choice fields controlType 5 with maxLen and
// textType 0; text fields as the row gives them; coefficientLoadType 0 either way.
CoefficientFieldPtr MakeParameterField(const KvParameterIdentity& identity);
// The row's rule, or the base validate when it names none; whether the row names one.
bool ValidateParameter(KvCoefficient& parameter, const KvParameterIdentity& identity);
bool HasParameterRule(const KvParameterIdentity& identity);
// The phrase of the row's height-mode wording, or the base's answer when the row has none.
std::wstring ParameterPhrase(const wchar_t* phrase, const std::wstring& fallback);
// Sets the value text to `newText` when it is a formula text equal to `oldText` as a whole.
void RenameWholeValue(KvCoefficient& parameter, const std::wstring& oldText, const std::wstring& newText);
// The row's read fix-ups on the parameter's field: `afterRead` false for readExtraXml, true for afterReadXml.
void ApplyReadFixUps(KvCoefficient& parameter, const KvParameterIdentity& identity, bool afterRead);

// The base pattern of a parameter: base constructor, id, full-name id, value field handed over, and the
// step scope dropped where the row says so. A class gives its identity as `static constexpr
// KvParameterIdentity kIdentity` and answers clone, className and the shared behaviours from it; a class
// that takes its full-name phrase as an argument inherits the second constructor
// (`using KvParameterCoefficient::KvParameterCoefficient;`). Everything else is the coefficient base's.
template <class Derived> class KvParameterCoefficient : public KvCoefficient {
public:
    KvParameterCoefficient() : KvParameterCoefficient(ZendalDataGuid(Derived::kIdentity.fullNamePhrase)) {}
    explicit KvParameterCoefficient(ZendalDataGuid fullNameId) {
        const KvParameterIdentity& identity = Derived::kIdentity;
        setCoefficientId(identity.keyPhrase);
        setFullNameId(fullNameId);
        setValueHolder(MakeParameterField(identity));
        if (!identity.keepsScope)
            clearScopes();
    }

    KvCoefficient* clone() const override { return new Derived; }
    std::wstring className() const override { return Derived::kIdentity.className; }

    // Answered here rather than in the class, so the label set during construction already follows it.
    std::wstring heightModeLabel() const override {
        return ParameterPhrase(Derived::kIdentity.heightModeLabel, KvCoefficient::heightModeLabel());
    }
    std::wstring heightModeFullName() const override {
        return ParameterPhrase(Derived::kIdentity.heightModeFullName, KvCoefficient::heightModeFullName());
    }
    bool acceptsFormula() const override { return Derived::kIdentity.acceptsFormula; }
    void renameReference(const std::wstring& oldText, const std::wstring& newText) override {
        if (!Derived::kIdentity.renamesValue)
            return KvCoefficient::renameReference(oldText, newText);
        RenameWholeValue(*this, oldText, newText);
    }

    bool validate() override { return ValidateParameter(*this, Derived::kIdentity); }
    bool hasLimits() const override { return HasParameterRule(Derived::kIdentity); }

    bool readExtraXml(XMLElement*) override {
        ApplyReadFixUps(*this, Derived::kIdentity, false);
        return true;
    }
    void afterReadXml() override { ApplyReadFixUps(*this, Derived::kIdentity, true); }
};
