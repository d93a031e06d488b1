/*
 * These tests check how numbers, angles, times, dates and load cell capacities are turned into
 * display text under different notation settings. Most of them are table rows that pair settings
 * and a stored formatter call with the exact text expected; one parameterized test applies the
 * settings and runs the call. The remaining tests cover what a table does not: choosing a
 * formatter by kind number, formulas passed as text, unknown units, a missing setting, and
 * prepared formats that must agree with the direct calls. The value 1e12 stands for "unset"
 * throughout and shows as empty text nearly everywhere.
 */
#include "DisplayFormatTestSupport.h"

#include "BaseException.h"
#include "LoadCellCatalogSource.h"
#include "LoadCellTableTexts.h"
#include "StoredDateParser.h"
#include "ZendiTextConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

namespace {

using Formatter = std::function<std::wstring(const ZendalDisplayFormatManager&)>;

// One table row. The settings are those the case changes, an empty list leaving the fixture's
// notation as it is, and format is the call to make once they are applied.
struct FormatCase {
    const char* name;
    DisplaySettings settings;
    Formatter format;
    const wchar_t* text;
};

// GoogleTest finds this by argument lookup and prints the case's name in messages instead of the
// raw bytes of the struct.
void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.name;
}

Formatter Distance(double value, const wchar_t* unit = L"", int decimals = -1, bool engineering = true) {
    return [=](const ZendalDisplayFormatManager& f) {
        return f.formatDistance(value, unit, decimals, engineering);
    };
}
// As Distance, for loads, which are stored in newtons: 100.0 shows as 22.48 in pounds-force. The
// last argument allows engineering notation but does not ask for it; with it false, 12345.0 stays
// 12345.00 under that setting.
Formatter Load(double value, const wchar_t* unit = L"", int decimals = -1, bool engineering = true) {
    return
        [=](const ZendalDisplayFormatManager& f) { return f.formatLoad(value, unit, decimals, engineering); };
}
// Thickness follows the distance unit but shows six decimals in the table: 0.0254 mm gives
// 0.001000 in inches.
Formatter Thickness(double value) {
    return [=](const ZendalDisplayFormatManager& f) { return f.formatThickness(value, L"", -1, false); };
}
// Stress has no switch for engineering notation; under that setting 2.0e6 shows as 2.000e6.
Formatter Stress(double value, const wchar_t* unit = L"", int decimals = -1) {
    return [=](const ZendalDisplayFormatManager& f) { return f.formatStress(value, unit, decimals); };
}
// Strain is stored as a ratio: 0.0123 shows as 1.230 in percent and as 0.012 without units.
Formatter Strain(double value, const wchar_t* unit = L"", int decimals = -1) {
    return [=](const ZendalDisplayFormatManager& f) { return f.formatStrain(value, unit, decimals); };
}
// Wraps the formatters that take just a value. Their stored units differ: formatRate takes a value
// per minute, so 60.0 shows as 1.000 per second, while formatDistancePerTime takes one per second,
// so 1.0 shows as 60.000 per minute. formatWhole is the exception for the unset value and prints
// 1e12 as digits.
Formatter Of(std::wstring (ZendalDisplayFormatManager::*formatter)(double) const, double value) {
    return [=](const ZendalDisplayFormatManager& f) { return (f.*formatter)(value); };
}
// Takes radians. The dotted style writes 45.00.00 where the other uses the degree, minute and
// second marks.
Formatter Angle(double radians, bool dotted = false) {
    return [=](const ZendalDisplayFormatManager& f) { return f.formatAngle(radians, dotted); };
}

using M = ZendalDisplayFormatManager;

// Exponents step by three, and the form is used from the upper threshold of 1000 on and from the
// lower of 0.001 down, both included: 1000.0 gives 1.000e3 and 0.001 gives 1000.000e-6. The
// thresholds are held against the shown value, so 5000 N in kilograms-force stays plain as 509.86.
// These shared settings are defined before the tables, as objects of one source file are
// initialized in order and the tables copy them.
const DisplaySettings kEngineering = {{L"Notation", L"NotationEngineering"}};
const DisplaySettings kComma = {{L"CommaRadix", L"Yes"}};

