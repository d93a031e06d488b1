/*
 * Describes the free length as a result taken from the curve and declares its own computeResult,
 * which works from a run id and a list of samples.
 */
#pragma once

#include "KvResultCoefficient.h"

// The spring's free length.
class KvFreeLengthDiscoveredCoefficient : public KvResultCoefficient<KvFreeLengthDiscoveredCoefficient> {
public:
    // The scope is For, where KvInitialTensionDiscoveredCoefficient uses FromTo; text type 2 is
    // the one the distance parameters use.
    static constexpr KvResultIdentity kIdentity{.className = L"KvFreeLengthDiscoveredCoefficient",
                                                .keyPhrase = L"CoefFreeLength",
                                                .fullNamePhrase = L"CoefFreeLengthFullName",
                                                .textType = 2,
                                                .scopes = KvResultScopes::For,
                                                .limits = KvResultLimits::Unset,
                                                .computesFromCurve = true,
                                                .isLoadResult = true};
    void computeResult(const ZendalDataGuid& runId, const CoefficientSampleList& samples) override;
};
