#pragma once

#include "FormulaText.h"
#include "KvCoefficient.h"

#include <cstdint>

// What tells one specimen class from another: its names, its value field, and the few answers in which
// the classes differ.
struct KvSpecimenIdentity {
    const wchar_t* className;
    const wchar_t* keyPhrase;
    const wchar_t* fullNamePhrase;
    const wchar_t* initialText = kUnsetValueText;
    std::int32_t controlType = 1;
    std::int32_t maxLen = 10;
    std::int32_t textType = 0;
    // A choice field names its list (maxLen and textType 0).
    const wchar_t* listId = nullptr;
    // The value may be a number, a test variable or a formula.
    bool acceptsFormula = false;
    // The textType a stored value field takes when read back; 0 keeps what the file holds.
    std::int32_t textTypeAfterRead = 0;
    bool isSpecimenDimension = true;
    bool isRunDerived = true;
};

// A specimen dimension or material parameter of the sample and pre-test steps: base constructor, id,
// full-name id, value field handed over; the "ForStepNo" scope stays and there are no tolerances.
// Values are in base units (millimetres, square millimetres).
template <class Derived> class KvSpecimenCoefficient : public KvCoefficient {
public:
    KvSpecimenCoefficient() {
        const KvSpecimenIdentity& identity = Derived::kIdentity;
        setCoefficientId(identity.keyPhrase);
        setFullNameId(identity.fullNamePhrase);
        setValueHolder(identity.listId
                           ? MakeChoiceField(identity.keyPhrase, identity.initialText, identity.listId)
                           : MakeCounted<CoefficientField>(
                                 identity.keyPhrase, identity.initialText, identity.controlType,
                                 ZendalDataNumber4(identity.maxLen), identity.textType, 0));
    }

    KvCoefficient* clone() const override { return new Derived; }
    std::wstring className() const override { return Derived::kIdentity.className; }
    bool acceptsFormula() const override { return Derived::kIdentity.acceptsFormula; }
    bool isSpecimenDimension() const override { return Derived::kIdentity.isSpecimenDimension; }
    bool isRunDerived() const override { return Derived::kIdentity.isRunDerived; }

    // A formula-capable value that is exactly the old name takes the new one; scopes are not looked at.
    void renameReference(const std::wstring& oldText, const std::wstring& newText) override {
        if (!Derived::kIdentity.acceptsFormula)
            return KvCoefficient::renameReference(oldText, newText);
        const std::wstring text = valueHolder()->toWideString();
        if (IsFormulaText(text) && text == oldText)
            setValueText(newText);
    }

    // Dimensions read back with the kind their editor needs, whatever the file held.
    bool readExtraXml(XMLElement*) override {
        if (const std::int32_t kind = Derived::kIdentity.textTypeAfterRead)
            valueHolder()->setTextType(kind);
        return true;
    }
};
