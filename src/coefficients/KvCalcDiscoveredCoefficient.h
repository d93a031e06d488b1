#pragma once

#include "KvResultCoefficient.h"

// A value calculated into a test variable named by the label.
class KvCalcDiscoveredCoefficient : public KvResultCoefficient<KvCalcDiscoveredCoefficient> {
public:
    static constexpr KvResultIdentity kIdentity{.className = L"KvCalcDiscoveredCoefficient",
                                                .keyPhrase = L"CoefCalc",
                                                .fullNamePhrase = L"CoefCalcFullName",
                                                .textType = 13,
                                                .scopes = KvResultScopes::None,
                                                .computesFromCurve = true,
                                                .isLoadResult = true};
    KvCalcDiscoveredCoefficient();
    // A value for the variable with that label; no display format.
    explicit KvCalcDiscoveredCoefficient(const std::wstring& label);
    void computeResult(const ZendalDataGuid& runId, const CoefficientSampleList& samples) override;
    void computeWithoutSamples(const ZendalDataGuid& runId) override;
    // It takes its variable.
    bool computesAlone() const override { return true; }
    // A value the run already holds is kept; only a missing one is taken from the variable.
    void computeKeeping(const ZendalDataGuid& runId, const CoefficientSampleList& samples,
                        const SmartCountedPtr<KvCoefficient>& held);
    // The same from what it reads of the held coefficient: whether it was undefined, else its value text.
    void computeKeeping(const ZendalDataGuid& runId, const CoefficientSampleList& samples, bool heldUndefined,
                        const std::wstring& heldText);

private:
    void takeVariable(bool setsResultIndex);
};