// Quantities in every unit of their setting, resolutions, decimals, engineering notation and radix.
const FormatCase kQuantityCases[] = {
    {"InchesAtThreeDecimals",
     {{L"DistanceFlag", L"Distin"}, {L"FormatDistance", L"0.001"}},
     Distance(25.4, L"", -1, false),
     L"1.000"},
    {"UnsetDistanceIsEmpty", {{L"DistanceFlag", L"Distin"}}, Distance(1e12), L""},
    {"Centimetres", {{L"DistanceFlag", L"Distcm"}}, Distance(12.345), L"1.235"},
    {"ExplicitUnitBeatsSetting", {{L"DistanceFlag", L"Distin"}}, Distance(10.0, L"Distmm"), L"10.000"},
    {"DecimalsArgumentOverridesResolution",
     {{L"FormatDistance", L"0.1"}},
     Distance(1.23456, L"", 4),
     L"1.2346"},
    {"ZeroDecimalsLeaveALeadingBlank", {}, Distance(5.0, L"", 0), L" 5"},
    {"NegativeZeroLosesItsMinus", {}, Distance(-0.0001, L"", -1, false), L"0.000"},
    {"NegativeValueKeepsItsMinus", {}, Distance(-1.5), L"-1.500"},
    {"CommaRadix", {{L"CommaRadix", L"Yes"}, {L"FormatDistance", L"0.01"}}, Distance(1.5), L"1,50"},
    {"CommaRadixUnsetIsEmpty", kComma, Distance(1e12), L""},
    {"ResolutionWithCommaCountsAsPoint", {{L"FormatDistance", L"0,01"}}, Distance(1.005), L"1.01"},
    {"ResolutionFive", {{L"FormatDistance", L"0.5"}}, Distance(1.3), L"1.5"},
    {"LoadNewtons", {}, Load(12.345), L"12.35"},
    {"LoadPoundsForce", {{L"LoadFlag", L"LoadLBF"}}, Load(100.0), L"22.48"},
    {"LoadKilogramsForce", {{L"LoadFlag", L"LoadKGF"}}, Load(9.80665), L"1.00"},
    {"LoadGramsForce", {{L"LoadFlag", L"LoadGF"}}, Load(1.0), L"101.97"},
    {"LoadOuncesForce", {{L"LoadFlag", L"LoadOZF"}}, Load(1.0), L"3.60"},
    {"LoadExplicitUnit", {}, Load(4.4482216152605, L"LoadLBF"), L"1.00"},
    {"EngineeringAboveUpperThreshold", kEngineering, Load(12345.0), L"12.345e3"},
    {"EngineeringInsideRangeIsPlain", kEngineering, Load(500.0), L"500.00"},
    {"EngineeringZeroIsInsideLowerThreshold", kEngineering, Load(0.0), L"0.000"},
    {"EngineeringAtUpperThresholdItself", kEngineering, Load(1000.0), L"1.000e3"},
    {"EngineeringAtLowerThresholdItself", kEngineering, Load(0.001), L"1000.000e-6"},
    {"EngineeringNotAllowed", kEngineering, Load(12345.0, L"", -1, false), L"12345.00"},
    {"EngineeringWithComma",
     {{L"Notation", L"NotationEngineering"}, {L"CommaRadix", L"Yes"}},
     Load(-0.0004),
     L"-400,000e-6"},
    {"EngineeringThresholdsApplyToShownValue",
     {{L"Notation", L"NotationEngineering"}, {L"LoadFlag", L"LoadKGF"}},
     Load(5000.0),
     L"509.86"},
    {"EngineeringOwnThresholds",
     {{L"Notation", L"NotationEngineering"}, {L"MaxEngineeringThreshold", L"100"}},
     Load(500.0),
     L"500.000"},
    {"EngineeringUnsetIsEmpty", kEngineering, Load(1e12), L""},
    {"ThicknessSixDecimals", {}, Thickness(0.5), L"0.500000"},
    {"ThicknessInInches", {{L"DistanceFlag", L"Distin"}}, Thickness(0.0254), L"0.001000"},
    {"StressMegapascal", {}, Stress(1.23456), L"1.23"},
    {"StressPsi", {{L"StressFlag", L"StressPSI"}}, Stress(1.0), L"145.04"},
    {"StressGigapascal",
     {{L"StressFlag", L"StressGPa"}, {L"FormatStress", L"0.0001"}},
     Stress(2500.0),
     L"2.5000"},
    {"StressKgfPerSquareMm", {{L"StressFlag", L"StressKgSmm"}}, Stress(9.80665), L"1.00"},
    {"StressEngineeringAlwaysPossible", kEngineering, Stress(2.0e6), L"2.000e6"},
    {"StrainPercent", {}, Strain(0.0123), L"1.230"},
    {"StrainRatio", {{L"StrainFlag", L"StrainNoUnits"}}, Strain(0.0123), L"0.012"},
    {"StrainExplicitDecimals", {}, Strain(0.0123, L"StrainNoUnits", 4), L"0.0123"},
    {"WorkJoules", {}, Of(&M::formatWork, 1500.0), L"1.50"},
    {"WorkInchPounds", {{L"WorkFlag", L"WorkInchLb"}}, Of(&M::formatWork, 112.984829), L"1.00"},
    {"WorkMillijoules", {{L"WorkFlag", L"WorkMilliJoule"}}, Of(&M::formatWork, 2.0), L"2.00"},
    {"WorkPerVolumeMillijoulePerCm3",
     {{L"WorkFlag", L"WorkPerVolumeCmMilliJ"}},
     Of(&M::formatWork, 1.0),
     L"1000.00"},
    {"WorkPerVolumeInchPoundsPerIn3",
     {{L"WorkFlag", L"WorkPerVolumeInLbf"}},
     Of(&M::formatWork, 1.0),
     L"145.04"},
    {"WorkPerVolumeJoulePerCm3", {{L"WorkFlag", L"WorkPerVolumeCmJ"}}, Of(&M::formatWork, 2.5), L"2.50"},
    {"WorkUnsetIsEmpty", {}, Of(&M::formatWork, 1e12), L""},
};

