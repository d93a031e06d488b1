#pragma once

class KvCoefficient;

// The validation rules of the step parameters. Each reads the value field once, pulls a value beyond a
// bound back to that bound (written into the field) instead of rejecting it, and answers isValid. A
// parameter without a value field throws BaseException "operator->() NULL PTR". GUI thread only.
namespace KvParameterRules {

// An empty or unset rate becomes 0.001; any set value stays.
bool rate(KvCoefficient& parameter);
// Empty or unset becomes 0.001; a plain number is kept between 0.001 and the stand's MaxVelocity; a
// variable, formula text or formula in extraStr stays.
bool speed(KvCoefficient& parameter);
// A set value, read as a number (a text that does not parse reads 0), between 0.001 and MaxVelocity.
bool secondSpeed(KvCoefficient& parameter);
// A set value between 1 and 99.
bool percent(KvCoefficient& parameter);
// 0 to 30000 seconds; an undefined value leaves isValid as it was.
bool dwell(KvCoefficient& parameter);
// 0 to 172800 seconds; an undefined value or a formula text leaves isValid as it was.
bool duration(KvCoefficient& parameter);
// A whole number 2 to 1000 (an empty text becomes 2); a formula text leaves isValid as it was.
bool count(KvCoefficient& parameter);
// isValid as it stands.
bool unchangedValidity(KvCoefficient& parameter);
// Valid when empty, unset, or a whole number of at least 2; nothing is written.
bool lastBatchStep(KvCoefficient& parameter);
// Always a number 0.00001 to 10000.
bool massScalar(KvCoefficient& parameter);
// The nearest supported sampling rate (see the .cpp); a value below 1 is only rewritten as a number.
bool samplingRate(KvCoefficient& parameter);
// A set value as a whole number 2 to 10000.
bool slopePoints(KvCoefficient& parameter);
// A set value 0.1 to 99.
bool yieldOffset(KvCoefficient& parameter);
// A set value as a whole number of at least 1.
bool peakNumber(KvCoefficient& parameter);

} // namespace KvParameterRules
