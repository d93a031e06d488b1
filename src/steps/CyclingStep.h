#pragma once

#include "KvTestStep.h"

#include <cstdint>
#include <string>

// What the three steps that repeat a range within one run share: the count of their passes (kept across
// their own jumps, cleared at the test start and by a loop into a new run), the starting step that
// follows the removal of a step before it, and the two sections of their editor page.
class CyclingStep : public KvTestStep {
public:
    // Two sections for the counting steps, one for the one on a formula; keys are the
    // coefficients in the order given.
    CyclingStep(std::int32_t sections, const wchar_t* firstKey, const wchar_t* secondKey);

    std::wstring tabName() const override;
    std::wstring stepName() const override;
    bool isRemovable() const override { return true; }
    std::int32_t sectionCount() const override { return m_sections; }
    KvCoefficientPtr keyCoefficient(std::int32_t n) const override;
    void stepRemoved(std::int32_t stepNo) override;
    void reset() override;
    void resetForLoop() override;

    std::int32_t cycleCount() const { return m_cycleCount; }

protected:
    KvCoefficientPtr startingStep() const;

    std::int32_t m_cycleCount = 0;

private:
    std::int32_t m_sections;
    const wchar_t* m_keys[2];
};

// The cycle step's two rows in section 0: the starting step and its count or duration.
class CountingCycleStep : public CyclingStep {
public:
    explicit CountingCycleStep(const wchar_t* limitKey) : CyclingStep(2, L"CoefStartingStep", limitKey) {}
    std::int32_t rowCount(std::int32_t section) const override { return section == 0 ? 2 : 0; }
    KvCoefficientPtr coefficientAt(std::int32_t section, std::int32_t row, std::int32_t column) const override;
};