// Rates, per-distance values and the fixed-factor quantities.
const FormatCase kDerivedCases[] = {
    {"VelocityPerSecond", {{L"RateFlag", L"RateSeconds"}}, Of(&M::formatRate, 60.0), L"1.000"},
    {"VelocityPerMinute", {{L"RateFlag", L"RateMinutes"}}, Of(&M::formatRate, 60.0), L"60.000"},
    {"VelocityUnsetIsEmpty", {{L"RateFlag", L"RateSeconds"}}, Of(&M::formatRate, 1e12), L""},
    {"DistancePerTimePerMinute", {}, Of(&M::formatDistancePerTime, 1.0), L"60.000"},
    {"DistancePerTimePerSecond",
     {{L"RateFlag", L"RateSeconds"}},
     Of(&M::formatDistancePerTime, 1.0),
     L"1.000"},
    {"DistancePerTimeUnsetIsEmpty", {}, Of(&M::formatDistancePerTime, 1e12), L""},
    {"HighResDistance", {}, Of(&M::formatHighResDistance, 0.1234), L"0.123"},
    {"LoadPerInch", {{L"DistanceFlag", L"Distin"}}, Of(&M::formatLoadPerDistance, 1.0), L"25.40"},
    {"LoadPerCentimetre", {{L"DistanceFlag", L"Distcm"}}, Of(&M::formatLoadPerDistance, 1.0), L"10.00"},
    {"LoadPerMillimetre", {}, Of(&M::formatLoadPerDistance, 1.0), L"1.00"},
    {"LoadPerDistanceUnsetIsEmpty", {{L"DistanceFlag", L"Distin"}}, Of(&M::formatLoadPerDistance, 1e12), L""},
    {"LoadPerMinute", {}, Of(&M::formatLoadPerTime, 0.5), L"30.00"},
    {"LoadPerSecond", {{L"RateFlag", L"RateSeconds"}}, Of(&M::formatLoadPerTime, 0.5), L"0.50"},
    {"StressPerStrain", {{L"StressFlag", L"StressGPa"}}, Of(&M::formatStressPerStrain, 200000.0), L"200.00"},
    {"StressPerMinute", {}, Of(&M::formatStressPerTime, 0.5), L"30.00"},
    {"StrainPerMinuteInPercent", {}, Of(&M::formatStrainPerTime, 0.001), L"6.000"},
    {"StrainPerSecondRatio",
     {{L"RateFlag", L"RateSeconds"}, {L"StrainFlag", L"StrainNoUnits"}},
     Of(&M::formatStrainPerTime, 0.001),
     L"0.001"},
    {"MassPerInch", {{L"DistanceFlag", L"Distin"}}, Of(&M::formatMassPerDistance, 1.0), L"25.40"},
    {"MassPerMinute", {}, Of(&M::formatMassPerTime, 0.5), L"30.00"},
    {"MassGrams", {}, Of(&M::formatMass, 12.345), L"12.35"},
    {"MassKilogramsFromGrams", {{L"MassFlag", L"MassKG"}}, Of(&M::formatMass, 1500.0), L"1.50"},
    {"MassKilogramsOfHalfAGram",
     {{L"MassFlag", L"MassKG"}, {L"FormatMass", L"0.0001"}},
     Of(&M::formatMass, 0.5),
     L"0.0005"},
    {"MassOunces", {{L"MassFlag", L"MassOZ"}}, Of(&M::formatMass, 100.0), L"3.53"},
    {"MassPounds",
     {{L"MassFlag", L"MassLB"}, {L"FormatMass", L"0.00001"}},
     Of(&M::formatMass, 1000.0),
     L"2.20462"},
    {"MassMillilitresAsGrams", {{L"MassFlag", L"MassML"}}, Of(&M::formatMass, 2.0), L"2.00"},
    {"MassUnsetIsEmpty", {}, Of(&M::formatMass, 1e12), L""},
    {"WeightKilograms", {}, Of(&M::formatWeight, 1500.0), L"1.500"},
    {"WeightGrams", {{L"WeightFlag", L"WeightG"}}, Of(&M::formatWeight, 2.5), L"2.500"},
    {"WeightOunces", {{L"WeightFlag", L"WeightOZ"}}, Of(&M::formatWeight, 100.0), L"3.527"},
    {"WeightPounds", {{L"WeightFlag", L"WeightLB"}}, Of(&M::formatWeight, 1000.0), L"2.205"},
    {"AreaSquareMillimetres", {}, Of(&M::formatArea, 100.0), L"100.00"},
    {"AreaSquareCentimetres", {{L"DistanceFlag", L"Distcm"}}, Of(&M::formatArea, 100.0), L"1.00"},
    {"AreaSquareInches", {{L"DistanceFlag", L"Distin"}}, Of(&M::formatArea, 645.16), L"1.00"},
    {"AreaWithComma", kComma, Of(&M::formatArea, 1.5), L"1,50"},
    {"Scalar", {}, Of(&M::formatScalar, 1.23456), L"1.235"},
    {"ScalarNegativeZero", {}, Of(&M::formatScalar, -0.0001), L"0.000"},
    {"Percent", {}, Of(&M::formatPercent, 12.34), L"12.3"},
    {"PercentWide", {}, Of(&M::formatPercentWide, 12.34), L"      12.3"},
    {"PercentUnsetIsEmpty", {}, Of(&M::formatPercentWide, 1e12), L""},
    {"Seconds", {}, Of(&M::formatSeconds, 5.5), L"5.500"},
    {"SecondsWithComma", kComma, Of(&M::formatSeconds, 5.5), L"5,500"},
    {"WholeOfUnset", {}, Of(&M::formatWhole, 1e12), L"1000000000000"},
    {"WholeRoundsHalfToEven", {}, Of(&M::formatWhole, 2.5), L"2"},
    {"WholeNegativeZeroLosesItsMinus", {}, Of(&M::formatWhole, -0.4), L"0"},
};

