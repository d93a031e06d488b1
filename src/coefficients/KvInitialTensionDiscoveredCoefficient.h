/*
 * Describes the initial tension as a result taken from the curve, and declares a computeResult
 * override with the same parameters as the free length result.
 */
#pragma once

#include "KvResultCoefficient.h"

// The spring's initial tension.
class KvInitialTensionDiscoveredCoefficient : public KvResultCoefficient<KvInitialTensionDiscoveredCoefficient> {
public:
    // The FromTo scope and text type 21 set it apart from KvFreeLengthDiscoveredCoefficient; the
    // Unset limits and both flags are the same in the two classes.
    static constexpr KvResultIdentity kIdentity{.className = L"KvInitialTensionDiscoveredCoefficient",
                                                .keyPhrase = L"CoefInitialTension",
                                                .fullNamePhrase = L"CoefInitialTensionFullName",
                                                .textType = 21,
                                                .scopes = KvResultScopes::FromTo,
                                                .limits = KvResultLimits::Unset,
                                                .computesFromCurve = true,
                                                .isLoadResult = true};
    void computeResult(const ZendalDataGuid& runId, const CoefficientSampleList& samples) override;
};
