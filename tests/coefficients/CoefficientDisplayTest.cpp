/*
 * Checks how coefficient values are shown: the resolution and units of each value kind, conversion
 * and rounding, the input axes a result offers, and the coefficients that record decimals and
 * units as text. The tests share one fixture, which puts its own settings object behind the
 * display code and its own log behind the debug services. A test changes settings first and then
 * asks the display code, which looks them up through the installed object.
 */
#include "BaseException.h"
#include "CoefficientDisplayUnits.h"
#include "CoefficientDisplayValues.h"
#include "CoefficientTestContext.h"
#include "CoefficientTestSupport.h"
#include "CreateCoefficientByClassName.h"
#include "DefaultDisplayFormatSource.h"
#include "KvAreaDecimalsCoefficient.h"
#include "KvCoefficient.h"
#include "KvDistanceUnitsCoefficient.h"
#include "KvLoadDecimalsCoefficient.h"
#include "MainLog.h"
#include "TempDataFolder.h"
#include "ZendalInstanceSeam.h"
#include "ZendalOSServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A fresh current notation, a data folder for the main log and a captured debug log for every test.
class DisplayValueTest : public TempDataFolder {
protected:
    // The data folder comes first because the main log needs it. The services in force are
    // remembered before the capturing log replaces them.
    void SetUp() override {
        TempDataFolder::SetUp();
        InstallMainLog();
        m_previousServices = &ZendalOSServices::installed();
        ZendalOSServices::install(&m_log);
    }
    // The services pointer must leave m_log here, since m_log dies with the fixture object and
    // later tests would otherwise write to a dead log.
    void TearDown() override {
        ZendalOSServices::install(m_previousServices);
        TempDataFolder::TearDown();
    }

    void set(const wchar_t* key, const wchar_t* text) { m_settings.setItemText(ZendalDataGuid(key), text); }

    // A coefficient of the kind holding the value.
    static KvCoefficientPtr OfKind(std::int32_t kind) {
        auto coefficient = MakeCounted<KvCoefficient>();
        // The kind goes in as the fifth argument, the field's text type. The text 0 is only a
        // start value.
        coefficient->setValueHolder(
            MakeCounted<CoefficientField>(L"CoefValue", L"0", 1, ZendalDataNumber4(10), kind, 0));
        return coefficient;
    }

    static constexpr const wchar_t* kUnrecognized = L"unrecognized type in get resolution\n";

    DefaultDisplayFormatSource m_settings;
    DebugLogServices m_log;

private:
    // Declared after m_settings so that it is built after the object it points to and destroyed
    // before it.
    ZendalInstanceSeam<DisplayFormatSource>::Scoped m_useSettings{&m_settings};
    ZendalOSServices* m_previousServices = nullptr;
};

} // namespace

