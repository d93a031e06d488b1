/*
 * Keeps the pass count and the editor layout that the repeating steps share. Coefficients are
 * looked up by the two keys given at construction, both resets clear the count, and stepRemoved
 * renumbers the starting step.
 */
#include "CyclingStep.h"

#include "FlowStepSupport.h"
#include "StepServices.h"

CyclingStep::CyclingStep(std::int32_t sections, const wchar_t* firstKey, const wchar_t* secondKey)
    : m_sections(sections), m_keys{firstKey, secondKey} {
    setSectionExpanded(0, true);
    if (sections > 1)
        setSectionExpanded(1, false);
}

std::wstring CyclingStep::tabName() const {
    return StepPhrase(L"CycleStepTabName");
}

std::wstring CyclingStep::stepName() const {
    return StepPhrase(L"CycleStepName");
}

KvCoefficientPtr CyclingStep::keyCoefficient(std::int32_t n) const {
    // An index other than 0 or 1 gives an empty pointer and never reads past the two keys.
    return n == 0 || n == 1 ? findCoefficient(ZendalDataGuid(m_keys[n])) : KvCoefficientPtr();
}

KvCoefficientPtr CyclingStep::startingStep() const {
    return RequiredCoefficient(*this, L"CoefStartingStep");
}

void CyclingStep::stepRemoved(std::int32_t stepNo) {
    const KvCoefficientPtr start = findCoefficient(ZendalDataGuid(L"CoefStartingStep"));
    if (!IsDefined(start))
        return;
    // With a start of 5, removing step 3 makes it 4, while removing step 5 or a later one leaves
    // it at 5.
    const std::int32_t first = WholeNumber(*start);
    // A step removed before the range moves its start down with it.
    if (stepNo < first)
        start->valueHolder()->fromWideString(std::to_wstring(first - 1));
}

void CyclingStep::reset() {
    KvTestStep::reset();
    m_cycleCount = 0;
}

void CyclingStep::resetForLoop() {
    resetForJump();
    m_replayIndex = 0;
    m_cycleCount = 0;
}

// The column is ignored, so every column of a row gives the same coefficient; other rows and
// sections give an empty pointer.
KvCoefficientPtr CountingCycleStep::coefficientAt(std::int32_t section, std::int32_t row, std::int32_t /*column*/) const {
    return section == 0 && (row == 0 || row == 1) ? keyCoefficient(row) : KvCoefficientPtr();
}
