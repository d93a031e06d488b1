/*
 * Holds the settings of a whole test as coefficients and presents them in two editor sections,
 * standard and formats. The constructor creates the coefficients; rowCount() and coefficientAt()
 * then turn a section and row into an id from two tables and look the coefficient up by that id.
 * The step's own height-mode value changes the end of section 0, so both methods must read it
 * alike. When a stored test is loaded, readAttributes() and addMissingCoefficients() supply
 * coefficients it lacks.
 */
#include "KvPreTestStep.h"

#include "KvAreaDecimalsCoefficient.h"
#include "KvAutoHomeCoefficient.h"
#include "KvCommentDiscoveredCoefficient.h"
#include "KvDatumFixtureLengthCoefficient.h"
#include "KvDistanceDecimalsCoefficient.h"
#include "KvDistanceUnitsCoefficient.h"
#include "KvExceptionsAreFatalCoefficient.h"
#include "KvHeightModeCoefficient.h"
#include "KvLastBatchStepCoefficient.h"
#include "KvLoadCellCoefficient.h"
#include "KvLoadDecimalsCoefficient.h"
#include "KvLoadUnitsCoefficient.h"
#include "KvLockTestCoefficient.h"
#include "KvMassScalarCoefficient.h"
#include "KvMaterialBatchCoefficient.h"
#include "KvMaterialBatchSizeCoefficient.h"
#include "KvRateDecimalsCoefficient.h"
#include "KvRateUnitsCoefficient.h"
#include "KvRunNoCoefficient.h"
#include "KvSamplingRateCoefficient.h"
#include "KvSignatureDiscoveredCoefficient.h"
#include "KvStrainDecimalsCoefficient.h"
#include "KvStrainUnitsCoefficient.h"
#include "KvStressDecimalsCoefficient.h"
#include "KvStressUnitsCoefficient.h"
#include "KvWorkDecimalsCoefficient.h"
#include "KvWorkUnitsCoefficient.h"
#include "StepServices.h"

#include <array>

namespace {

// The editor's rows of section 0 before the height-mode rows, and of section 1.
constexpr std::array<const wchar_t*, 8> kStandardRows = {L"CoefLockTest",     L"CoefAutoHome",
                                                         L"CoefExceptionsAreFatal", L"CoefMaterialBatch",
                                                         L"CoefMaterialBatchSize",  L"CoefSamplingRate",
                                                         L"LastBatchStep",          L"CoefLoadCell"};
// Stress and strain units, and the decimals for stress, strain and rate, are owned by the step but
// have no row in either table.
constexpr std::array<const wchar_t*, 8> kFormatRows = {L"CoefLoadUnits",     L"CoefLoadDecimals", L"CoefDistanceUnits",
                                                       L"CoefDistanceDecimals", L"CoefWorkUnits", L"CoefWorkDecimals",
                                                       L"CoefRateUnits",     L"CoefAreaDecimals"};

} // namespace

KvPreTestStep::KvPreTestStep()
    : PreTestStepBase(
          {.standChecks = true, .recordsRate = true, .whenRunning = Units::All, .whenEdited = Units::All}) {
    // Read once, and only to choose the wording of the distance units and the fixture length. The
    // row methods look at the step's own CoefHeightMode instead, so changing that value alters the
    // rows but not these phrases.
    const bool heightMode = DisplayInHeightMode();
    const auto add = [this](const KvCoefficientPtr& coefficient) { addCoefficient(coefficient, 0); };
    add(MakeCounted<KvRunNoCoefficient>());
    add(MakeCounted<KvCommentDiscoveredCoefficient>());
    add(MakeCounted<KvSignatureDiscoveredCoefficient>());
    add(MakeCounted<KvLoadUnitsCoefficient>());
    add(MakeCounted<KvStressUnitsCoefficient>());
    add(MakeCounted<KvStrainUnitsCoefficient>());
    add(MakeCounted<KvWorkUnitsCoefficient>());
    add(MakeCounted<KvRateUnitsCoefficient>());
    add(MakeCounted<KvExceptionsAreFatalCoefficient>());
    add(MakeCounted<KvDistanceUnitsCoefficient>(
        ZendalDataGuid(heightMode ? L"CoefHeightUnitsFullName" : L"CoefDistanceUnitsFullName")));
    add(MakeCounted<KvHeightModeCoefficient>());
    add(MakeCounted<KvAutoHomeCoefficient>());
    add(MakeCounted<KvSamplingRateCoefficient>());
    add(MakeCounted<KvLastBatchStepCoefficient>());
    add(MakeCounted<KvLoadCellCoefficient>());
    add(MakeCounted<KvLockTestCoefficient>());
    add(MakeCounted<KvDatumFixtureLengthCoefficient>(ZendalDataGuid(heightMode ? L"FixtureHeight" : L"FixtureLength")));
    add(MakeCounted<KvLoadDecimalsCoefficient>());
    add(MakeCounted<KvDistanceDecimalsCoefficient>());
    add(MakeCounted<KvAreaDecimalsCoefficient>());
    add(MakeCounted<KvStressDecimalsCoefficient>());
    add(MakeCounted<KvStrainDecimalsCoefficient>());
    add(MakeCounted<KvWorkDecimalsCoefficient>());
    add(MakeCounted<KvRateDecimalsCoefficient>());
    add(MakeCounted<KvMaterialBatchCoefficient>());
    add(MakeCounted<KvMaterialBatchSizeCoefficient>());
    add(MakeCounted<KvMassScalarCoefficient>());
    setSectionExpanded(0, true);
    setSectionExpanded(1, false);
}

