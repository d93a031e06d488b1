#pragma once

#include "KvResultCoefficient.h"

// The operator's answer to an ask step.
class KvAnswerDiscoveredCoefficient : public KvResultCoefficient<KvAnswerDiscoveredCoefficient> {
public:
    static constexpr KvResultIdentity kIdentity{.className = L"KvAnswerDiscoveredCoefficient",
                                                .keyPhrase = L"CoefAnswer",
                                                .fullNamePhrase = L"CoefAnswerFullName",
                                                .initialText = L"",
                                                .canShowOnGraph = false,
                                                .alignment = -1,
                                                .belongsToRunRecord = true};
    // A copy never carries the previous run's answer.
    KvCoefficient* duplicate() const override;
    bool isRunDerived() const override { return false; }
    // Labels itself with the field name of the ask step its start scope names.
    void applyLoadDirection(std::int32_t& loadType, std::int32_t& toleranceKind) override;
    // Attaches to the first ask step that no other answer of the data step reports.
    void setScopeStepNo(std::int32_t index, std::int32_t stepNo) override;
};
