/*
 * Judges a coefficient's value against its two tolerance limits and works out how far it lies
 * towards either one for a gauge. EvaluatedLimit turns the limit texts into numbers, and
 * ToDisplayValues converts limits and value together, so the comparisons are made on displayed
 * figures. checkTolerances leaves its verdict in m_passTolerances and m_warnTolerances, while
 * gaugeFraction returns its result and sets no member.
 */
#include "KvCoefficient.h"

#include "BaseException.h"
#include "CoefficientDisplayValues.h"
#include "CoefficientTestContext.h"
#include "ToleranceSettings.h"

#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <utility>

namespace {

// Applied after display conversion: with a limit of 10, a value of 10.00000004 still counts as
// lying on it.
constexpr double kOnLimitMargin = 5e-8;
constexpr double kFlatBand = 1e-5;
constexpr double kMiddleOfBand = 1e-4;

// A limit text counts when it is set and evaluates: a number, a test variable or a formula.
// An empty entry throws "operator->() NULL PTR".
std::optional<double> EvaluatedLimit(const CoefficientFieldPtr& limit) {
    const std::wstring text = limit->toWideString();
    if (IsUnsetValueText(text))
        return std::nullopt;
    const CoefficientTestContext& test = CoefficientTestContext::current();
    if (!test.isEvaluableText(text))
        return std::nullopt;
    // A formula that throws BaseException is treated like an unset limit, so the callers carry on
    // without it.
    try {
        return test.lookupFormulaValueAsDouble(text);
    } catch (const BaseException&) {
        return std::nullopt;
    }
}

} // namespace

void KvCoefficient::addTolerance(const CoefficientFieldPtr& tolerance) {
    // The nominal field is made along with the first tolerance and takes its text type; later
    // tolerances leave it alone.
    if (m_tolerances.empty())
        m_nominal = MakeCounted<CoefficientField>(L"Nominal", kUnsetValueText, 1, ZendalDataNumber4(10),
                                                  tolerance->textType(), 0);
    m_tolerances.push_back(tolerance);
}

bool KvCoefficient::isFailOnUndefined() {
    return IsFailOnUndefinedSetting();
}

void KvCoefficient::checkTolerances() {
    // Both flags are reset first, so each early return below means a pass without a warning unless
    // it says otherwise.
    m_passTolerances = true;
    m_warnTolerances = false;
    if (m_tolerances.size() != 2)
        return;
    const std::optional<double> lower = EvaluatedLimit(m_tolerances[0]);
    const std::optional<double> upper = EvaluatedLimit(m_tolerances[1]);
    if (IsUnsetValueText(m_valueHolder->toWideString())) {
        if (lower && upper && isFailOnUndefined())
            m_passTolerances = false;
        return;
    }
    // The value and the defined limits converted together: the display settings are read once.
    std::array<double, 3> shown{m_valueHolder->toDouble(), lower.value_or(0.0), upper.value_or(0.0)};
    // The span ends at the last defined limit. With only an upper limit, the lower slot's 0.0 is
    // converted too, but lo stays empty because it depends on lower.
    ToDisplayValues(m_valueHolder, std::span<double>(shown.data(), upper ? 3 : (lower ? 2 : 1)));
    const double value = shown[0];
    const std::optional<double> lo = lower ? std::optional(shown[1]) : std::nullopt;
    const std::optional<double> hi = upper ? std::optional(shown[2]) : std::nullopt;
    // This has to come before the strict range test, which would fail a value lying exactly on a
    // limit. It also skips the warning.
    if ((lo && std::fabs(*lo - value) <= kOnLimitMargin) || (hi && std::fabs(*hi - value) <= kOnLimitMargin))
        return;
    // A single limit is never checked beyond the margin.
    if (!lo || !hi)
        return;
    double from = *lo;
    double to = *hi;
    if (from > to)
        std::swap(from, to);
    // Written as a negation so that a NaN fails. Equal limits fail here too, as only a value
    // within the margin of them has already returned.
    if (!(from < to && from < value && value < to)) {
        m_passTolerances = false;
        return;
    }
    const double percent = WarningPercentSetting();
    if (percent <= 0.0)
        return;
    // The percentage is taken of half the range: limits 10 and 20 with 20 percent give a band of
    // 1, so values below 11 or above 19 warn.
    const double band = percent / 100.0 * (to - from) * 0.5;
    if (value < from + band || value > to - band)
        m_warnTolerances = true;
}

// Looks only at whether the texts are set, so a formula that cannot be evaluated counts as defined
// here but as missing in checkTolerances.
bool KvCoefficient::hasBothTolerancesDefined() const {
    if (m_tolerances.size() != 2)
        return false;
    for (const CoefficientFieldPtr& tolerance : m_tolerances)
        if (IsUnsetValueText(tolerance->toWideString()))
            return false;
    return true;
}

// Gives 0 for the half the value is not in, 1 on the limit and more beyond it. For limits 10 and
// 20 and a value of 18, the upper half gives 3 / 5 = 0.6 and the lower half 0.
double KvCoefficient::gaugeFraction(bool upperHalf) const {
    if (m_tolerances.size() != 2 || !m_tolerances[0] || !m_tolerances[1])
        return 0.0;
    const std::optional<double> lower = EvaluatedLimit(m_tolerances[0]);
    const std::optional<double> upper = EvaluatedLimit(m_tolerances[1]);
    if (!lower || !upper)
        return 0.0;
    std::array<double, 3> shown{*lower, *upper, m_valueHolder->toDouble()};
    ToDisplayValues(m_valueHolder, shown);
    double lo = shown[0];
    double hi = shown[1];
    double value = shown[2];
    if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(value))
        return 0.0;
    // Compression results are gauged by magnitude.
    if (lo <= 0.0 && hi <= 0.0 && value <= 0.0) {
        lo = -lo;
        hi = -hi;
        value = -value;
    }
    if (lo > hi)
        std::swap(lo, hi);
    // Limits this close would make the divisions below blow up, so the answer is a fixed 2.0 on
    // the side the value has left.
    if (hi - lo < kFlatBand) {
        if (upperHalf)
            return value > lo ? 2.0 : 0.0;
        return value < lo ? 2.0 : kMiddleOfBand;
    }
    const double mid = (hi + lo) * 0.5;
    // Both halves return the same small non-zero figure here, distinct from the 0.0 given for
    // unusable limits.
    if (std::fabs(mid - value) < kFlatBand)
        return kMiddleOfBand;
    if (upperHalf)
        return value < mid ? 0.0 : (value - mid) / (hi - mid);
    return value > mid ? 0.0 : (mid - value) / (mid - lo);
}

double KvCoefficient::upperGaugeFraction() const {
    return gaugeFraction(true);
}

double KvCoefficient::lowerGaugeFraction() const {
    return gaugeFraction(false);
}
