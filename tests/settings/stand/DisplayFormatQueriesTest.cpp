/*
 * Checks how the catalogue turns the resolution texts of the current notation into printf formats
 * and rounding steps, and how it stores the height mode. Tables pair a member function with the
 * field it reads, and a loop sets the field, calls the function and compares the result. The
 * format and rounding queries are called on m_formats, the height mode functions are static and
 * reach the same object because the fixture puts it in place of the instance. Later tests take
 * away a field or the records to show that a query then throws.
 */
#include "DisplayFormatTestSupport.h"

#include "BaseException.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using FormatSpec = std::wstring (DisplayFormatManager::*)();
using Rounding = double (DisplayFormatManager::*)(double);
using M = DisplayFormatManager;

// One format query with the field it reads, the resolution text put there and the format expected
// from it.
struct FormatCase {
    const char* name;
    FormatSpec formatQuery;
    const wchar_t* field;
    const wchar_t* resolution;
    const wchar_t* expected;
};

const FormatCase kFormatCases[] = {
    {"Distance", &M::distanceFormatSpec, L"FormatDistance", L"0.001", L"%5.3f"},
    {"Percent", &M::percentFormatSpec, L"FormatPercent", L"0.1", L"%3.1f"},
    {"PercentFixedWidth", &M::percentFormatSpecFixedWidth, L"FormatPercent", L"0.1", L"%10.1f"},
    {"DegreesFixedWidth", &M::formatDD, L"FormatDD", L"0.001", L"%10.3f\u00B0"},
    {"Degrees", &M::ddFormatSpec, L"FormatDD", L"0.001", L"%5.3f\u00B0"},
    {"DigitsOnly", &M::scalarFormatSpec, L"FormatScalar", L"1000", L"%2.0f"},
    {"DecimalComma", &M::areaFormatSpec, L"FormatArea", L"0,01", L"%4.2f"},
    {"SecondSeparatorCountsNothing", &M::timeFormatSpec, L"FormatTime", L"0.00.01", L"%6.4f"},
    {"TimeFixedWidth", &M::timeFormatSpecFixedWidth, L"FormatTime", L"0.00.01", L"%10.4f"},
    {"ExponentFormCountsItsDigits", &M::massFormatSpec, L"FormatMass", L"1.5e-3", L"%4.2f"},
    {"Weight", &M::weightFormatSpec, L"FormatWeight", L"0.001", L"%5.3f"},
    {"Work", &M::workFormatSpec, L"FormatWork", L"0.01", L"%4.2f"},
    {"NotANumber", &M::workFormatSpec, L"FormatWork", L"abc", L"%2.0f"},
};

class DisplayFormatQueries : public FreshDisplayFormats {};

TEST_F(DisplayFormatQueries, FormatSpecificationsTakeTheDecimalsOfTheirResolution) {
    for (const FormatCase& c : kFormatCases) {
        current()->setFieldText(c.field, c.resolution);
        EXPECT_EQ((m_formats.*c.formatQuery)(), c.expected) << c.name;
    }
}

TEST_F(DisplayFormatQueries, FormatSpecificationsReadTheCurrentNotationOnly) {
    // The stored SI notation is changed first: the format stays at three decimals until the
    // current notation itself is changed.
    si()->setFieldText(L"FormatDistance", L"0.1");
    EXPECT_EQ(m_formats.distanceFormatSpec(), L"%5.3f");
    current()->setFieldText(L"FormatDistance", L"0.01");
    EXPECT_EQ(m_formats.distanceFormatSpec(), L"%4.2f");
}

struct RoundingOperationCase {
    const char* name;
    Rounding round;
    const wchar_t* field;
};

const RoundingOperationCase kRoundingOperations[] = {
    {"Area", &M::resolutionArea, L"FormatArea"},       {"DD", &M::resolutionDD, L"FormatDD"},
    {"Mass", &M::resolutionMass, L"FormatMass"},       {"Percent", &M::resolutionPercent, L"FormatPercent"},
    {"Scalar", &M::resolutionScalar, L"FormatScalar"}, {"Time", &M::resolutionTime, L"FormatTime"},
    {"Weight", &M::resolutionWeight, L"FormatWeight"}, {"Work", &M::resolutionWork, L"FormatWork"},
};

