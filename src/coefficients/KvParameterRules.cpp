/*
 * Brings parameter values into range when an identity row names one of these functions as its
 * rule, with ValidateParameter as the caller. Input outside the bounds is usually rewritten to the
 * nearest bound instead of being refused, while lastBatchStep only judges it. Clamp does the
 * shared writing, ClampWhenSet lets empty or unset text through, and MarkValid sets the flag at
 * the end. Early returns for undefined or formula input leave that flag as it was.
 */
#include "KvParameterRules.h"

#include "FormulaText.h"
#include "KvCoefficient.h"
#include "MotionManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

// Serves both as the lower bound for speeds and as the value written where rate and speed find
// none.
constexpr double kSlowestSpeed = 0.001;

// Samples per second that the controller supports, ascending.
constexpr std::array<double, 17> kSamplingRates{1,  2,   4,   5,   8,   10,  20,   25,  40,
                                                50, 100, 125, 200, 250, 500, 1000, 2000};

// Neither empty nor exactly the unset mark.
bool IsSet(const std::wstring& text) {
    return !text.empty() && text != kUnsetValueText;
}

// Both bounds compare with the value as first read, as the rules are stated: a lower bound written does
// not hide an upper one. Whole numbers are written as "%d", others as "%14.12lf".
void Clamp(CoefficientField& field, double value, double lower, std::optional<double> upper, bool whole) {
    // The cast drops decimals, so rules that ask for whole numbers must pass whole bounds.
    const auto write = [&field, whole](double bound) {
        if (whole)
            field.fromInt(static_cast<std::int32_t>(bound));
        else
            field.setDouble(bound);
    };
    if (value < lower)
        write(lower);
    // Without an upper bound the value is open upwards, as peakNumber uses it.
    if (upper && value > *upper)
        write(*upper);
}

bool MarkValid(KvCoefficient& parameter) {
    parameter.setIsValid(true);
    return true;
}

// An empty or unset value stays; a set one is read as a number and clamped.
bool ClampWhenSet(KvCoefficient& parameter, double lower, std::optional<double> upper, bool whole) {
    const CoefficientFieldPtr field = parameter.valueHolder();
    if (IsSet(field->toWideString()))
        Clamp(*field, field->toDouble(), lower, upper, whole);
    return MarkValid(parameter);
}

// Asked for at each validation, so the bound follows the motion manager's current answer.
double MaxVelocity() {
    return MotionManager::instance().maxVelocity();
}

} // namespace

