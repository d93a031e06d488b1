#pragma once

#include "PreTestStepBase.h"
#include "StepRoles.h"

#include <cstdint>
#include <string>

// The first step of an ordinary test: the settings of the whole test (units and decimals, load cell,
// sampling rate, home, lock, exceptions, height mode, material batch, last batch step, mass scalar). Its
// run action is the stand kind of the pre-test family with all units and decimals applied and the rate
// recorded for the sample intake. GUI thread only.
class KvPreTestStep : public PreTestStepBase, public PreTestUnitsAndFormats {
public:
    KvPreTestStep();

    static constexpr std::wstring_view kClassName = L"KvPreTestStep";
    std::wstring className() const final { return std::wstring(kClassName); }
    std::wstring_view fixedClassName() const final { return kClassName; }
    std::int32_t sectionCount() const override { return 2; }
    std::int32_t rowCount(std::int32_t section) const override;
    bool hasSectionHeader(std::int32_t section) const override { return section == 0 || section == 1; }
    std::wstring sectionTitle(std::int32_t section) const override;
    // Exactly one of the two sections is open after a flip.
    void toggleSectionExpanded(std::int32_t section) override;
    KvCoefficientPtr coefficientAt(std::int32_t section, std::int32_t row, std::int32_t column) const override;
    bool readAttributes(XMLElement* stepElement) override;
    void addMissingCoefficients() override;

    // The step's units and decimals into the current display notation.
    void applyUnitsAndFormats() override;
};