TEST_F(DisplayFormatQueries, EachRoundingReadsItsOwnResolution) {
    for (const RoundingOperationCase& c : kRoundingOperations) {
        // A resolution of 100 in the other fields would round both test values to 0, so a query
        // that read the wrong field would fail here.
        for (const RoundingOperationCase& other : kRoundingOperations)
            current()->setFieldText(other.field, L"100");
        current()->setFieldText(c.field, L"0,5"); // the first comma is the decimal point
        // The result is the nearest multiple of 0.5: -1.26 is 2.52 steps below zero and goes to 3
        // steps, -1.5, while 0.74 is 1.48 steps and goes to 1 step, 0.5.
        EXPECT_DOUBLE_EQ((m_formats.*c.round)(-1.26), -1.5) << c.name;
        EXPECT_DOUBLE_EQ((m_formats.*c.round)(0.74), 0.5) << c.name;
    }
}

TEST_F(DisplayFormatQueries, AResolutionThatIsNoNumberLeavesTheValueUnrounded) {
    current()->setFieldText(L"FormatScalar", L"fine");
    EXPECT_DOUBLE_EQ(m_formats.resolutionScalar(1.2345), 1.2345);
    // Zero is a number but has no multiples to round to, so it is handled like a text that is no
    // number.
    current()->setFieldText(L"FormatScalar", L"0");
    EXPECT_DOUBLE_EQ(m_formats.resolutionScalar(-1.2345), -1.2345);
}

TEST_F(DisplayFormatQueries, AMissingFieldOrNotationThrows) {
    current()->removeKey(L"FormatWork");
    EXPECT_THROW(m_formats.workFormatSpec(), BaseException);
    EXPECT_THROW(m_formats.resolutionWork(1.0), BaseException);
    // Emptying the catalogue also reaches the static functions below, which look up the current
    // notation in this same object. Setting a mode throws then as well, not only reading one.
    m_formats.clear();
    EXPECT_THROW(m_formats.scalarFormatSpec(), BaseException);
    EXPECT_THROW(DisplayFormatManager::isHeightModeButton(), BaseException);
    EXPECT_THROW(DisplayFormatManager::setHeightModeButton(), BaseException);
}

TEST_F(DisplayFormatQueries, AFreshCatalogueIsInDistanceMode) {
    EXPECT_FALSE(DisplayFormatManager::isHeightModeButton());
    EXPECT_FALSE(DisplayFormatManager::isHeightModeButtonActive());
    EXPECT_TRUE(DisplayFormatManager::isDistanceModeButton());
    EXPECT_FALSE(DisplayFormatManager::isDistanceModeButtonActive());
}

// The setters are static, so plain function pointers are enough here, unlike the member pointers
// in the tables above.
struct HeightModeCase {
    void (*set)();
    const wchar_t* state;
};

const HeightModeCase kHeightModes[] = {
    {&M::setHeightModeButton, L"HeightModeButton"},
    {&M::setHeightModeButtonActive, L"HeightModeButtonActive"},
    {&M::setDistanceModeButton, L"DistanceModeButton"},
    {&M::setDistanceModeButtonActive, L"DistanceModeButtonActive"},
};

TEST_F(DisplayFormatQueries, EachHeightModeSetterMakesExactlyItsQueryTrue) {
    for (const HeightModeCase& c : kHeightModes) {
        c.set();
        EXPECT_EQ(current()->fieldText(L"CurrentHeightMode"), c.state);
        // Held as a string so that the comparisons below compare texts and not pointers. The four
        // states differ, so exactly one query may be true in each round.
        const std::wstring state = c.state;
        EXPECT_EQ(DisplayFormatManager::isHeightModeButton(), state == L"HeightModeButton");
        EXPECT_EQ(DisplayFormatManager::isHeightModeButtonActive(), state == L"HeightModeButtonActive");
        EXPECT_EQ(DisplayFormatManager::isDistanceModeButton(), state == L"DistanceModeButton");
        EXPECT_EQ(DisplayFormatManager::isDistanceModeButtonActive(), state == L"DistanceModeButtonActive");
    }
}

// Neither a different first letter nor a trailing blank is forgiven; such a text does not count as
// the height mode.
TEST_F(DisplayFormatQueries, HeightModeTextsCompareExactly) {
    current()->setFieldText(L"CurrentHeightMode", L"heightModeButton");
    EXPECT_FALSE(DisplayFormatManager::isHeightModeButton());
    current()->setFieldText(L"CurrentHeightMode", L"HeightModeButton ");
    EXPECT_FALSE(DisplayFormatManager::isHeightModeButton());
}

// The height mode belongs to the one instance, whichever catalogue is asked.
TEST_F(DisplayFormatQueries, HeightModeWorksOnTheInstance) {
    DisplayFormatManager other;
    other.setHeightModeButtonActive();
    EXPECT_TRUE(DisplayFormatManager::isHeightModeButtonActive());
    // The call through the second catalogue changed m_formats, and its own record still has the
    // default mode.
    EXPECT_TRUE(other.at(0)->fieldEquals(L"CurrentHeightMode", L"DistanceModeButton"));
}

} // namespace
