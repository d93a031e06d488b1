/*
 * Describes a result calculated from a run's samples: the constants announce the calculation and
 * computeResult() carries it out.
 */
#pragma once

#include "KvResultCoefficient.h"

// The spring's solid length.
class KvSolidLengthDiscoveredCoefficient : public KvResultCoefficient<KvSolidLengthDiscoveredCoefficient> {
public:
    // The scopes are None, so no step range is set for this result.
    static constexpr KvResultIdentity kIdentity{.className = L"KvSolidLengthDiscoveredCoefficient",
                                                .keyPhrase = L"CoefSolidLength",
                                                .fullNamePhrase = L"CoefSolidLengthFullName",
                                                .textType = 2,
                                                .scopes = KvResultScopes::None,
                                                .limits = KvResultLimits::Unset,
                                                .computesFromCurve = true};
    // Goes together with computesFromCurve above. It returns void, so a caller gets no success
    // flag from it.
    void computeResult(const ZendalDataGuid& runId, const CoefficientSampleList& samples) override;
};