// Times of day in hours, minutes and seconds.
const DisplaySettings kHundredths = {{L"FormatTime", L"0.01"}};
// From one hour on the fraction is dropped: 3725.4 s is 1 h, 2 min and 5.4 s and shows as 1:02:05.
// Below that the seconds follow the resolution, and rounding comes before splitting: 61.6 at whole
// seconds becomes 62 and shows as 1:02. Parts after the first are padded to two digits. The comma
// setting has no effect on times.
const FormatCase kTimeCases[] = {
    {"HoursShowWholeSeconds", kHundredths, Of(&M::formatTime, 3725.4), L"1:02:05"},
    {"MinutesShowPaddedSeconds", kHundredths, Of(&M::formatTime, 125.25), L"2:05.25"},
    {"SecondsAlone", kHundredths, Of(&M::formatTime, 5.5), L"5.50"},
    {"SecondsRoundedToResolution", kHundredths, Of(&M::formatTime, 65.004), L"1:05.00"},
    {"ThousandthsByDefault", {}, Of(&M::formatTime, 5.5), L"5.500"},
    {"WholeSecondResolution", {{L"FormatTime", L"1"}}, Of(&M::formatTime, 61.6), L"1:02"},
    {"ManyHours", kHundredths, Of(&M::formatTime, 360000.0), L"100:00:00"},
    {"NoRadixStep", {{L"CommaRadix", L"Yes"}}, Of(&M::formatTime, 5.5), L"5.500"},
    {"UnsetIsEmpty", {}, Of(&M::formatTime, 1e12), L""},
};

// Angles in both styles.
const DisplaySettings kDecimalDegrees = {{L"CurDmsDD", L"AngleFormatDD"}};
// Decimal degrees round to FormatDD, so 10.3 at a step of 0.5 gives 10.5. In degrees, minutes and
// seconds, 10.51 degrees is 10 degrees 30 minutes 36 seconds, which a FormatDMS of 0.01 rounds to
// whole minutes: 10.31.00. The wide form pads the number to ten characters before the degree sign.
const FormatCase kAngleCases[] = {
    {"DecimalDegrees", kDecimalDegrees, Angle(std::numbers::pi / 4.0), L"45.000\u00B0"},
    {"DecimalDegreesComma",
     {{L"CurDmsDD", L"AngleFormatDD"}, {L"CommaRadix", L"Yes"}},
     Angle(std::numbers::pi / 4.0),
     L"45,000\u00B0"},
    {"DecimalDegreesWide", kDecimalDegrees,
     [](const M& f) { return f.formatAngleWide(std::numbers::pi / 4.0, false); }, L"    45.000\u00B0"},
    {"DecimalDegreesRounded",
     {{L"CurDmsDD", L"AngleFormatDD"}, {L"FormatDD", L"0.5"}},
     Angle(std::numbers::pi / 180.0 * 10.3),
     L"10.5\u00B0"},
    {"DmsDotted", {}, Angle(std::numbers::pi / 4.0, true), L"45.00.00"},
    {"DmsMarks", {}, Angle(std::numbers::pi / 4.0), L"45\u00B000'00\""},
    {"DmsMinuteResolution",
     {{L"FormatDMS", L"0.01"}},
     Angle(10.51 * std::numbers::pi / 180.0, true),
     L"10.31.00"},
};

// Joins the settings fixture with the table rows, so each row runs as a test of its own with fresh
// settings.
class FormatterTable : public DisplayFormatTest, public ::testing::WithParamInterface<FormatCase> {};

// Applies the row's settings first, since the formatter reads them when it is called.
TEST_P(FormatterTable, ShowsTheExpectedText) {
    set(GetParam().settings);
    EXPECT_EQ(GetParam().format(formats()), GetParam().text) << Narrow(GetParam().text);
}

// Names each test after its row. GoogleTest wants names that are unique within a table and made of
// letters, digits and underscores, so new rows must keep to that.
std::string CaseName(const ::testing::TestParamInfo<FormatCase>& info) {
    return info.param.name;
}

