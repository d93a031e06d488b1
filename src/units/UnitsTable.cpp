/*
 * Holds the fixed table of units and converts values between a quantity's base unit and the units
 * shown. A conversion first lets the empty key and the rate settings through, then looks the key
 * up and multiplies by one of the row's two factors; an unknown key gives no value. Lookup goes by
 * key alone, so the caller must know which quantity and base its value has: nothing here checks
 * that the unit fits. The table is constant and nothing is cached, so calls may come in any order.
 */
#include "UnitsTable.h"

#include <array>

namespace {

// These texts only label the rows; no lookup or conversion here reads them.
constexpr std::wstring_view kMetric = L"MetricSIUnits";
constexpr std::wstring_view kImperial = L"EnglishImperialUnits";
constexpr std::wstring_view kAny = L"AnySystemOfUnits";

// formatByKind compares the texts of this group and of the load, distance and strain groups with
// literals of its own. Change one here alone and UnitOfGroup no longer accepts the format ids of
// that group, so the unit falls back to the settings.
constexpr std::wstring_view kStress = L"StressGroup";
constexpr std::wstring_view kArea = L"AreaGroup";
constexpr std::wstring_view kLoad = L"LoadGroup";
constexpr std::wstring_view kDistance = L"DistanceGroup";
// Strain is held as a ratio, so 0.05 times 100 shows as 5 percent.
constexpr std::wstring_view kStrain = L"StrainGroup";
// Two quantities share this group: energy, held in mJ, and energy per volume, held in mJ/mm^3. The
// group text does not tell them apart, only the key does: 5000 in the base unit is 5 under
// "WorkJoule" but 5000 under "WorkPerVolumeCmJ".
constexpr std::wstring_view kWork = L"WorkGroup";
// The base is per second, so 2 mm/s times 60 gives 120 mm/min. The display manager holds its
// velocities per minute and converts them as plain distances instead.
constexpr std::wstring_view kSpeed = L"SpeedGroup";
// The base of weights and masses is the newton, so 1 kg is 9.80665. The display manager holds both
// in grams and scales them with its own GramsFactor; grams must not be passed through these rows.
constexpr std::wstring_view kWeight = L"WeightGroup";
constexpr std::wstring_view kLoadPerDistance = L"SlopeGroupLperD";
constexpr std::wstring_view kLoadPerTime = L"SlopeGroupLperT";
constexpr std::wstring_view kDistancePerTime = L"SlopeGroupDperT";
// The rows of this group repeat the keys and factors of the stress group. As the first row with a
// key wins, a lookup of "StressMPa" returns the stress row and UnitGroupOf answers "StressGroup";
// these rows are reached only by walking the table. Keep the factors of both sets equal and the
// stress rows first.
constexpr std::wstring_view kStressPerStrain = L"SlopeGroupStressPerStrain";
// The per-minute factors are the per-second ones times 60: 145.0377377 x 60 = 8702.264262 for PSI.
constexpr std::wstring_view kStressPerTime = L"SlopeGroupStressPerTime";
// Percent and minute combine: a strain rate of 1 per second is 100 x 60 = 6000 percent per minute.
constexpr std::wstring_view kStrainPerTime = L"SlopeGroupStrainPerTime";
constexpr std::wstring_view kLoadPerElongation = L"SlopeGroupLoadPerElongation";
// The factors are those of the weight group; millilitres take those of grams, so 1 ml counts as 1
// g.
constexpr std::wstring_view kMass = L"MassGroup";

// Bases: MPa, mm^2, N, mm, strain ratio, mJ (work per volume: mJ/mm^3 = MPa), mm/s, N (weights and
// masses by the force they exert), N/mm, N/s, MPa/s, strain/s, N per % elongation.
constexpr std::array<UnitsTableRow, 86> kRows{{
    {L"StressPSI", kImperial, L"PoundsF/square inch", L"PSI", L"PSI", kStress, 145.0377377, 0.00689475729},
    {L"StressMPa", kMetric, L"Mega-Pascals", L"mPa", L"mPa", kStress, 1, 1},
    {L"StressGPa", kMetric, L"Giga-Pascals", L"gPa", L"gPa", kStress, 0.001, 1000},
    {L"StressKgSmm", kMetric, L"KilogramsF/square mm", L"kgf/mm\u00B2", L"Kgf/mm\u00B2", kStress,
     0.1019716213, 9.80665003},
    {L"StressKgScm", kMetric, L"KilogramsF/square cm", L"kgf/cm\u00B2", L"Kgf/cm\u00B2", kStress, 10.19716213,
     0.0980665003},
    {L"StressNScm", kMetric, L"Mewtons/square cm", L"N/cm\u00B2", L"N/cm\u00B2", kStress, 100, 0.01},

    {L"AreaMM", kMetric, L"square millimeters", L"mm", L"mm", kArea, 1, 1},
    {L"AreaCM", kMetric, L"square centimeters", L"cm", L"cm", kArea, 0.01, 100},
    {L"AreaInch", kImperial, L"square inches", L"in", L"in", kArea, 0.0015500031, 645.16},

    {L"LoadN", kMetric, L"Newtons Force", L"N", L"N", kLoad, 1, 1},
    {L"LoadKGF", kMetric, L"Kilograms Force", L"kgf", L"kgf", kLoad, 0.1019716213, 9.80665003},
    {L"LoadGF", kMetric, L"Grams Force", L"gf", L"gf", kLoad, 101.971621298, 0.00980665},
    {L"LoadLBF", kImperial, L"Pounds Force", L"lbf", L"lbf", kLoad, 0.224808943, 4.448221615},
    {L"LoadOZF", kImperial, L"Ounces Force", L"ozf", L"ozf", kLoad, 3.59694309, 0.278013851},

    {L"Distmm", kMetric, L"Distance millimeters", L"mm", L"mm", kDistance, 1, 1},
    {L"Distcm", kMetric, L"Distance Centimeters", L"cm", L"cm", kDistance, 0.1, 10},
    {L"Distin", kImperial, L"Distance Inches", L"in", L"in", kDistance, 0.0393700787, 25.4},

    {L"StrainNoUnits", kAny, L"Strain Value", L"d/d", L"d/d", kStrain, 1, 1},
    {L"StrainPercent", kAny, L"Elongation Percent", L"%", L"%", kStrain, 100, 0.01},

    {L"WorkJoule", kMetric, L"Joule (Newton-Meter)", L"J", L"J", kWork, 0.001, 1000},
    {L"WorkKJoule", kMetric, L"Work Kilo Joule", L"KJ", L"KJ", kWork, 0.000001, 1000000},
    {L"WorkMilliJoule", kMetric, L"Milli Joule (Newton-mm)", L"N-mm", L"N-mm", kWork, 1, 1},
    {L"WorkInchLb", kImperial, L"Work Inch-PoundF", L"in-lbf", L"in-lbf", kWork, 0.0088507461, 112.984825},

    {L"SpeedInPerMin", kImperial, L"Speed inches/minute", L"in/min", L"in/min", kSpeed, 2.3622047244,
     0.42333333},
    {L"SpeedmmPerMin", kMetric, L"Speed mm/minute", L"mm/min", L"mm/min", kSpeed, 60, 0.0166666667},
    {L"SpeedcmPerMin", kMetric, L"Speed cm/minute", L"cm/min", L"cm/min", kSpeed, 6, 0.166666667},

    {L"WeightLB", kImperial, L"Weight Pounds", L"lbs", L"lbs", kWeight, 0.224808943, 4.448221615},
    {L"WeightOZ", kImperial, L"Weight Ounces", L"ozs", L"ozs", kWeight, 3.59694309, 0.278013851},
    {L"WeightKG", kMetric, L"Weight Kilograms", L"kg", L"kg", kWeight, 0.1019716213, 9.80665},
    {L"WeightG", kMetric, L"Weight Grams", L"g", L"g", kWeight, 101.971621298, 0.00980665},

    {L"SlopeNPermm", kMetric, L"Newtons per Millimeter", L"N/mm", L"N/mm", kLoadPerDistance, 1, 1},
    {L"SlopekgfPermm", kMetric, L"Kilograms per millimeter", L"Kgf/mm", L"Kgf/mm", kLoadPerDistance,
     0.1019716213, 9.80665003},
    {L"SlopeNPercm", kMetric, L"Newtons per Centimeter", L"N/cm", L"N/cm", kLoadPerDistance, 10, 0.1},
    {L"SlopekgfPercm", kMetric, L"Kilograms per Centimeter", L"Kgf/cm", L"Kgf/cm", kLoadPerDistance,
     1.019716213, 0.980665003},
    {L"SlopelbfPerin", kImperial, L"Pounds Force per inch", L"lbf/in", L"lbf/in", kLoadPerDistance,
     5.7101471522, 0.1751268353},

    {L"SlopeNPersec", kMetric, L"Newtons per second", L"N/sec", L"N/sec", kLoadPerTime, 1, 1},
    {L"SlopekgfPersec", kMetric, L"Kilograms per second", L"Kgf/sec", L"Kgf/sec", kLoadPerTime, 0.1019716213,
     9.80665003},
    {L"SlopelbfPersec", kImperial, L"Pounds per second", L"lbf/sec", L"lbf/sec", kLoadPerTime, 0.224808943,
     4.448221615},
    {L"SlopeNPermin", kMetric, L"Newtons per minute", L"N/min", L"N/min", kLoadPerTime, 60, 0.0166666666},
    {L"SlopekgfPermin", kMetric, L"Kilograms per minute", L"Kgf/min", L"Kgf/min", kLoadPerTime, 6.118297278,
     0.163444167},
    {L"SlopelbfPermin", kImperial, L"Pounds per minute", L"lbf/min", L"lbf/min", kLoadPerTime, 13.48853658,
     0.074137026954},

    {L"SlopemmPersec", kMetric, L"Millimeters per second", L"mm/sec", L"mm/sec", kDistancePerTime, 1, 1},
    {L"SlopecmPersec", kMetric, L"Centimeters per second", L"cm/sec", L"cm/sec", kDistancePerTime, 0.1, 10},
    {L"SlopeinchPersec", kImperial, L"Inches per second", L"in/sec", L"in/sec", kDistancePerTime,
     0.03937007874, 25.4},
    {L"SlopemmPermin", kMetric, L"Millimeters per minute", L"mm/min", L"mm/min", kDistancePerTime, 60,
     0.0166666667},
    {L"SlopecmPermin", kMetric, L"Centimeters per minute", L"cm/min", L"cm/min", kDistancePerTime, 6,
     0.166666667},
    {L"SlopeinchPermin", kImperial, L"Inches per minute", L"in/min", L"in/min", kDistancePerTime, 2.36220472,
     0.423333333},

    {L"StressPSI", kImperial, L"PoundsF/square inch", L"PSI", L"PSI", kStressPerStrain, 145.0377377,
     0.00689475729},
    {L"StressMPa", kMetric, L"Mega-Pascals", L"mPa", L"mPa", kStressPerStrain, 1, 1},
    {L"StressGPa", kMetric, L"Giga-Pascals", L"gPa", L"gPa", kStressPerStrain, 0.001, 1000},
    {L"StressKgSmm", kMetric, L"KilogramsF/square mm", L"kgf/mm\u00B2", L"Kgf/mm\u00B2", kStressPerStrain,
     0.1019716213, 9.80665003},
    {L"StressKgScm", kMetric, L"KilogramsF/square cm", L"kgf/cm\u00B2", L"Kgf/cm\u00B2", kStressPerStrain,
     10.19716213, 0.0980665003},
    {L"StressNScm", kMetric, L"Mewtons/square cm", L"N/cm\u00B2", L"N/cm\u00B2", kStressPerStrain, 100, 0.01},

    {L"StressPSIPerSec", kImperial, L"PSI/Second", L"PSI/s", L"PSI/s", kStressPerTime, 145.0377377,
     0.00689475729},
    {L"StressMPaPerSec", kMetric, L"Mega-Pascals/Second", L"mPa/s", L"mPa/s", kStressPerTime, 1, 1},
    {L"StressGPaPerSec", kMetric, L"Giga-Pascals/Second", L"gPa/s", L"gPa/s", kStressPerTime, 0.001, 1000},
    {L"StressKgSmmPerSec", kMetric, L"KilogramsF/square mm/sec", L"kgf/mm\u00B2/s", L"Kgf/mm\u00B2/s",
     kStressPerTime, 0.1019716213, 9.80665003},
    {L"StressKgScmPerSec", kMetric, L"KilogramsF/square cm/sec", L"kgf/cm\u00B2/s", L"Kgf/cm\u00B2/s",
     kStressPerTime, 10.19716213, 0.0980665003},
    {L"StressNScmPerSec", kMetric, L"Mewtons/square cm/sec", L"N/cm\u00B2/s", L"N/cm\u00B2/s", kStressPerTime,
     100, 0.01},
    {L"StressPSIPerMin", kImperial, L"PSI/Minute", L"PSI/m", L"PSI/m", kStressPerTime, 8702.264262,
     0.000114912622},
    {L"StressMPaPerMin", kMetric, L"Mega-Pascals/Minute", L"mPa/m", L"mPa/m", kStressPerTime, 60,
     0.0166666667},
    {L"StressGPaPerMin", kMetric, L"Giga-Pascals/Minute", L"gPa/m", L"gPa/m", kStressPerTime, 0.06,
     16.6666667},
    {L"StressKgSmmPerMin", kMetric, L"KilogramsF/square mm/min", L"kgf/mm\u00B2/m", L"Kgf/mm\u00B2/m",
     kStressPerTime, 6.118297278, 0.163444167},
    {L"StressKgScmPerMin", kMetric, L"KilogramsF/square cm/min", L"kgf/cm\u00B2/m", L"Kgf/cm\u00B2/m",
     kStressPerTime, 611.8297278, 0.00163444167},
    {L"StressNScmPerMin", kMetric, L"Mewtons/square cm/min", L"N/cm\u00B2/m", L"N/cm\u00B2/m", kStressPerTime,
     6000, 0.000166666667},

    {L"PctElongPerSec", kAny, L"Percent Elongation per Second", L"E%/s", L"E%/s", kStrainPerTime, 100, 0.01},
    {L"StrainPerSec", kAny, L"Strain Change per Second", L"d/d/s", L"d/d/s", kStrainPerTime, 1, 1},
    {L"PctElongPerMin", kAny, L"Percent Elongation per Minute", L"E%/m", L"E%/m", kStrainPerTime, 6000,
     0.000166666667},
    {L"StrainPerMin", kAny, L"Strain Change per Minute", L"d/d/m", L"d/d/m", kStrainPerTime, 60,
     0.0166666667},

    {L"LoadNPerE", kMetric, L"Newtons / %Elongation", L"N/%E", L"N/%E", kLoadPerElongation, 1, 1},
    {L"LoadKGFPerE", kMetric, L"Kilograms / %Elongation", L"kgf/%E", L"kgf/%E", kLoadPerElongation,
     0.101971621, 9.80665003},
    {L"LoadGFPerE", kMetric, L"Grams / %Elongation", L"gf/%E", L"gf/%E", kLoadPerElongation, 101.9716213,
     0.00980665},
    {L"LoadLBFPerE", kImperial, L"Pounds / %Elongation", L"lbf/%E", L"lbf/%E", kLoadPerElongation,
     0.224808943, 4.448221615},
    {L"LoadOZFPerE", kImperial, L"Ounces / %Elongation", L"ozf/%E", L"ozf/%E", kLoadPerElongation, 3.59694309,
     0.278013851},

    // Work per volume is a pressure: 1 mJ/mm^3 = 1 J/cm^3 = 1 MPa = 145.0377 in-lbf/in^3.
    {L"WorkPerVolumeInLbf", kImperial, L"Inch-Pounds per in^3", L"in-lbf/in^3", L"in-lbf/in^3", kWork,
     145.0377377, 0.00689475729},
    {L"WorkPerVolumeMmMilliJ", kMetric, L"Milli Joule per mm^3", L"mJ/mm^3", L"mJ/mm^3", kWork, 1, 1},
    {L"WorkPerVolumeMmJ", kMetric, L"Joule per mm^3", L"J/mm^3", L"J/mm^3", kWork, 0.001, 1000},
    {L"WorkPerVolumeMmkiloJ", kMetric, L"Kilo Joule per mm^3", L"kJ/mm^3", L"kJ/mm^3", kWork, 0.000001,
     1000000},
    {L"WorkPerVolumeCmMilliJ", kMetric, L"Milli Joule per cm^3", L"mJ/cm^3", L"mJ/cm^3", kWork, 1000, 0.001},
    {L"WorkPerVolumeCmJ", kMetric, L"Joule per cm^3", L"J/cm^3", L"J/cm^3", kWork, 1, 1},
    {L"WorkPerVolumeCmKiloJ", kMetric, L"Kilo Joule per cm^3", L"kJ/cm^3", L"kJ/cm^3", kWork, 0.001, 1000},

    {L"MassLB", kImperial, L"Mass Pounds", L"lbs", L"lbs", kMass, 0.224808943, 4.448221615},
    {L"MassOZ", kImperial, L"Mass Ounces", L"ozs", L"ozs", kMass, 3.59694309, 0.278013851},
    {L"MassKG", kMetric, L"Mass Kilograms", L"kg", L"kg", kMass, 0.1019716213, 9.80665},
    {L"MassG", kMetric, L"Mass Grams", L"g", L"g", kMass, 101.971621298, 0.00980665},
    {L"MassML", kMetric, L"Millileters", L"ml", L"ml", kMass, 101.971621298, 0.00980665},
}};

// The rate settings are not units; values pass them unchanged.
bool PassesUnchanged(std::wstring_view unitKey) {
    // Tested before the table lookup, because none of these keys has a row and the lookup would
    // report them as unknown. The match is exact, so a key in another case goes on to the table.
    return unitKey.empty() || unitKey == L"RateSeconds" || unitKey == L"RateMinutes";
}

} // namespace

