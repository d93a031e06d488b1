#pragma once

#include "DisplayFormatSource.h"
#include "KvCoefficient.h"
#include "NumberText.h"
#include "WideTextFormat.h"

// What tells one display-format class from another: its names, the settings item it records and, for
// a units class, the choice list of its units.
struct KvDisplayFormatIdentity {
    const wchar_t* className;
    const wchar_t* keyPhrase;
    const wchar_t* fullNamePhrase;
    const wchar_t* settingKey;
    // A units class names its choice list; a decimals class has none.
    const wchar_t* listId = nullptr;
    bool canBeDataViewColumn = true;
};

// The units or decimals a test was made with, taken from the current display-format settings when it
// is made. A units class holds the unit id (a choice, controlType 5); a decimals class the number of
// decimals of the resolution (controlType 1, maxLen 3, textType 8) and no tolerances. Neither has a
// scope. A missing settings item throws BaseException "operator->() NULL PTR".
template <class Derived> class KvDisplayFormatCoefficient : public KvCoefficient {
public:
    explicit KvDisplayFormatCoefficient(const ZendalDataGuid& fullNamePhrase = Derived::kIdentity.fullNamePhrase) {
        const KvDisplayFormatIdentity& identity = Derived::kIdentity;
        setCoefficientId(identity.keyPhrase);
        setFullNameId(fullNamePhrase);
        const std::wstring setting =
            DisplayFormatSource::current().itemText(ZendalDataGuid(identity.settingKey));
        if (identity.listId) {
            setValueHolder(MakeChoiceField(identity.keyPhrase, setting, identity.listId));
        } else {
            setValueHolder(MakeCounted<CoefficientField>(identity.keyPhrase,
                                                         FormatWideText(L"%d", CountDecimals(setting)), 1,
                                                         ZendalDataNumber4(3), 8, 0));
            clearTolerances();
        }
        clearScopes();
    }

    KvCoefficient* clone() const override { return new Derived; }
    std::wstring className() const override { return Derived::kIdentity.className; }
    bool canBeDataViewColumn() const override { return Derived::kIdentity.canBeDataViewColumn; }
};
