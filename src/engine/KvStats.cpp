#include "KvStats.h"

#include "CoefficientDisplayUnits.h"
#include "KvTest.h"
#include "RunCoefficientIndex.h"
#include "RunViewsAccess.h"
#include "UnitsTable.h"

#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// Kinds that hold no number; only the calculation result may carry one of them.
bool IsTextKind(std::int32_t kind) {
    return kind == 0 || kind > 41 || (kind >= 9 && kind <= 11) || (kind >= 18 && kind <= 20);
}

bool IsLoadLikeKind(std::int32_t kind) {
    for (const std::int32_t loadKind : {1, 2, 4, 5, 22, 23, 33, 34})
        if (kind == loadKind)
            return true;
    return false;
}

// The display units of each kind, read once per computation: the settings do not change meanwhile.
class KindUnits {
public:
    const UnitKindTexts& of(std::int32_t kind) {
        if (kind < 0 || kind >= static_cast<std::int32_t>(m_units.size())) {
            m_other = ResolutionTextForUnitKind(kind);
            return m_other;
        }
        std::optional<UnitKindTexts>& units = m_units[static_cast<std::size_t>(kind)];
        if (!units)
            units = ResolutionTextForUnitKind(kind);
        return *units;
    }

private:
    std::array<std::optional<UnitKindTexts>, 42> m_units;
    UnitKindTexts m_other;
};

// The value in the base unit of its kind, the rate per second; nothing for a unit the table lacks.
std::optional<double> BaseValue(double value, std::int32_t kind, const UnitKindTexts& units) {
    std::optional<double> converted = ConvertToBaseUnit(value, units.unit);
    if (!converted)
        return std::nullopt;
    if (units.denominator == L"RateMinutes")
        *converted /= 60.0;
    if (kind == 24) {
        if (units.denominator == L"Distin")
            *converted /= 25.4;
        else if (units.denominator == L"Distcm")
            *converted /= 10.0;
    }
    return converted;
}

std::int32_t CountSelectedRuns(const KvTest& test) {
    std::int32_t selected = 0;
    for (const KvRunPtr& run : test.runs())
        selected += run->isAnySelected() ? 1 : 0;
    return selected;
}

} // namespace

void KvStats::clearFigures() {
    count = 0;
    maximum = minimum = range = mean = standardDeviation = sixSigma = 0;
}

bool KvStats::compute(const std::wstring& label, const RunCoefficientIndex* index) {
    clearFigures();
    if (!gKvTestPtr)
        return false;
    const KvTest& test = *gKvTestPtr;
    if (test.runs().empty() || !test.findDataStep())
        return false;
    coefficientName = label;

    const std::int32_t selected = CountSelectedRuns(test);
    const bool marking = RunViewsAccess::current().markersFlag();
    const std::int32_t direction = test.loadDirection();
    KindUnits units;
    std::vector<double> values;
    double sum = 0;
    bool compression = false;
    const std::vector<KvRunPtr>& runs = test.runs();
    const std::wstring matched = index ? KvRun::matchedName(label) : std::wstring();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const KvRunPtr& run = runs[i];
        const bool numbered = (index ? index->runNo(i) : run->getRunNo()) >= 0;
        const bool takesPart =
            marking ? run->isSelected() || run->isMultiSelected() || (selected == 0 && numbered) : numbered;
        if (!takesPart || run->error())
            continue;
        const KvCoefficientPtr coefficient =
            index ? index->find(i, matched, label) : test.findStatisticsCoefficient(run, label);
        if (!coefficient)
            return false;
        const std::int32_t kind = coefficient->valueHolder()->textType();
        if (IsTextKind(kind) && coefficient->getCoefficientId().text() != L"CoefCalc")
            return false;
        if (IsUnsetValueText(coefficient->valueHolder()->toWideString()))
            continue;
        this->kind = kind;
        const std::optional<double> value = BaseValue(coefficient->numericValue(), kind, units.of(kind));
        if (!value)
            return false;
        // The extremes start from the first value: fixed seeds would win over values beyond them.
        if (values.empty() || *value < minimum)
            minimum = *value;
        if (values.empty() || *value > maximum)
            maximum = *value;
        values.push_back(*value);
        sum += *value;
        ++count;
        compression = direction == -1 && IsLoadLikeKind(kind);
    }
    if (count == 0) {
        clearFigures();
        return false;
    }
    range = maximum - minimum;
    mean = sum / count;
    if (count > 1) {
        double squares = 0;
        for (const double value : values)
            squares += (value - mean) * (value - mean);
        standardDeviation = std::sqrt(squares / (count - 1));
    }
    sixSigma = 6.0 * standardDeviation;
    if (compression)
        std::swap(maximum, minimum);
    return true;
}
