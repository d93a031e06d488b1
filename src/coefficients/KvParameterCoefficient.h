#pragma once

#include "KvCoefficient.h"

#include <cstdint>

// What tells one plain parameter class from another: its class name, key phrase, full-name phrase and
// the shape of its value field (a choice from a list, or a text of limited length).
struct KvParameterIdentity {
    const wchar_t* className;
    const wchar_t* keyPhrase;
    const wchar_t* fullNamePhrase;
    const wchar_t* defaultText;
    // A choice field names its list; a text field has none and a maximum length.
    const wchar_t* listId;
    std::int32_t maxLen;
};

// The base pattern of a parameter: base constructor, id, full-name id, value field handed over. Choice
// fields are controlType 5 with maxLen and textType 0; text fields controlType 16, textType 0. A class
// gives its identity as `static constexpr KvParameterIdentity kIdentity` and answers clone and className
// from it; everything else is the coefficient base's (the "ForStepNo" scope stays).
template <class Derived> class KvParameterCoefficient : public KvCoefficient {
public:
    KvParameterCoefficient() {
        const KvParameterIdentity& identity = Derived::kIdentity;
        setCoefficientId(identity.keyPhrase);
        setFullNameId(identity.fullNamePhrase);
        if (identity.listId) {
            auto field =
                MakeCounted<CoefficientField>(identity.keyPhrase, identity.defaultText, 5, identity.listId);
            field->setMaxLen(0);
            field->setTextType(0);
            setValueHolder(field);
            return;
        }
        setValueHolder(MakeCounted<CoefficientField>(identity.keyPhrase, identity.defaultText, 16,
                                                     ZendalDataNumber4(identity.maxLen), 0, 0));
    }

    KvCoefficient* clone() const override { return new Derived; }
    std::wstring className() const override { return Derived::kIdentity.className; }
};