// The prefix tells the tables apart in test names, as in
// Quantities/FormatterTable.ShowsTheExpectedText/Centimetres, so one table can be run by a filter.
INSTANTIATE_TEST_SUITE_P(Quantities, FormatterTable, ::testing::ValuesIn(kQuantityCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Derived, FormatterTable, ::testing::ValuesIn(kDerivedCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Times, FormatterTable, ::testing::ValuesIn(kTimeCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Angles, FormatterTable, ::testing::ValuesIn(kAngleCases), CaseName);

} // namespace

TEST_F(DisplayFormatTest, EveryKindSelectsItsFormatter) {
    const struct {
        int kind;
        const wchar_t* text;
    } cases[] = {
        {1, L"0.50"},
        {21, L"0.50"},
        {22, L"0.50"},
        {23, L"0.50"},
        {34, L"0.50"},
        {2, L"0.500"},
        {33, L"0.500"},
        {12, L"0.500"},
        {3, L"0.500"},
        {38, L"0.500"},
        {4, L"0.50"},
        {5, L"50.000"},
        {6, L"28\u00B038'52\""},
        {7, L"28\u00B038'52\""},
        {8, L"0"},
        {40, L"0"},
        {13, L"0.500"},
        {14, L"0.5"},
        {15, L"0.00"},
        {16, L"0.500"},
        {17, L"0.50"},
        {18, L""},
        {19, L""},
        {24, L"0.50"},
        {26, L"0.001"},
        {28, L"0.50"},
        {29, L"30.00"},
        {30, L"30.000"},
        {31, L"30.00"},
        {32, L"3000.000"},
        {35, L"0.50"},
        {39, L"0.50"},
        {36, L"30.00"},
        {37, L"0.50"},
        {41, L"0.500000"},
        {0, L""},
        {9, L""},
        {10, L""},
        {11, L""},
        {20, L""},
        {25, L""},
        {27, L""},
        {42, L""},
        {-1, L""},
    };
    // The kind is added to the message because many kinds share the same text.
    for (const auto& c : cases)
        EXPECT_EQ(formats().formatByKind(0.5, c.kind), c.text) << "kind " << c.kind;
}

// Kinds differ in what they do with text that is no number. Kinds 33, 34 and 38 hand a formula or
// a variable name back unchanged, while kind 2 reads it as a number and shows zero.
TEST_F(DisplayFormatTest, TextsByKindPassFormulasAndReadNumbers) {
    EXPECT_EQ(formats().formatTextByKind(L"Height*2", 33), L"Height*2");
    // A leading minus does not decide between the two: "-Height" stays a formula, and "-1.5"
    // further down is read as a number.
    EXPECT_EQ(formats().formatTextByKind(L"-Height", 34), L"-Height");
    EXPECT_EQ(formats().formatTextByKind(L"T1", 38), L"T1");
    EXPECT_EQ(formats().formatTextByKind(L"Height*2", 2), L"0.000");
    // A comma in the stored text is read as the decimal point, whatever radix is set for display.
    EXPECT_EQ(formats().formatTextByKind(L"1,5", 2), L"1.500");
    EXPECT_EQ(formats().formatTextByKind(L"-1.5", 33), L"-1.500");
    // The unset value written as text is recognized too and gives empty text.
    EXPECT_EQ(formats().formatTextByKind(L"1000000000000.0", 33), L"");
    // Kinds 0 and 27 pass their text through, although formatByKind gives nothing for them.
    EXPECT_EQ(formats().formatTextByKind(L"any name", 0), L"any name");
    EXPECT_EQ(formats().formatTextByKind(L"12.5", 27), L"12.5");
    EXPECT_EQ(formats().formatTextByKind(L"3", 40), L"3");
}

// The longer form takes a unit and a number of decimals that belong to the single value and
// override the settings. An empty unit and -1 fall back to them.
TEST_F(DisplayFormatTest, TextsByKindTakeAValuesFormatIdAndDecimals) {
    struct Case {
        const wchar_t* text;
        int kind;
        const wchar_t* formatId;
        int decimals;
        // A string and not a pointer, because some expected texts are produced by the direct
        // formatter calls.
        std::wstring expected;
    };
    // Where a row expects the result of a direct call, the point is that both ways agree, not what
    // the digits are. Kind 40 ignores the decimals, the unset value stays empty in spite of them,
    // and a formula passes unchanged.
    const std::vector<Case> cases = {
        {L"1234.56789", 1, L"", 1, L"1234.6"},
        {L"1234.56789", 34, L"", 0, L"1235"},
        {L"1234.56789", 1, L"", -1, formats().formatLoad(1234.56789, L"", -1, true)},
        {L"10", 1, L"LoadLBF", -1, formats().formatLoad(10.0, L"LoadLBF", -1, true)},
        {L"10", 2, L"Distin", 2, formats().formatDistance(10.0, L"Distin", 2, true)},
        {L"10", 1, L"Distin", 2, L"10.00"}, // a unit of another quantity is not the value's
        {L"10", 4, L"", 2, formats().formatStress(10.0, L"", 2)},
        {L"0.5", 13, L"", 4, L"0.5000"},
        {L"1000000000000.0", 13, L"", 4, L""},
        {L"3", 40, L"", 2, L"3"},
        {L"Height*2", 33, L"Distin", 1, L"Height*2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formats().formatTextByKind(c.text, c.kind, c.formatId, c.decimals), c.expected)
            << Narrow(c.text) << " kind " << c.kind << " decimals " << c.decimals;
    // Makes sure the unit has an effect at all: 10 N is about 2.25 pounds-force against 10.00 in
    // newtons.
    EXPECT_NE(formats().formatTextByKind(L"10", 1, L"LoadLBF", -1), formats().formatTextByKind(L"10", 1));
}

// Runs from below the first kind to beyond the last, so both ends of the range 1 to 41 are checked
// along with the gaps inside it.
TEST_F(DisplayFormatTest, PlainNumberKinds) {
    for (int kind = -2; kind <= 44; ++kind) {
        // The kinds within the range that must not count as plain numbers. A kind that changes
        // sides has to be changed here as well.
        const bool excluded = kind == 3 || kind == 9 || kind == 10 || kind == 11 || kind == 18 ||
                              kind == 19 || kind == 20 || kind == 25 || kind == 27 || kind == 38 ||
                              kind == 39 || kind == 40;
        EXPECT_EQ(ZendalDisplayFormatManager::isPlainNumberKind(kind), kind >= 1 && kind <= 41 && !excluded)
            << "kind " << kind;
    }
}

// The question is how the load would look, not whether it is zero, so the answer changes with the
// resolution. At 0.001 a load of 0.0004 shows as 0.000 and counts as zero, with either sign.
TEST_F(DisplayFormatTest, LoadShownAsZero) {
    set(L"FormatLoad", L"0.001");
    EXPECT_TRUE(formats().isLoadShownAsZero(0.0004, 1));
    EXPECT_TRUE(formats().isLoadShownAsZero(-0.0004, 1));
    EXPECT_FALSE(formats().isLoadShownAsZero(0.003, 2));
    // Kind 0 shows no number, so even an exact zero does not count.
    EXPECT_FALSE(formats().isLoadShownAsZero(0.0, 0));
    EXPECT_TRUE(formats().isLoadShownAsZero(1e12, 1)); // the unset value shows as the empty text
    set(L"Notation", L"NotationEngineering");
    // In engineering notation the same load would read 400.000e-6 and not look like zero.
    EXPECT_TRUE(formats().isLoadShownAsZero(0.0004, 1)); // engineering is not used for this test
    set(L"FormatLoad", L"1");
    EXPECT_FALSE(formats().isLoadShownAsZero(0.0004, 1)); // " 0" has a leading blank
}

// Inclinations are brought into a half turn by adding or taking off 180 degrees, so 135 becomes
// -45. The lower end is judged by the displayed text: an angle that would show as -90 becomes +90,
// so one direction does not appear under two signs.
TEST_F(DisplayFormatTest, InclinationsThatShowAsMinusNinetyShowAsNinety) {
    EXPECT_DOUBLE_EQ(formats().normalizeInclination(3.0 * std::numbers::pi / 4.0), -std::numbers::pi / 4.0);
    EXPECT_DOUBLE_EQ(formats().normalizeInclination(-std::numbers::pi / 2.0), std::numbers::pi / 2.0);
    EXPECT_DOUBLE_EQ(formats().normalizeInclination(std::numbers::pi / 2.0), std::numbers::pi / 2.0);
    EXPECT_DOUBLE_EQ(formats().normalizeInclination(-std::numbers::pi / 4.0), -std::numbers::pi / 4.0);
    // The angle is 0.36 seconds of arc short of -90, which rounds away in the display.
    EXPECT_DOUBLE_EQ(formats().normalizeInclination(-89.9999 * std::numbers::pi / 180.0),
                     std::numbers::pi / 2.0); // DMS: -90°00'00"
    // In decimal degrees the padded text only starts with "-90" when it fills the width of 10.
    set(L"CurDmsDD", L"AngleFormatDD");
    // Close enough to show as -90 in decimal degrees at either resolution used below.
    const double nearlyMinus90 = -89.9999999 * std::numbers::pi / 180.0;
    // At the default three decimals the text is "-90.000", seven characters, so blanks come before
    // the minus and the angle is left alone.
    EXPECT_DOUBLE_EQ(formats().normalizeInclination(nearlyMinus90), nearlyMinus90);
    set(L"FormatDD", L"0.000001");
    // With six decimals "-90.000000" fills all ten characters, the text starts with the minus, and
    // the angle turns to +90.
    EXPECT_DOUBLE_EQ(formats().normalizeInclination(nearlyMinus90), std::numbers::pi / 2.0);
}

// Works on finished text in place. Separators go both ways according to the setting, and a leading
// minus is removed when no digit other than zero follows it.
TEST_F(DisplayFormatTest, ApplyRadixSwapsSeparatorsAndDropsAMinusWithoutDigits) {
    std::wstring text = L"-0,000";
    formats().applyRadix(text);
    EXPECT_EQ(text, L"0.000");
    text = L"-0.010";
    formats().applyRadix(text);
    // One nonzero digit is enough to keep the minus.
    EXPECT_EQ(text, L"-0.010");
    set(L"CommaRadix", L"Yes");
    text = L"1.5e-3";
    formats().applyRadix(text);
    // The minus of the exponent is left where it is.
    EXPECT_EQ(text, L"1,5e-3");
    set(L"CommaRadix", L"yes");
    text = L"1,5";
    formats().applyRadix(text);
    // The setting is compared exactly: "yes" is not "Yes", so the point is used and the comma is
    // turned back.
    EXPECT_EQ(text, L"1.5");
}

// A unit the table lacks must neither throw nor show a number in the wrong unit. The question mark
// stands in for the text, and the log names the unit.
TEST_F(DisplayFormatTest, UnknownUnitShowsAQuestionMarkAndIsLogged) {
    WriteMainLog(L"before");
    set(L"LoadFlag", L"LoadKN");
    EXPECT_EQ(formats().formatLoad(12.0, L"", -1, true), L"?");
    EXPECT_EQ(formats().formatByKind(12.0, 1), L"?");
    // Unit names are case-sensitive: "distmm" is not "Distmm". Here the unit comes from the
    // argument, in the calls above from the setting.
    EXPECT_EQ(formats().formatDistance(12.0, L"distmm", -1, false), L"?");
    EXPECT_EQ(formats().formatLoad(1e12, L"", -1, true), L""); // unset stays empty
    // The text is a question mark, so even a load of zero does not show as zero.
    EXPECT_FALSE(formats().isLoadShownAsZero(0.0, 1));
    // The log has to be flushed before the file is read, or the entries might not be in it yet.
    FlushMainLog();
    const std::wstring log = Vantrel::Text::FromUtf16LeBytes(readDataFile("mainlog.txt"));
    EXPECT_NE(log.find(L"Unit not in the units table: \"LoadKN\""), std::wstring::npos);
    EXPECT_NE(log.find(L"Unit not in the units table: \"distmm\""), std::wstring::npos);
}

// A setting that does not exist at all is an error and gets no default, unlike a unit that is not
// known.
TEST_F(DisplayFormatTest, MissingItemThrowsAsAnEmptyPointerDoes) {
    m_settings.removeItem(ZendalDataGuid(L"FormatLoad"));
    // Caught by hand instead of with EXPECT_THROW, because the message is checked as well.
    try {
        (void)formats().formatLoad(1.0, L"", -1, true);
        FAIL() << "no exception";
    } catch (const BaseException& error) {
        EXPECT_STREQ(error.message(), "operator->() NULL PTR");
    }
    // Distances do not read the removed load resolution, so they still work afterwards.
    EXPECT_EQ(formats().formatDistance(1.0, L"", -1, true), L"1.000");
}

// The formats an export prepares once give each value the text of the call they stand for, under every
// notation: generated values of every size and sign, the unset value, and units the table lacks.
TEST_F(DisplayFormatTest, PreparedFormatsGiveTheTextsOfTheirCalls) {
    // Covers the fixture's own notation, comma radix, engineering, other units and resolutions,
    // and last two units the table does not have, where both ways must give the question mark.
    const std::vector<DisplaySettings> notations{
        {},
        kComma,
        kEngineering,
        {{L"DistanceFlag", L"Distin"}, {L"LoadFlag", L"LoadLBF"}, {L"RateFlag", L"RateSeconds"}},
        {{L"DistanceFlag", L"Distcm"}, {L"LoadFlag", L"LoadKGF"}, {L"FormatDistance", L"0.01"}},
        {{L"RateFlag", L"RateMinutes"}, {L"FormatLoad", L"0.5"}, {L"CommaRadix", L"Yes"}},
        {{L"LoadFlag", L"LoadKN"}, {L"DistanceFlag", L"distmm"}},
    };
    // A fixed seed, so a failing value comes back on the next run.
    std::mt19937_64 random(20261215);
    // Picked by hand: both zeros, the unset value with its negative and a larger number, halves of
    // the last shown decimal where rounding could differ, and the far ends of the number range.
    std::vector<double> values{0.0, -0.0, 1e12, 6e13, -1e12, 0.0005, -0.0005, 1e-300, 1e300};
    for (int i = 0; i < 500; ++i) {
        // Powers of ten from -12 to 11; multiplied by up to 99.999 they reach from tiny values to
        // beyond the unset value.
        const double magnitude = std::pow(10.0, static_cast<double>(random() % 24) - 12.0);
        values.push_back((random() & 1 ? -1.0 : 1.0) * magnitude * static_cast<double>(random() % 100000) / 1000.0);
        // The same number rounded to single precision, which ends in different digits and so may
        // round differently.
        values.push_back(static_cast<float>(values.back()));
    }
    for (const DisplaySettings& notation : notations) {
        set(notation);
        // Prepared anew for each notation, after it is set, since a prepared format stands for the
        // settings at that moment.
        const PreparedQuantityFormat distance = formats().prepareDistance();
        const PreparedQuantityFormat load = formats().prepareLoad();
        const PreparedQuantityFormat rate = formats().prepareRate();
        for (const double value : values) {
            // Adds the value to the message, as the texts alone do not tell which number failed.
            SCOPED_TRACE(testing::Message() << value);
            // The direct calls are made with engineering notation off, so prepared distances and
            // loads must stay plain under that setting too. ASSERT ends the test at the first
            // difference and spares thousands of repeats.
            ASSERT_EQ(distance.format(value), formats().formatDistance(value, L"", -1, false));
            ASSERT_EQ(load.format(value), formats().formatLoad(value, L"", -1, false));
            ASSERT_EQ(rate.format(value), formats().formatRate(value));
        }
    }
}

// The manager must not hold on to a unit between calls. The same 25.4 mm becomes one inch as soon
// as the setting changes.
TEST_F(DisplayFormatTest, SettingsChangesShowAtTheNextCall) {
    EXPECT_EQ(formats().formatDistance(25.4, L"", -1, false), L"25.400");
    set(L"DistanceFlag", L"Distin");
    EXPECT_EQ(formats().formatDistance(25.4, L"", -1, false), L"1.000");
}

// Uses no fixture, so the shared instance answers from its built-in notation. This depends on the
// other tests removing their own settings when they end.
TEST(DisplayFormatDefaults, BuiltInNotationIsTheMetricCurrentOne) {
    const ZendalDisplayFormatManager& formats = ZendalDisplayFormatManager::instance();
    EXPECT_EQ(formats.formatDistance(1.0, L"", -1, true), L"1.000");
    EXPECT_EQ(formats.formatLoad(1.0, L"", -1, true), L"1.00");
    EXPECT_EQ(formats.formatStrain(0.01, L"", -1), L"1.000");
    EXPECT_EQ(formats.formatWork(1000.0), L"1.00");
    EXPECT_EQ(formats.formatMass(1.0), L"1.00");
    EXPECT_EQ(formats.formatWeight(1000.0), L"1.000");
    EXPECT_EQ(formats.formatRate(1.0), L"1.000");
    EXPECT_EQ(formats.formatPercent(1.0), L"1.0");
    EXPECT_TRUE(formats.isAngleDms());
    EXPECT_FALSE(DisplayFormatSource::current().isCommaRadix());
    EXPECT_FALSE(DisplayFormatSource::current().isEngineeringNotation());
    // The limits the engineering cases above rely on.
    EXPECT_EQ(DisplayFormatSource::current().minEngineeringThreshold(), 0.001);
    EXPECT_EQ(DisplayFormatSource::current().maxEngineeringThreshold(), 1000.0);
}

namespace {

// Replaces the clock, so the parts of a date that are taken from the present can be foretold.
class FixedClockParser : public StoredDateParser {
protected:
    // High word 0x12 and low word 0x34567890; both are nonzero, so a result shows which of them
    // was kept.
    std::int64_t now() const override { return 0x1234567890LL; }
};

// Answers with the row and column it was asked for, so a test sees which cell of the catalogue was
// looked up.
class FakeCatalog : public LoadCellCatalogSource {
public:
    std::wstring modelName(int row) const override { return L"Model" + std::to_wstring(row); }
    // Row 3 in column 1 gives "3:1".
    std::wstring capacityText(int row, CapacityColumn column) const override {
        return std::to_wstring(row) + L":" + std::to_wstring(static_cast<int>(column));
    }
};

// Splits a time in the machine's own zone, as the dates under test are shown in local time.
// Expected texts built from it hold in any zone.
std::tm LocalTime(std::int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    ::localtime_r(&time, &local);
    return local;
}

} // namespace

// A stored date is a low and a high 32-bit word, each closed by a comma. A word without its comma
// counts as missing and keeps the clock's value.
TEST(StoredDateParser, ReadsLowAndHighWordsAndKeepsThePresentForMissingOnes) {
    const FixedClockParser parser;
    EXPECT_EQ(parser.parseDateFields(L"5,0,"), 5);
    // The low word is written as a signed number but used as bits: -2147483648 is 0x80000000 and
    // must not spill its sign into the high word.
    EXPECT_EQ(parser.parseDateFields(L"-2147483648,0,"), 2147483648LL);
    EXPECT_EQ(parser.parseDateFields(L""), 0x1234567890LL);
    // Without the closing comma the digits are not taken as a word, so the whole present time
    // remains.
    EXPECT_EQ(parser.parseDateFields(L"12345"), 0x1234567890LL);
    // The low word becomes 5 and the high word stays the clock's 0x12.
    EXPECT_EQ(parser.parseDateFields(L"5,"), 0x1200000005LL);
    // Text that is no number but has its comma reads as 0 and not as missing; the high word 1 then
    // gives 0x100000000.
    EXPECT_EQ(parser.parseDateFields(L"x,1,"), 0x100000000LL);
}

// Setting DateMode to DateEuropean puts the day before the month; the time of day is checked once,
// after that change.
TEST_F(DisplayFormatTest, DatesFollowTheDateOrder) {
    const std::int64_t moment = 1700000000; // mid-November 2023
    const std::tm local = LocalTime(moment);
    // The moment is below 2 to the power of 31, so it fits the low word and the high word is 0.
    const std::wstring stored = std::to_wstring(moment) + L",0,";
    // The year has two digits with a leading zero; month and day are written without one.
    const std::wstring year = (local.tm_year % 100 < 10 ? L"0" : L"") + std::to_wstring(local.tm_year % 100);
    EXPECT_EQ(formats().formatDate(stored),
              std::to_wstring(local.tm_mon + 1) + L"/" + std::to_wstring(local.tm_mday) + L"/" + year);
    set(L"DateMode", L"DateEuropean");
    EXPECT_EQ(formats().formatDate(stored),
              std::to_wstring(local.tm_mday) + L"/" + std::to_wstring(local.tm_mon + 1) + L"/" + year);
    wchar_t expected[32];
    // The hour is padded with a blank and not with a zero, unlike minutes and seconds.
    std::swprintf(expected, 32, L"%2d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    EXPECT_EQ(formats().formatTimeOfDay(stored), expected);
    // The unset value as text gives no date and no time.
    EXPECT_EQ(formats().formatDate(L"1000000000000.0"), L"");
    EXPECT_EQ(formats().formatTimeOfDay(L"1000000000000.0"), L"");
    // Kinds 18 and 19 give empty text for a number but format stored dates when they receive text.
    EXPECT_EQ(formats().formatTextByKind(stored, 18), formats().formatDate(stored));
    EXPECT_EQ(formats().formatTextByKind(stored, 19), formats().formatTimeOfDay(stored));
}

// The capacity comes from the catalogue column that belongs to the load unit: 0 for newtons, then
// pounds, kilograms, grams and ounces-force up to 4. The fake catalogue's answer shows which one
// was read.
TEST_F(DisplayFormatTest, LoadCellCapacityFollowsTheLoadUnit) {
    FakeCatalog catalog;
    // Stays installed until the test ends. It is declared after the catalogue and so removed
    // before the catalogue is destroyed.
    const ZendalInstanceSeam<LoadCellCatalogSource>::Scoped useCatalog(&catalog);
    EXPECT_EQ(LoadCellTableCapacityText(20), L"20:0");
    set(L"LoadFlag", L"LoadLBF");
    EXPECT_EQ(LoadCellTableCapacityText(3), L"3:1");
    set(L"LoadFlag", L"LoadKGF");
    EXPECT_EQ(LoadCellTableCapacityText(3), L"3:2");
    set(L"LoadFlag", L"LoadGF");
    EXPECT_EQ(LoadCellTableCapacityText(3), L"3:3");
    set(L"LoadFlag", L"LoadOZF");
    EXPECT_EQ(LoadCellTableCapacityText(3), L"3:4");
    set(L"LoadFlag", L"LoadNPerE");
    // A load unit without a column gives the question mark, as in the number formatters.
    EXPECT_EQ(LoadCellTableCapacityText(3), L"?");
    EXPECT_EQ(LoadCellTableModel(7), L"Model7");
    EXPECT_EQ(LoadCellTableSize(), 49);
    // The default row must stay below the table size of 49.
    EXPECT_EQ(LoadCellTableDefaultIndex(), 20);
}
