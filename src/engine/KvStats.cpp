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

// How a kind's values come to its base unit: its display unit's factor (1 for a unit that passes
// unchanged; x * 1 is x to the bit), the rate per second, inches and centimetres of kind 24 to mm.
struct BaseConversion {
    std::optional<double> factor;
    double divisor = 1.0;

    // The value in the base unit of its kind; nothing for a unit the table lacks.
    std::optional<double> of(double value) const {
        if (!factor)
            return std::nullopt;
        double converted = value * *factor;
        if (divisor != 1.0)
            converted /= divisor;
        return converted;
    }
};

BaseConversion ConversionOf(std::int32_t kind, const UnitKindTexts& units) {
    BaseConversion conversion;
    conversion.factor = ConvertToBaseUnit(1.0, units.unit);
    if (units.denominator == L"RateMinutes")
        conversion.divisor = 60.0;
    if (kind == 24) {
        if (units.denominator == L"Distin")
            conversion.divisor = 25.4;
        else if (units.denominator == L"Distcm")
            conversion.divisor = 10.0;
    }
    return conversion;
}

// The conversion of each kind, worked out once per computation: the settings do not change meanwhile.
class KindConversions {
public:
    const BaseConversion& of(std::int32_t kind) {
        if (kind < 0 || kind >= static_cast<std::int32_t>(m_conversions.size())) {
            m_other = ConversionOf(kind, ResolutionTextForUnitKind(kind));
            return m_other;
        }
        std::optional<BaseConversion>& conversion = m_conversions[static_cast<std::size_t>(kind)];
        if (!conversion)
            conversion = ConversionOf(kind, ResolutionTextForUnitKind(kind));
        return *conversion;
    }

private:
    std::array<std::optional<BaseConversion>, 42> m_conversions;
    BaseConversion m_other;
};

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

bool KvStats::compute(const std::wstring& label, const RunCoefficientIndex* index, const RunFilter& filter) {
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
    KindConversions conversions;
    std::vector<double> values;
    double sum = 0;
    bool compression = false;
    const std::vector<KvRunPtr>& runs = test.runs();
    const RunCoefficientIndex::Key key = index ? index->key(label) : RunCoefficientIndex::Key();
    KvCoefficientPtr found;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const KvRunPtr& run = runs[i];
        const bool numbered = (index ? index->runNo(i) : run->getRunNo()) >= 0;
        const bool takesPart =
            filter ? numbered && filter(*run)
            : marking ? run->isSelected() || run->isMultiSelected() || (selected == 0 && numbered)
                      : numbered;
        if (!takesPart || run->error())
            continue;
        const KvCoefficientPtr* held = nullptr;
        if (index) {
            held = index->find(i, key);
        } else {
            found = test.findStatisticsCoefficient(run, label);
            held = found ? &found : nullptr;
        }
        if (!held)
            return false;
        const KvCoefficientPtr& coefficient = *held;
        const std::int32_t kind = coefficient->valueHolder()->textType();
        if (IsTextKind(kind) && coefficient->getCoefficientId().text() != L"CoefCalc")
            return false;
        if (IsUnsetValueText(coefficient->valueHolder()->toWideString()))
            continue;
        this->kind = kind;
        // The value as shown (in the display unit, rounded to its resolution), back in the base unit: the
        // statistics agree with the shown values whatever unit is shown.
        const std::optional<double> value =
            conversions.of(kind).of(coefficient->displayValue(coefficient->numericValue()));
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