// Section 0 has eight fixed rows plus the height-mode row, 9 in all; with height mode on, the
// fixture length makes it 10. A section other than 0 and 1 has no rows, which coefficientAt() uses
// to refuse it.
std::int32_t KvPreTestStep::rowCount(std::int32_t section) const {
    if (section == 0)
        return static_cast<std::int32_t>(kStandardRows.size()) + (coefficientIs(L"CoefHeightMode", L"Yes") ? 2 : 1);
    if (section == 1)
        return static_cast<std::int32_t>(kFormatRows.size());
    return 0;
}

std::wstring KvPreTestStep::sectionTitle(std::int32_t section) const {
    if (section == 0)
        return StepPhrase(L"PretestStandard");
    if (section == 1)
        return StepPhrase(L"PretestFormats");
    return {};
}

void KvPreTestStep::toggleSectionExpanded(std::int32_t section) {
    // The old state is read first because the next call overwrites it. If section 0 is open, it
    // closes and section 1 opens; toggling section 0 again reverses that. The index must be 0 or
    // 1, since 1 - section names the other one.
    const bool was = isSectionExpanded(section);
    setSectionExpanded(section, !was);
    setSectionExpanded(1 - section, was);
}

KvCoefficientPtr KvPreTestStep::coefficientAt(std::int32_t section, std::int32_t row, std::int32_t /*column*/) const {
    // This check also keeps the table lookups below within bounds: the row count of section 1 is
    // the size of its table, and rows of section 0 past the fixed ones are handled separately.
    if (row < 0 || row >= rowCount(section))
        return {};
    const auto at = static_cast<std::size_t>(row);
    if (section == 1)
        return findCoefficient(ZendalDataGuid(kFormatRows[at]));
    if (at < kStandardRows.size())
        return findCoefficient(ZendalDataGuid(kStandardRows[at]));
    // Only the rows after the eight fixed ones get here. With height mode on, row 8 is the fixture
    // length and row 9 the height mode. With it off, row 8 is the height mode and row 9 has
    // already been refused.
    const bool heightMode = coefficientIs(L"CoefHeightMode", L"Yes");
    const bool fixtureRow = heightMode && at == kStandardRows.size();
    return findCoefficient(ZendalDataGuid(fixtureRow ? L"CoefDatumFixtureLength" : L"CoefHeightMode"));
}

bool KvPreTestStep::readAttributes(XMLElement* stepElement) {
    // The stored attributes are read before the lookup below, and a failed read returns at once
    // without adding anything.
    if (!KvTestStep::readAttributes(stepElement))
        return false;
    // Looking first keeps area decimals that are already present and avoids a second coefficient
    // with the same id.
    if (!findCoefficient(ZendalDataGuid(L"CoefAreaDecimals")))
        addCoefficient(MakeCounted<KvAreaDecimalsCoefficient>(), 0);
    return true;
}

void KvPreTestStep::addMissingCoefficients() {
    // A mass scalar already in the step is kept, so calling this again adds no duplicate.
    if (!findCoefficient(ZendalDataGuid(L"CoefMassScalar")))
        addCoefficient(MakeCounted<KvMassScalarCoefficient>(), 0);
}

void KvPreTestStep::applyUnitsAndFormats() {
    // Uses the same Units::All that the constructor sets for running and for editing, so the three
    // ways to the display agree.
    applyDisplayUnits(Units::All);
}
