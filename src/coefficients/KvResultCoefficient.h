#pragma once

#include "KvCoefficient.h"

#include <cstdint>

// The scopes a result's constructor leaves: the base's "ForStepNo", none, or new ones of its own.
enum class KvResultScopes : std::uint8_t { Default, None, For, FromTo, ForTo };
// The limits a result starts with: none, two not-set limits, or two empty ones.
enum class KvResultLimits : std::uint8_t { None, Unset, Empty };

// What tells one result class from another: names, value field, scopes, limits and the answers in which
// the results differ. Rows name only what differs from the defaults.
struct KvResultIdentity {
    const wchar_t* className;
    const wchar_t* keyPhrase;
    const wchar_t* fullNamePhrase;
    const wchar_t* initialText = kUnsetValueText;
    std::int32_t maxLen = 10;
    std::int32_t textType = 0;
    KvResultScopes scopes = KvResultScopes::Default;
    KvResultLimits limits = KvResultLimits::None;
    bool computesFromCurve = false;
    bool isLoadResult = false;
    // False for the results that describe the run rather than a place on its curve.
    bool canShowOnGraph = true;
    // The separator is neither selectable nor listed anywhere.
    bool isSeparator = false;
    std::int32_t columnWidth = 100;
    std::int32_t alignment = 1;
    bool belongsToRunRecord = false;
    bool needsSpecialCheck = false;
    // Free text: no format list and no numeric value.
    bool isFreeText = false;
    // Copied from the second template step's parameter with this key.
    const wchar_t* templateKey = nullptr;
    // Copied from the run's own coefficient with this key.
    const wchar_t* runValueKey = nullptr;
};

// Builds the row's value field, scopes and limits.
void BuildResultFields(KvCoefficient& result, const KvResultIdentity& identity);
// The template parameter and run value copies; nothing for a row that names neither.
void CopyResultValue(KvCoefficient& result, const KvResultIdentity& identity, const ZendalDataGuid& runId);

// The base pattern of a result: base constructor, id, full-name id, value field, then scopes and limits as
// the row says. A class gives its identity as `static constexpr KvResultIdentity kIdentity`.
template <class Derived> class KvResultCoefficient : public KvCoefficient {
public:
    // A row with scopes of its own starts without the base's, which it would drop at once.
    KvResultCoefficient() : KvCoefficient(Derived::kIdentity.scopes == KvResultScopes::Default) {
        BuildResultFields(*this, Derived::kIdentity);
    }

    KvCoefficient* clone() const override { return new Derived; }
    std::wstring className() const override { return Derived::kIdentity.className; }
    bool computesFromCurve() const override { return Derived::kIdentity.computesFromCurve; }
    bool isLoadResult() const override { return Derived::kIdentity.isLoadResult; }
    bool canShowOnGraph() const override { return Derived::kIdentity.canShowOnGraph; }
    bool isSeparator() const override { return Derived::kIdentity.isSeparator; }
    bool isSelectableEntry() const override { return !Derived::kIdentity.isSeparator; }
    bool isListedInDataView() const override { return !Derived::kIdentity.isSeparator; }
    bool isListedInResults() const override { return !Derived::kIdentity.isSeparator; }
    std::int32_t dataViewColumnWidth() const override { return Derived::kIdentity.columnWidth; }
    std::int32_t dataViewAlignment() const override { return Derived::kIdentity.alignment; }
    bool belongsToRunRecord() const override { return Derived::kIdentity.belongsToRunRecord; }
    bool isDataViewTextColumn() const override { return Derived::kIdentity.needsSpecialCheck; }
    bool hasFormat() const override { return !Derived::kIdentity.isFreeText && KvCoefficient::hasFormat(); }
    bool hasNumericValue() const override { return !Derived::kIdentity.isFreeText; }
    void computeResult(const ZendalDataGuid& runId, const CoefficientSampleList&) override {
        CopyResultValue(*this, Derived::kIdentity, runId);
    }
};
