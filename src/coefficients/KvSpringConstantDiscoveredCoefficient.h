/*
 * Describes a load result calculated from a run's samples, pairing constants with a
 * computeResult() override.
 */
#pragma once

#include "KvResultCoefficient.h"

// The spring's constant.
class KvSpringConstantDiscoveredCoefficient : public KvResultCoefficient<KvSpringConstantDiscoveredCoefficient> {
public:
    // The scopes are ForTo, where the spring rate uses FromTo; otherwise the two identities differ
    // only in their names.
    static constexpr KvResultIdentity kIdentity{.className = L"KvSpringConstantDiscoveredCoefficient",
                                                .keyPhrase = L"CoefSpringConstant",
                                                .fullNamePhrase = L"CoefSpringConstantFullName",
                                                .textType = 24,
                                                .scopes = KvResultScopes::ForTo,
                                                .limits = KvResultLimits::Unset,
                                                .computesFromCurve = true,
                                                .isLoadResult = true};
    // The samples come in as a const reference, so the calculation cannot alter the list it is
    // given.
    void computeResult(const ZendalDataGuid& runId, const CoefficientSampleList& samples) override;
};