TEST_F(DisplayValueTest, EachKindHasTheResolutionAndUnitsOfItsSettings) {
    // Each setting gets a text of its own, so a kind that looked up the wrong one shows a wrong
    // number or letter.
    const std::vector<std::pair<const wchar_t*, const wchar_t*>> distinct = {
        {L"FormatLoad", L"0.1"},   {L"FormatDistance", L"0.2"}, {L"FormatTime", L"0.3"},
        {L"FormatStress", L"0.4"}, {L"FormatStrain", L"0.5"},   {L"FormatWork", L"0.6"},
        {L"FormatArea", L"0.7"},   {L"FormatMass", L"0.8"},     {L"FormatThickness", L"0.9"},
        {L"LoadFlag", L"L"},       {L"DistanceFlag", L"D"},     {L"StressFlag", L"S"},
        {L"StrainFlag", L"E"},     {L"WorkFlag", L"W"},         {L"MassFlag", L"M"},
        {L"RateFlag", L"R"}};
    for (const auto& [key, text] : distinct)
        set(key, text);
    struct Case {
        std::int32_t kind;
        double resolution;
        const wchar_t* unit;
        const wchar_t* denominator;
        bool logged;
    };
    // A kind can be known to one lookup and not the other: 41 has the thickness resolution 0.9 but
    // no unit, 38 has a unit but falls back to 0.001, and both are logged. Kind 13 also gets 0.001
    // without units, yet silently. Kind 3 answers RateSeconds although RateFlag holds R, so its
    // unit does not come from that setting.
    const Case cases[] = {
        {1, 0.1, L"L", L"", false},           {21, 0.1, L"L", L"", false},
        {22, 0.1, L"L", L"", false},          {23, 0.1, L"L", L"", false},
        {24, 0.1, L"L", L"D", false},         {29, 0.1, L"L", L"R", false},
        {34, 0.1, L"L", L"", false},          {2, 0.2, L"D", L"", false},
        {30, 0.2, L"D", L"R", false},         {33, 0.2, L"D", L"", false},
        {3, 0.3, L"RateSeconds", L"", false}, {4, 0.4, L"S", L"", false},
        {28, 0.4, L"S", L"E", false},         {31, 0.4, L"S", L"R", false},
        {5, 0.5, L"E", L"", false},           {32, 0.5, L"E", L"R", false},
        {15, 0.6, L"W", L"", false},          {17, 0.7, L"D", L"", false},
        {35, 0.8, L"M", L"", false},          {36, 0.8, L"M", L"R", false},
        {37, 0.8, L"M", L"D", false},         {41, 0.9, L"", L"", true},
        {13, 0.001, L"", L"", false},         {38, 0.001, L"RateSeconds", L"", true},
        {39, 0.001, L"M", L"", true},         {9, 0.001, L"", L"", true},
        {0, 0.001, L"", L"", true},           {40, 0.001, L"", L"", true},
    };
    for (const Case& c : cases) {
        // Emptied for each row, or the lines of an earlier unknown kind would count against this
        // one.
        m_log.lines.clear();
        EXPECT_DOUBLE_EQ(KindResolution(c.kind), c.resolution) << c.kind;
        EXPECT_EQ(ResolutionTextForUnitKind(c.kind), (UnitKindTexts{c.unit, c.denominator})) << c.kind;
        EXPECT_EQ(!m_log.lines.empty(), c.logged) << c.kind;
        for (const std::wstring& line : m_log.lines)
            EXPECT_EQ(line, kUnrecognized) << c.kind;
    }

    // A missing item is an error, unlike an empty one, which the next test shows to mean no
    // rounding.
    m_settings.removeItem(ZendalDataGuid(L"FormatLoad"));
    EXPECT_THROW(KindResolution(1), BaseException);
    EXPECT_THROW(KvLoadDecimalsCoefficient(), BaseException) << "the constructor passes it on";
}

