#pragma once

#include "KvResultCoefficient.h"

// The number of cycles of a run: the most samples of any one step.
class KvNumberOfCyclesDiscoveredCoefficient : public KvResultCoefficient<KvNumberOfCyclesDiscoveredCoefficient> {
public:
    static constexpr KvResultIdentity kIdentity{.className = L"KvNumberOfCyclesDiscoveredCoefficient",
                                                .keyPhrase = L"CoefNumberOfCycles",
                                                .fullNamePhrase = L"CoefNumberOfCyclesFullName",
                                                .initialText = L"",
                                                .maxLen = 6,
                                                .textType = 8,
                                                .limits = KvResultLimits::Empty,
                                                .canShowOnGraph = false};
    void computeResult(const ZendalDataGuid& runId, const CoefficientSampleList& samples) override;
    // It counts the samples.
    bool computesAlone() const override { return true; }
    // A negative limit makes the count invalid.
    bool isValidWithTolerances() const override;
};