std::span<const UnitsTableRow> UnitsTableRows() {
    return kRows;
}

const UnitsTableRow* FindUnitsTableRow(std::wstring_view unitKey) {
    // A scan in table order, which makes the order part of the result for keys that occur twice.
    // The array's size is written out as 86: raising it without adding a row leaves a row with an
    // empty key, which a search for the empty text would find.
    for (const UnitsTableRow& row : kRows) {
        if (row.key == unitKey)
            return &row;
    }
    return nullptr;
}

// A plain multiplication: 2 N in "LoadLBF" is 2 x 0.224808943 = 0.449617886.
// PreparedQuantityFormat relies on this by converting 1.0 once and using the result as the factor
// for its values, so a unit that needs an offset, such as a temperature, does not fit the table.
// The unset mark is not recognised here and would be scaled like a number; test for it first.
std::optional<double> ConvertFromBaseUnit(double value, std::wstring_view unitKey) {
    if (PassesUnchanged(unitKey))
        return value;
    const UnitsTableRow* const row = FindUnitsTableRow(unitKey);
    if (!row)
        return std::nullopt;
    return value * row->fromBase;
}

std::optional<double> ConvertToBaseUnit(double value, std::wstring_view unitKey) {
    if (PassesUnchanged(unitKey))
        return value;
    const UnitsTableRow* const row = FindUnitsTableRow(unitKey);
    if (!row)
        return std::nullopt;
    return value * row->toBase;
}

std::wstring UnitGroupOf(std::wstring_view unitKey) {
    // Looks in the table directly, without the pass-through test, so the rate settings give the
    // empty text just as an unknown key does.
    const UnitsTableRow* const row = FindUnitsTableRow(unitKey);
    return row ? std::wstring(row->group) : std::wstring();
}
