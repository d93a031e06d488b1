#pragma once

#include "KvTestStep.h"
#include "StepRoles.h"

#include <cstdint>
#include <string>

// The first step of an ordinary test: the settings of the whole test (units and decimals, load cell,
// sampling rate, home, lock, exceptions, height mode, material batch, last batch step, mass scalar). Its
// run action checks the load cell, applies the units and decimals to the display, records the home and
// sends the step number and the streaming rate, and finishes at once. GUI thread only.
class KvPreTestStep : public KvTestStep, public PreTestUnitsAndFormats {
public:
    KvPreTestStep();

    std::wstring className() const override { return L"KvPreTestStep"; }
    std::wstring stepName() const override;
    std::wstring tabName() const override;
    std::int32_t sectionCount() const override { return 2; }
    std::int32_t rowCount(std::int32_t section) const override;
    bool hasSectionHeader(std::int32_t section) const override { return section == 0 || section == 1; }
    std::wstring sectionTitle(std::int32_t section) const override;
    // Exactly one of the two sections is open after a flip.
    void toggleSectionExpanded(std::int32_t section) override;
    KvCoefficientPtr coefficientAt(std::int32_t section, std::int32_t row, std::int32_t column) const override;
    void applyEditorValues() override;
    bool readAttributes(XMLElement* stepElement) override;
    ZendalDataGuid errorPhraseKey() const override { return ZendalDataGuid(L"TestExceptionOccuredPreTest"); }
    bool repeatRange(StepRange& range) const override;
    bool isCompression() const override { return true; }
    std::wstring targetDistanceText() const override;
    bool collectsData() const override { return false; }
    bool acceptsPendingSamples() const override { return false; }
    void addMissingCoefficients() override;

    bool doRunAction(KvRunStatus& status) override;

    // The step's units and decimals into the current display notation.
    void applyUnitsAndFormats() override;

private:
    // "LastBatchStep" when the step has it and it holds a value.
    bool lastBatchStep(std::int32_t& stepNo) const;
};