TEST_F(DisplayValueTest, ValuesAreConvertedAndRoundedHalfAwayFromZero) {
    struct Case {
        const char* what;
        std::int32_t kind;
        std::vector<std::pair<const wchar_t*, const wchar_t*>> settings;
        double value;
        double shown;
    };
    // The setting names the shown unit: 444.8221615 divided by 4.448221615 gives 100 pounds, 0.5
    // per second times 60 gives 30 per minute, and 2.0 times 25.4 gives 50.8 per inch. At
    // resolution 0.1, -0.25 becomes -0.3, where rounding to even would give -0.2. Mass per inch
    // gives 203.94, about 2 times 101.97, with no 25.4 in it.
    const std::vector<Case> cases = {
        {"a load at 0.01", 1, {{L"FormatLoad", L"0.01"}}, 1234.5678, 1234.57},
        {"the sign is kept", 1, {{L"FormatLoad", L"0.01"}}, -1234.5678, -1234.57},
        {"half goes away from zero", 1, {{L"FormatLoad", L"0.1"}}, -0.25, -0.3},
        {"in pounds", 21, {{L"LoadFlag", L"LoadLBF"}, {L"FormatLoad", L"0.01"}}, 444.8221615, 100.0},
        {"a rate per minute", 30, {{L"RateFlag", L"RateMinutes"}, {L"FormatDistance", L"0.001"}}, 0.5, 30.0},
        {"a rate per second", 30, {{L"RateFlag", L"RateSeconds"}, {L"FormatDistance", L"0.001"}}, 0.5, 0.5},
        {"load per inch", 24, {{L"DistanceFlag", L"Distin"}, {L"FormatLoad", L"0.01"}}, 2.0, 50.8},
        {"load per centimetre", 24, {{L"DistanceFlag", L"Distcm"}, {L"FormatLoad", L"0.01"}}, 2.0, 20.0},
        {"mass per inch has no factor",
         37,
         {{L"DistanceFlag", L"Distin"}, {L"FormatMass", L"0.01"}},
         2.0,
         203.94},
        {"beyond 1e12", 1, {}, 2e12, 1e12},
        {"below -1e12", 1, {}, -2e12, -1e12},
        {"a scalar", 13, {}, 1.23456, 1.235},
        {"resolution 0 leaves it unrounded", 1, {{L"FormatLoad", L"0"}}, 1234.5678, 1234.5678},
        {"an empty resolution too", 1, {{L"FormatLoad", L""}}, 1234.5678, 1234.5678},
    };
    for (const Case& c : cases) {
        // New settings for each row, so that nothing set for one carries over to the next. When
        // the row ends the seam goes back to m_settings, on which the checks after the loop
        // depend.
        DefaultDisplayFormatSource fresh;
        ZendalInstanceSeam<DisplayFormatSource>::Scoped useFresh(&fresh);
        for (const auto& [key, text] : c.settings)
            fresh.setItemText(ZendalDataGuid(key), text);
        const KvCoefficientPtr coefficient = OfKind(c.kind);
        EXPECT_NEAR(coefficient->displayValue(c.value), c.shown, 1e-9) << c.what;
        coefficient->valueHolder()->setDouble(c.value);
        EXPECT_NEAR(coefficient->displayValue(), c.shown, 1e-9) << c.what << ": of its own value";
        // Several at once, the settings read once, answer as one at a time.
        std::vector<double> several{c.value, 3e12, -c.value};
        // Replaces the numbers in place, taking the kind from the holder. The 3e12 in the middle
        // must come out as 1e12 whatever the row's unit and resolution.
        ToDisplayValues(coefficient->valueHolder(), several);
        // Compared exactly, not within a tolerance: both ways must end in the same double.
        EXPECT_EQ(several, (std::vector<double>{coefficient->displayValue(c.value), 1e12,
                                                coefficient->displayValue(-c.value)}))
            << c.what;
    }
    // The kinds in the table are all recognized, the scalar 13 among them, so nothing may have
    // been logged so far.
    EXPECT_TRUE(m_log.lines.empty());

    // An unknown kind is still rounded, at the fallback 0.001. It stays out of the table because
    // it logs.
    EXPECT_DOUBLE_EQ(OfKind(9)->displayValue(1.23456), 1.235);
    EXPECT_EQ(m_log.lines.front(), kUnrecognized);

    set(L"LoadFlag", L"LoadFurlongs");
    // The answer is NaN because the unconverted 5 would pass for a valid reading in the shown
    // unit.
    EXPECT_TRUE(std::isnan(OfKind(1)->displayValue(5.0))) << "no number in a unit nobody knows";
    std::vector<double> several{5.0, -2e12, 6.0};
    // The limit is applied ahead of the conversion: -2e12 comes back as -1e12 even with an unknown
    // unit, while 5 and 6 turn into NaN.
    ToDisplayValues(OfKind(1)->valueHolder(), several);
    EXPECT_TRUE(std::isnan(several[0]) && std::isnan(several[2])) << "none of several either";
    EXPECT_EQ(several[1], -1e12);
    // The main log holds two bytes a character, so the name is sought with zero bytes between its
    // letters: eight letters and seven zeros make 15. Without the length the pattern would end at
    // the first zero.
    EXPECT_NE(readDataFile("mainlog.txt").find("F\0u\0r\0l\0o\0n\0g\0s", 0, 15), std::string::npos);
}

