/*
 * Checks the conversions between numbers and the texts shown for them: fixed and whole-number
 * printing, reading of typed numbers, rounding to a step, and engineering and degree-minute-second
 * texts. Tables pair inputs with literal results, while the first test compares its output with
 * the C formatter over special and random values. Angles enter FormatDms in radians but leave
 * ParseDms in degrees, so the two are not direct inverses.
 */
#include "NumberText.h"
#include "DisplayFormatTestSupport.h"
#include "NumberPrinting.h"
#include "WideTextFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>

namespace {

// One second of arc in degrees. FormatDms takes its resolution in degrees although the angle
// beside it is in radians.
constexpr double kOneSecond = 1.0 / 3600.0;

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

// The formatters print with to_chars; every digit must be the one printf gives in the "C" locale.
TEST(NumberPrinting, FixedAndIntegerTextsEqualPrintf) {
    // The fixed seed repeats the same values on each run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 15);
    std::uniform_int_distribution<int> digits(0, 9);
    // 0.5, 1.5, 2.5 and 0.125 are exact in binary, so they are true ties at precision 0 or 2 and
    // show how halves are rounded.
    const double specials[] = {0.0,     -0.0,  0.5,    1.5,    2.5,      -2.5,      0.125, 1e12,
                               -1e-300, 1e300, 0.0005, 9.9995, INFINITY, -INFINITY, NAN};
    auto check = [](double value, int width, int precision, bool zeroPad) {
        wchar_t format[32];
        // Builds the format first: width 5 and precision 2 with zero padding give "%05.2f",
        // because "%%" leaves a single percent sign.
        FormatWideString(format, 32, zeroPad ? L"%%0%d.%df" : L"%%%d.%df", width, precision);
        // 1e300 has 301 digits before the point, so a buffer of usual size would be too short.
        wchar_t expected[512];
        // A failed ASSERT leaves only this lambda; the loops go on with the next value.
        ASSERT_GE(FormatWideString(expected, 512, format, value), 0);
        std::wstring actual;
        Vantrel::Units::AppendFixed(actual, value, width, precision, zeroPad);
        EXPECT_EQ(actual, expected) << Narrow(format) << " of " << value;
    };
    for (const double value : specials)
        for (int precision = 0; precision < 7; ++precision)
            for (const bool zeroPad : {false, true})
                check(value, precision + 3, precision, zeroPad);
    for (int i = 0; i < 4000; ++i) {
        const double value = mantissa(random) * std::pow(10.0, exponent(random));
        const int precision = digits(random);
        check(value, precision + digits(random), precision, i % 5 == 0);
    }
    // Even values are zero padded and odd ones space padded: 0 gives "000" and -7 gives " -7".
    // 123456 is wider than the field and must not be cut.
    for (const long long value : {0LL, 7LL, -7LL, 123456LL, -2147483648LL}) {
        std::wstring actual;
        Vantrel::Units::AppendInt(actual, value, 3, value % 2 == 0);
        EXPECT_EQ(actual, FormatWideText(value % 2 == 0 ? L"%03lld" : L"%3lld", value));
    }
}

TEST(NumberPrinting, NumberTextsReadAsTypedValuesDo) {
    const struct {
        const wchar_t* text;
        double value;
    } cases[] = {
        {L"0.001", 0.001}, {L"1,5", 1.5},        {L"  -2.5x", -2.5}, {L"+3", 3.0},   {L"1.5e-3", 0.0015},
        {L"abc", 0.0},     {L"", 0.0},           {L"1,5,7", 1.5},    {L".25", 0.25}, {L"0x10", 16.0},
        {L"-", 0.0},       {L"1e999", HUGE_VAL}, {L"1000", 1000.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Vantrel::Units::ReadNumberText(c.text), c.value) << Narrow(c.text);
    // Unlike ReadNumberText, this reader stops at a comma, so "1,5" gives 1 and not 1.5.
    EXPECT_EQ(Vantrel::Units::ReadLeadingNumber(L"1,5"), 1.0);
}

// Later separators and exponent marks are skipped but their digits count: "0.00.01" gives 4 and
// "1.5e-3" gives 2.
TEST(NumberText, CountDecimalsCountsDigitsAfterTheFirstSeparator) {
    const struct {
        const wchar_t* text;
        int decimals;
    } cases[] = {{L"0.001", 3},  {L"12", 0}, {L"1,5", 1}, {L"0.00.01", 4},
                 {L"1.5e-3", 2}, {L"", 0},   {L"1000", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CountDecimals(c.text), c.decimals) << Narrow(c.text);
}

// With 0 decimals the field is two wide, hence the space in " 1". A negative count acts as 0.
TEST(NumberText, FormatWithDecimalsPrintsTheResolutionInAFieldTwoWider) {
    EXPECT_EQ(FormatWithDecimals(3), L"0.001");
    EXPECT_EQ(FormatWithDecimals(1), L"0.1");
    EXPECT_EQ(FormatWithDecimals(0), L" 1");
    EXPECT_EQ(FormatWithDecimals(6), L"0.000001");
    EXPECT_EQ(FormatWithDecimals(-2), L" 1");
}

// 7 to a step of 2 is 3.5 steps, so 4 steps and 8. The double 0.15 lies just below its half and
// must still give 0.2. A zero or negative step returns the value unchanged.
TEST(NumberText, RoundToResolutionRoundsHalvesAwayFromZeroAndKeepsTheSign) {
    const struct {
        double value;
        double step;
        double rounded;
    } cases[] = {
        {0.0015, 0.001, 0.002},   {0.15, 0.1, 0.2}, {2.5, 1.0, 3.0},    {-2.5, 1.0, -3.0}, {-1.26, 0.1, -1.3},
        {12.3456, 0.001, 12.346}, {7.0, 2.0, 8.0},  {-0.25, 0.5, -0.5}, {1.0, 0.0, 1.0},   {1.25, -1.0, 1.25},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundToResolution(c.value, c.step), c.rounded) << c.value << " to " << c.step;
    // -0.0 compares equal to 0.0, so only signbit can show that the sign was kept. An input of
    // -0.0 itself comes back as positive zero.
    const double negativeZero = RoundToResolution(-0.0004, 0.001);
    EXPECT_EQ(negativeZero, 0.0);
    EXPECT_TRUE(std::signbit(negativeZero));
    EXPECT_FALSE(std::signbit(RoundToResolution(-0.0, 0.001)));
}

// The resolution text sets the decimals of the mantissa: 12345 gives "12.345e3" with "0.001" but
// "12e3" with "1". Values from 1 to below 1000, and zero, carry no exponent.
TEST(NumberText, EngineeringTextUsesExponentsInStepsOfThree) {
    const struct {
        double value;
        const wchar_t* resolution;
        bool comma;
        const wchar_t* text;
    } cases[] = {
        {0.0, L"0.001", false, L"0.000"},
        {-0.0004, L"0.001", false, L"-400.000e-6"},
        {-0.0004, L"0.001", true, L"-400,000e-6"},
        {1234567.0, L"0.001", false, L"1.235e6"},
        {0.001, L"0.001", false, L"1000.000e-6"}, // log10 of 0.001 is exactly -3
        {12345.0, L"0.001", false, L"12.345e3"},
        {0.5, L"0.001", false, L"500.000e-3"},
        {0.005, L"0.001", false, L"5.000e-3"},
        {0.0005, L"0.001", false, L"500.000e-6"},
        {999.9, L"0.001", false, L"999.900"},
        {1.0, L"0.001", false, L"1.000"},
        {-1e-10, L"0.001", false, L"-100.000e-12"},
        {12345.0, L"1", false, L"12e3"},
        {-0.0000000000001, L"1", false, L"-100e-15"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EngineeringText(c.value, c.resolution, c.comma), c.text) << c.value;
}

// The part after the first point is minutes, not a fraction: "12.5" is 12 degrees 5 minutes.
// Minutes above 59 carry over, so "0.75.00" is 1.25, and the minus counts even when the degrees
// are 0.
TEST(NumberText, ParseDmsReadsWholeDegreesMinutesAndSeconds) {
    const struct {
        const wchar_t* text;
        double degrees;
    } cases[] = {
        {L"12.30.05", 12.0 + 30.0 / 60.0 + 5.0 / 3600.0},
        {L"12\u00B030'05\"", 12.0 + 30.0 / 60.0 + 5.0 / 3600.0},
        {L"-0.00.01", -1.0 / 3600.0},
        {L"12.5", 12.0 + 5.0 / 60.0},
        {L" 45.30", 45.5},
        {L"0.75.00", 1.25},
        {L"abc", 0.0},
        {L"", 0.0},
        {L"7", 7.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ParseDms(c.text), c.degrees) << Narrow(c.text);
}

// Rounding comes before the split into parts: 89.9999 degrees is 323999.64 seconds, which becomes
// 324000 and shows as 90 degrees, never as 60 seconds. A value that rounds to zero loses its
// minus.
TEST(NumberText, FormatDmsShowsWholeSecondsAfterRounding) {
    const struct {
        double degrees;
        double resolution;
        bool dotted;
        const wchar_t* text;
    } cases[] = {
        {45.0, kOneSecond, true, L"45.00.00"},
        {45.0, kOneSecond, false, L"45\u00B000'00\""},
        {-0.1 / 3600.0, kOneSecond, false, L"0\u00B000'00\""},
        {-(12.0 + 30.0 / 60.0 + 5.0 / 3600.0), kOneSecond, true, L"-12.30.05"},
        {-(12.0 + 30.0 / 60.0 + 5.0 / 3600.0), kOneSecond, false, L"-12\u00B030'05\""},
        {-89.9999, kOneSecond, false, L"-90\u00B000'00\""},
        {10.51, 1.0 / 60.0, true, L"10.31.00"},
        {28.6478897565, kOneSecond, false, L"28\u00B038'52\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDms(Radians(c.degrees), c.resolution, c.dotted), c.text) << c.degrees;
}
