/*
 * Describes a load result calculated over a stretch of the curve, with its bounds named in the
 * constants and its arithmetic in computeResult().
 */
#pragma once

#include "KvResultCoefficient.h"

// The spring's rate between two steps.
class KvSpringRateDiscoveredCoefficient : public KvResultCoefficient<KvSpringRateDiscoveredCoefficient> {
public:
    // FromTo gives the result a start and an end, which a rate between two steps needs.
    static constexpr KvResultIdentity kIdentity{.className = L"KvSpringRateDiscoveredCoefficient",
                                                .keyPhrase = L"CoefSpringRate",
                                                .fullNamePhrase = L"CoefSpringRateFullName",
                                                .textType = 24,
                                                .scopes = KvResultScopes::FromTo,
                                                .limits = KvResultLimits::Unset,
                                                .computesFromCurve = true,
                                                .isLoadResult = true};
    // Marked override, so a change to the signature in the base stops the build instead of leaving
    // this calculation uncalled.
    void computeResult(const ZendalDataGuid& runId, const CoefficientSampleList& samples) override;
};