namespace {

// A curve-analysis result offering the axes it is told to.
class AxisResult : public KvCoefficient {
public:
    // The rows below fill this by position, so the order of the flags must stay in step with the
    // table.
    struct Offers {
        bool inputAxis, loadPerDistance, stressPerStrain, loadDistance, rates;
    };
    explicit AxisResult(Offers offers) : m_offers(offers) {}
    bool hasInputAxis() const override { return m_offers.inputAxis; }
    bool offersLoadPerDistanceAxis() const override { return m_offers.loadPerDistance; }
    bool offersStressPerStrainAxes() const override { return m_offers.stressPerStrain; }
    bool offersLoadDistanceOrStressStrainAxes() const override { return m_offers.loadDistance; }
    bool offersRateAxes() const override { return m_offers.rates; }

private:
    Offers m_offers;
};

// Plays the current test; the flags are public so that they can change while the object stays
// installed.
class SampleStepTest : public CoefficientTestContext {
public:
    bool hasCurrentTest() const override { return true; }
    bool sampleStepHasCrossSection() const override { return crossSection; }
    bool sampleStepHasGaugeLength() const override { return gauge; }
    bool sampleStepHasShapeGeometry() const override { return shape; }
    bool crossSection = false;
    bool gauge = false;
    bool shape = false;
};

} // namespace

// Cross-section and gauge length together count as sample geometry and turn load and distance axes
// into stress and strain ones. Either of them alone changes nothing.
TEST_F(DisplayValueTest, InputAxesFollowTheSampleGeometry) {
    using Axes = std::vector<std::wstring>;
    struct Case {
        const char* what;
        AxisResult::Offers offers;
        bool crossSection, gauge, shape;
        Axes axes;
    };
    // A slope gets LperEInputAxis only when the shape joins the other two flags. With everything
    // but rates offered, SperSInputAxis appears twice, because duplicates are kept. Without an
    // input axis the other offers are ignored and the list is empty.
    const std::vector<Case> cases = {
        {"a slope without a sample step",
         {true, false, false, false, true},
         false,
         false,
         false,
         {L"LperDInputAxis", L"LperTInputAxis", L"DperTInputAxis"}},
        {"a slope with a cross-section only",
         {true, false, false, false, true},
         true,
         false,
         true,
         {L"LperDInputAxis", L"LperTInputAxis", L"DperTInputAxis"}},
        {"a slope with geometry",
         {true, false, false, false, true},
         true,
         true,
         false,
         {L"SperSInputAxis", L"StressperTInputAxis", L"StrainperTInputAxis"}},
        {"a slope with the whole shape",
         {true, false, false, false, true},
         true,
         true,
         true,
         {L"SperSInputAxis", L"StressperTInputAxis", L"StrainperTInputAxis", L"LperEInputAxis"}},
        {"all but rates with geometry",
         {true, true, true, true, false},
         true,
         true,
         false,
         {L"SperSInputAxis", L"SperSInputAxis", L"LperEInputAxis", L"StressInputAxis", L"StrainInputAxis"}},
        {"all but rates without",
         {true, true, true, true, false},
         false,
         true,
         false,
         {L"LperDInputAxis", L"LoadInputAxis", L"DistanceInputAxis"}},
        {"no input axis", {false, true, true, true, true}, true, true, true, {}},
    };
    SampleStepTest test;
    ZendalInstanceSeam<CoefficientTestContext>::Scoped useTest(&test);
    for (const Case& c : cases) {
        test.crossSection = c.crossSection;
        test.gauge = c.gauge;
        test.shape = c.shape;
        EXPECT_EQ(AxisResult(c.offers).inputAxisNames(), c.axes) << c.what;
        EXPECT_EQ(CurrentTestHasSampleGeometry(), c.crossSection && c.gauge) << c.what;
    }
}