namespace KvParameterRules {

// Only fills a gap: a value that is already set is not compared with any bound.
bool rate(KvCoefficient& parameter) {
    const CoefficientFieldPtr field = parameter.valueHolder();
    if (!IsSet(field->toWideString()))
        field->setDouble(kSlowestSpeed);
    return MarkValid(parameter);
}

// Number, formula and missing value part ways here. A formula, recognised by its text or a filled
// extraStr, must skip Clamp, which could overwrite it with a bound.
bool speed(KvCoefficient& parameter) {
    const CoefficientFieldPtr field = parameter.valueHolder();
    const std::wstring text = field->toWideString();
    if (!IsSet(text))
        field->setDouble(kSlowestSpeed);
    else if (field->extraStr().empty() && !IsFormulaText(text))
        Clamp(*field, field->toDouble(), kSlowestSpeed, MaxVelocity(), false);
    return MarkValid(parameter);
}

// Unlike speed, this leaves an empty or unset value as it is and still marks it valid.
bool secondSpeed(KvCoefficient& parameter) {
    const CoefficientFieldPtr field = parameter.valueHolder();
    if (IsSet(field->toWideString()))
        Clamp(*field, field->toDouble(), kSlowestSpeed, MaxVelocity(), false);
    return MarkValid(parameter);
}

// A set 0.5 becomes 1 and 150 becomes 99.
bool percent(KvCoefficient& parameter) {
    return ClampWhenSet(parameter, 1.0, 99.0, false);
}

bool dwell(KvCoefficient& parameter) {
    // An undefined parameter passes with its field and validity flag untouched.
    if (parameter.isUndefined())
        return true;
    const CoefficientFieldPtr field = parameter.valueHolder();
    // For example, -5 becomes 0 and 45000 becomes 30000.
    Clamp(*field, field->toDouble(), 0.0, 30000.0, false);
    return MarkValid(parameter);
}

bool duration(KvCoefficient& parameter) {
    if (parameter.isUndefined())
        return true;
    const CoefficientFieldPtr field = parameter.valueHolder();
    if (IsFormulaText(field->toWideString()))
        return true;
    Clamp(*field, field->toDouble(), 0.0, 172800.0, false);
    return MarkValid(parameter);
}

// Numbers end up within 2 to 1000, so 1 becomes 2. Formula text passes without a change to the
// validity flag.
bool count(KvCoefficient& parameter) {
    const CoefficientFieldPtr field = parameter.valueHolder();
    if (IsFormulaText(field->toWideString()))
        return true;
    Clamp(*field, field->toInt(), 2.0, 1000.0, true);
    return MarkValid(parameter);
}

// Reports the flag set earlier and does not look at the value.
bool unchangedValidity(KvCoefficient& parameter) {
    return parameter.isValid();
}

// The flag starts out false and turns true for a missing value or a number from 2 up: "1" is
// invalid, "2" valid. The text is not corrected.
bool lastBatchStep(KvCoefficient& parameter) {
    parameter.setIsValid(false);
    const CoefficientFieldPtr field = parameter.valueHolder();
    const std::wstring text = field->toWideString();
    // This test is wider than IsSet, since text that merely begins with the unset mark also counts
    // as unset.
    const bool unset = text.empty() || text.starts_with(kUnsetValueText);
    if (unset || field->toInt() >= 2)
        parameter.setIsValid(true);
    return parameter.isValid();
}

bool massScalar(KvCoefficient& parameter) {
    parameter.setIsValid(true);
    const CoefficientFieldPtr field = parameter.valueHolder();
    const double scalar = field->toDouble();
    // The lower bound is above zero, so neither zero nor a negative factor remains: -3 becomes
    // 0.00001.
    if (scalar < 0.00001)
        field->setDouble(0.00001);
    else if (scalar > 10000.0)
        field->setDouble(10000.0);
    return true;
}

// A rate between two supported ones becomes the lower when it is at most the whole part of their
// midpoint, else the upper: 3 becomes 2, 3.5 becomes 4, 4.5 becomes 5.
bool samplingRate(KvCoefficient& parameter) {
    parameter.setIsValid(true);
    const CoefficientFieldPtr field = parameter.valueHolder();
    const double rate = field->toDouble();
    // Rates below 1 have no lower neighbour in the table and keep their number, so 0.5 stays 0.5.
    if (rate < 1.0) {
        field->setDouble(rate);
        return true;
    }
    // Finds the first supported rate not below the wanted one, which works only while the table is
    // ascending.
    const auto upper = std::find_if(kSamplingRates.begin(), kSamplingRates.end(),
                                    [rate](double entry) { return entry >= rate; });
    // Anything above the last entry falls back to it: 5000 becomes 2000.
    if (upper == kSamplingRates.end()) {
        field->setDouble(kSamplingRates.back());
        return true;
    }
    // Only a rate of exactly 1 gets here, and it must leave before upper - 1 steps in front of the
    // table.
    if (upper == kSamplingRates.begin()) {
        field->setDouble(*upper);
        return true;
    }
    const double lower = *(upper - 1);
    // For 30 the neighbours are 25 and 40, and 32.5 is cut to 32, so 30 becomes 25 while 33
    // becomes 40. A supported rate keeps its value because it lies above the midpoint.
    const double midpoint = std::trunc((lower + *upper) * 0.5);
    field->setDouble(rate <= midpoint ? lower : *upper);
    return true;
}

// The bounds are written as whole numbers, and unset text is left for the user of the value to
// handle.
bool slopePoints(KvCoefficient& parameter) {
    return ClampWhenSet(parameter, 2.0, 10000.0, true);
}

// A set 0.05 becomes 0.1 and 100 becomes 99.
bool yieldOffset(KvCoefficient& parameter) {
    return ClampWhenSet(parameter, 0.1, 99.0, false);
}

// Numbering starts at 1, so 0 becomes 1, while large numbers pass unchanged.
bool peakNumber(KvCoefficient& parameter) {
    return ClampWhenSet(parameter, 1.0, std::nullopt, true);
}

} // namespace KvParameterRules