// Decimals classes keep the number of digits after the separator in the resolution text, units
// classes the flag text as it stands. So 0.0001 gives 4, 1 gives 0, and 0,1 with a comma gives 1.
TEST_F(DisplayValueTest, DisplayFormatClassesRecordTheSettingsOfTheirTime) {
    const std::vector<std::pair<const wchar_t*, const wchar_t*>> settings = {
        {L"FormatArea", L"0.01"},      {L"FormatDistance", L"0.0001"},    {L"FormatLoad", L"0.001"},
        {L"FormatRate", L"0.000001"},  {L"FormatStrain", L"1"},           {L"FormatStress", L"0,1"},
        {L"FormatWork", L"0.00001"},   {L"DistanceFlag", L"Distin"},      {L"LoadFlag", L"LoadKGF"},
        {L"RateFlag", L"RateSeconds"}, {L"StrainFlag", L"StrainPercent"}, {L"StressFlag", L"StressPSI"},
        {L"WorkFlag", L"WorkJoule"}};
    for (const auto& [key, text] : settings)
        set(key, text);
    struct Case {
        const wchar_t* className;
        const wchar_t* key;
        const wchar_t* value;
        const wchar_t* listId; // empty for a decimals class
        bool dataViewColumn;
    };
    const Case cases[] = {
        {L"KvAreaDecimalsCoefficient", L"CoefAreaDecimals", L"2", L"", false},
        {L"KvDistanceDecimalsCoefficient", L"CoefDistanceDecimals", L"4", L"", false},
        {L"KvLoadDecimalsCoefficient", L"CoefLoadDecimals", L"3", L"", false},
        {L"KvRateDecimalsCoefficient", L"CoefRateDecimals", L"6", L"", false},
        {L"KvStrainDecimalsCoefficient", L"CoefStrainDecimals", L"0", L"", false},
        {L"KvStressDecimalsCoefficient", L"CoefStressDecimals", L"1", L"", false},
        {L"KvWorkDecimalsCoefficient", L"CoefWorkDecimals", L"5", L"", false},
        {L"KvDistanceUnitsCoefficient", L"CoefDistanceUnits", L"Distin", L"ListIdDistance", true},
        {L"KvLoadUnitsCoefficient", L"CoefLoadUnits", L"LoadKGF", L"ListIdLoad", true},
        {L"KvRateUnitsCoefficient", L"CoefRateUnits", L"RateSeconds", L"ListIdRate", true},
        {L"KvStrainUnitsCoefficient", L"CoefStrainUnits", L"StrainPercent", L"ListIdStrain", false},
        {L"KvStressUnitsCoefficient", L"CoefStressUnits", L"StressPSI", L"ListIdStress", false},
        {L"KvWorkUnitsCoefficient", L"CoefWorkUnits", L"WorkJoule", L"ListIdWork", true},
    };
    for (const Case& c : cases) {
        const KvCoefficientPtr made = CreateCoefficientByClassName(c.className);
        ASSERT_TRUE(made) << c.className;
        const std::unique_ptr<KvCoefficient> copy(made->clone());
        for (const KvCoefficient* coefficient : {made.get(), copy.get()}) {
            EXPECT_EQ(coefficient->className(), c.className);
            EXPECT_EQ(coefficient->getCoefficientId().text(), c.key);
            EXPECT_EQ(coefficient->fullNameKeyText(), std::wstring(c.key) + L"FullName");
            const CoefficientFieldPtr field = coefficient->valueHolder();
            EXPECT_EQ(field->key().text(), c.key);
            EXPECT_EQ(field->toWideString(), c.value) << c.className;
            // The list id tells the two families apart: a units field has control type 5, length 0
            // and text type 0, a decimals field control type 1, length 3 and text type 8.
            const bool units = *c.listId != 0;
            EXPECT_EQ(field->controlType(), units ? 5 : 1) << c.className;
            EXPECT_EQ(field->listId().text(), c.listId) << c.className;
            EXPECT_EQ(field->maxLen(), units ? 0 : 3) << c.className;
            EXPECT_EQ(field->textType(), units ? 0 : 8) << c.className;
            EXPECT_EQ(coefficient->scopeCount(), 0) << c.className;
            EXPECT_EQ(coefficient->toleranceCount(), 0) << c.className;
            EXPECT_EQ(coefficient->canBeDataViewColumn(), c.dataViewColumn) << c.className;
        }
    }

    // The phrase given to the constructor belongs to that object only; its clone goes back to the
    // class's own phrase.
    KvDistanceUnitsCoefficient height(L"CoefHeightUnitsFullName");
    EXPECT_EQ(height.fullNameKeyText(), L"CoefHeightUnitsFullName");
    EXPECT_EQ(std::unique_ptr<KvCoefficient>(height.clone())->fullNameKeyText(),
              L"CoefDistanceUnitsFullName");

    set(L"FormatArea", L"0.001");
    EXPECT_EQ(KvAreaDecimalsCoefficient().valueHolder()->toWideString(), L"3") << "read when made";
}
