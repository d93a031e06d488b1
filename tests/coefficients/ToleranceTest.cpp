/*
 * These tests drive the tolerance checks and gauge fractions of KvCoefficient through tables of
 * values and limits. Result builds a coefficient from plain strings, WriteSettings puts the two
 * settings into the INI file, and a display format source held by the fixture fixes the rounding.
 * The settings are kept after their first read, so a test that changes them also has to call
 * ForgetToleranceSettings before the new values count. Limits may be numbers, unset or empty text,
 * or the name of a variable, which the installed test context evaluates.
 */
#include "BaseException.h"
#include "CoefficientTestContext.h"
#include "CoefficientText.h"
#include "DefaultDisplayFormatSource.h"
#include "IniSettings.h"
#include "KvCoefficient.h"
#include "TempDataFolder.h"
#include "ToleranceSettings.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A test whose variable "Top" holds 20.
class VariableTest : public CoefficientTestContext {
public:
    bool hasCurrentTest() const override { return true; }
    // Both overrides must know the same name: this one admits "Top" as evaluable and
    // lookupFormulaValueAsDouble then supplies its 20. Other texts go to the base class, which is
    // how "Nowhere" stays a limit that does not evaluate.
    bool isEvaluableText(const std::wstring& text) const override {
        return text == L"Top" || CoefficientTestContext::isEvaluableText(text);
    }
    double lookupFormulaValueAsDouble(const std::wstring& text) const override {
        return text == L"Top" ? 20.0 : CoefficientTestContext::lookupFormulaValueAsDouble(text);
    }
};

// A load result at a resolution of 0.01 N, the INI file in a fresh data folder and the two settings
// forgotten before and after.
class ToleranceTest : public TempDataFolder {
protected:
    // The base class sets up the folder first. Forgetting afterwards drops values kept from an
    // earlier test, so the next read comes from this test's own INI file.
    void SetUp() override {
        TempDataFolder::SetUp();
        ForgetToleranceSettings();
        m_settings.setItemText(ZendalDataGuid(L"FormatLoad"), L"0.01");
    }
    void TearDown() override {
        ForgetToleranceSettings();
        TempDataFolder::TearDown();
    }

    // Builds a coefficient with the given value and one tolerance per entry of limits, in that
    // order. An empty list gives a coefficient without tolerances. At most three limits may be
    // passed, because keys has three names and the loop does not check the index.
    static KvCoefficientPtr Result(const std::wstring& value, const std::vector<std::wstring>& limits) {
        auto result = MakeCounted<KvCoefficient>();
        result->setValueHolder(
            MakeCounted<CoefficientField>(L"CoefLoad", value, 1, ZendalDataNumber4(10), 1, 0));
        const wchar_t* keys[] = {L"LowLimit", L"HighLimit", L"ThirdLimit"};
        for (std::size_t i = 0; i < limits.size(); ++i)
            result->addTolerance(
                MakeCounted<CoefficientField>(keys[i], limits[i], 1, ZendalDataNumber4(10), 1, 0));
        return result;
    }

    // Changes the INI file alone. Values already read stay in force until ForgetToleranceSettings
    // is called.
    static void WriteSettings(const wchar_t* failOnUndefined, const wchar_t* warningPercent) {
        WriteIniString(IniFileName, L"Tolerances", L"FailOnUndefined", failOnUndefined);
        WriteIniString(IniFileName, L"Tolerances", L"WarningPercent", warningPercent);
    }

    DefaultDisplayFormatSource m_settings;

private:
    // Declared after m_settings because it takes its address: members are destroyed in reverse
    // order, so this scope ends while the settings object still exists.
    ZendalInstanceSeam<DisplayFormatSource>::Scoped m_useSettings{&m_settings};
};

} // namespace

TEST_F(ToleranceTest, ChecksCompareDisplayValuesWithTheLimits) {
    struct Case {
        const char* what;
        std::wstring value;
        std::vector<std::wstring> limits;
        const wchar_t* failOnUndefined;
        const wchar_t* warningPercent;
        bool pass;
        bool warn;
    };
    // At a resolution of 0.01, 20.004 is compared as 20.00 and passes a limit of 20, while 20.006
    // becomes 20.01 and fails. The checks need exactly two usable limits: 5 passes against a lone
    // 10 and against three limits, and 50 passes when the upper limit is "Nowhere". An undefined
    // value fails only with both limits defined and FailOnUndefined at 1. For the warning, 10 % of
    // the range 0 to 100 does not mean 10 at each end, since 94 stays quiet and 96 warns; that
    // fits 10 % of the half-width 50, which is 5.
    const std::vector<Case> cases = {
        {"no tolerances", L"5", {}, L"1", L"0", true, false},
        {"one tolerance", L"5", {L"10"}, L"1", L"0", true, false},
        {"three tolerances", L"5", {L"10", L"20", L"30"}, L"1", L"0", true, false},
        {"20.004 rounds onto the limit", L"20.004", {L"10", L"20"}, L"1", L"0", true, false},
        {"20.006 rounds above it", L"20.006", {L"10", L"20"}, L"1", L"0", false, false},
        {"inside", L"15", {L"10", L"20"}, L"1", L"0", true, false},
        {"below", L"9.99", {L"10", L"20"}, L"1", L"0", false, false},
        {"reversed limits", L"15", {L"20", L"10"}, L"1", L"0", true, false},
        {"reversed, outside", L"25", {L"20", L"10"}, L"1", L"0", false, false},
        {"equal limits, on them", L"10", {L"10", L"10"}, L"1", L"0", true, false},
        {"equal limits, beside them", L"10.1", {L"10", L"10"}, L"1", L"0", false, false},
        {"only a lower limit", L"5", {L"10", kUnsetValueText}, L"1", L"0", true, false},
        {"only an upper limit, empty lower", L"50", {L"", L"20"}, L"1", L"0", true, false},
        {"a limit that does not evaluate", L"50", {L"10", L"Nowhere"}, L"1", L"0", true, false},
        {"a variable as the limit", L"25", {L"10", L"Top"}, L"1", L"0", false, false},
        {"unset, both limits, FailOnUndefined 1", kUnsetValueText, {L"10", L"20"}, L"1", L"0", false, false},
        {"empty, both limits, FailOnUndefined 1", L"", {L"10", L"20"}, L"1", L"0", false, false},
        {"unset, both limits, FailOnUndefined 0", kUnsetValueText, {L"10", L"20"}, L"0", L"0", true, false},
        {"unset, one limit", kUnsetValueText, {L"10", kUnsetValueText}, L"1", L"0", true, false},
        {"96 in the 10 % band", L"96", {L"0", L"100"}, L"1", L"10", true, true},
        {"4 in the 10 % band", L"4", {L"0", L"100"}, L"1", L"10", true, true},
        {"94 outside it", L"94", {L"0", L"100"}, L"1", L"10", true, false},
        {"no band at 0 %", L"99", {L"0", L"100"}, L"1", L"0", true, false},
        {"no band below 0 %", L"99", {L"0", L"100"}, L"1", L"-5", true, false},
        {"a band on reversed limits", L"96", {L"100", L"0"}, L"1", L"10", true, true},
    };
    VariableTest test;
    // Installed after test is constructed, so this scope ends before the object it points to is
    // destroyed.
    ZendalInstanceSeam<CoefficientTestContext>::Scoped useTest(&test);
    for (const Case& c : cases) {
        // Forgetting before writing is enough here, because nothing reads the settings between the
        // two calls. Without it each row would run with the settings of the first.
        ForgetToleranceSettings();
        WriteSettings(c.failOnUndefined, c.warningPercent);
        const KvCoefficientPtr result = Result(c.value, c.limits);
        // Both flags start as the opposite of the expected result, so a row succeeds only if
        // checkTolerances really writes them, also where there is nothing to compare.
        result->setPassTolerances(!c.pass);
        result->setWarnTolerances(!c.warn);
        result->checkTolerances();
        EXPECT_EQ(result->getPassTolerances(), c.pass) << c.what;
        EXPECT_EQ(result->getWarnTolerances(), c.warn) << c.what;
    }

    const KvCoefficientPtr holder = Result(L"5", {L"10"});
    // The null pointer becomes the second tolerance, which gives the coefficient the two entries
    // that are compared. A null entry must raise BaseException rather than count as an undefined
    // limit.
    holder->addTolerance(CoefficientFieldPtr());
    EXPECT_THROW(holder->checkTolerances(), BaseException) << "an empty entry";
}

TEST_F(ToleranceTest, TheSettingsAreReadOnceAndKept) {
    // Nothing has been written to the INI file yet, so these two reads return the defaults and
    // also fix them for the reads that follow.
    EXPECT_TRUE(IsFailOnUndefinedSetting()) << "default 1";
    EXPECT_EQ(WarningPercentSetting(), 0.0);
    WriteSettings(L"0", L"12.5");
    // The static method shares the kept value with IsFailOnUndefinedSetting: the file now says 0,
    // but the answer is still the one read above.
    EXPECT_TRUE(KvCoefficient::isFailOnUndefined()) << "kept from the first read";
    EXPECT_EQ(WarningPercentSetting(), 0.0);
    ForgetToleranceSettings();
    EXPECT_FALSE(KvCoefficient::isFailOnUndefined());
    EXPECT_EQ(WarningPercentSetting(), 12.5);
    // FailOnUndefined is true for 1 alone, so 2 reads as false, and a percentage that is not a
    // number reads as 0.
    WriteSettings(L"2", L"x");
    ForgetToleranceSettings();
    EXPECT_FALSE(IsFailOnUndefinedSetting()) << "only 1 fails";
    EXPECT_EQ(WarningPercentSetting(), 0.0);
}

TEST_F(ToleranceTest, NominalLimitsAndGauges) {
    const KvCoefficientPtr result = Result(L"75", {});
    EXPECT_FALSE(result->getNominal());
    // The 34 is passed only to this first tolerance. Finding it again in the nominal field below
    // shows that the nominal takes its text type from the first tolerance, while its own text
    // starts unset.
    result->addTolerance(MakeCounted<CoefficientField>(L"LowLimit", L"0", 1, ZendalDataNumber4(10), 34, 0));
    const CoefficientFieldPtr nominal = result->getNominal();
    ASSERT_TRUE(nominal) << "made with the first tolerance";
    EXPECT_EQ(nominal->key().text(), L"Nominal");
    EXPECT_EQ(nominal->toWideString(), kUnsetValueText);
    EXPECT_EQ(nominal->textType(), 34);
    EXPECT_EQ(nominal->maxLen(), 10);
    result->addTolerance(MakeCounted<CoefficientField>(L"HighLimit", L"100", 1, ZendalDataNumber4(10), 1, 0));
    EXPECT_EQ(result->getNominal(), nominal) << "the second keeps it";
    EXPECT_TRUE(result->hasBothTolerancesDefined());
    result->clearTolerances();
    EXPECT_FALSE(result->getNominal());

    struct Case {
        const char* what;
        std::wstring value;
        std::vector<std::wstring> limits;
        double upper;
        double lower;
        bool bothDefined;
    };
    // The fractions measure the distance from the middle in half-widths: for 75 in 0 to 100 the
    // upper one is (75 - 50) / 50 = 0.5, and 150 gives 2.0. The exact middle gives 1e-4 on both
    // sides, not 0. Negative results are gauged by magnitude, so -75 in -100 to 0 fills the upper
    // gauge like 75 in 0 to 100. Equal limits leave no half-width to divide by, and the side of
    // the deviation gets 2.0. "Nowhere" counts as a defined limit, yet both fractions are 0.
    const std::vector<Case> cases = {
        {"75 of 0 to 100", L"75", {L"0", L"100"}, 0.5, 0.0, true},
        {"25 of 0 to 100", L"25", {L"0", L"100"}, 0.0, 0.5, true},
        {"the middle", L"50", {L"0", L"100"}, 1e-4, 1e-4, true},
        {"on the upper limit", L"100", {L"0", L"100"}, 1.0, 0.0, true},
        {"outside", L"150", {L"0", L"100"}, 2.0, 0.0, true},
        {"a compression result by magnitude", L"-50", {L"-100", L"0"}, 1e-4, 1e-4, true},
        {"-75 of -100 to 0", L"-75", {L"-100", L"0"}, 0.5, 0.0, true},
        {"reversed limits", L"75", {L"100", L"0"}, 0.5, 0.0, true},
        {"a flat band, above", L"11", {L"10", L"10"}, 2.0, 1e-4, true},
        {"a flat band, below", L"9", {L"10", L"10"}, 0.0, 2.0, true},
        {"one limit unset", L"75", {L"0", kUnsetValueText}, 0.0, 0.0, false},
        {"one limit empty", L"75", {L"", L"100"}, 0.0, 0.0, false},
        {"a limit that does not evaluate", L"75", {L"0", L"Nowhere"}, 0.0, 0.0, true},
        {"one tolerance", L"75", {L"0"}, 0.0, 0.0, false},
    };
    for (const Case& c : cases) {
        const KvCoefficientPtr gauged = Result(c.value, c.limits);
        EXPECT_DOUBLE_EQ(gauged->upperGaugeFraction(), c.upper) << c.what;
        EXPECT_DOUBLE_EQ(gauged->lowerGaugeFraction(), c.lower) << c.what;
        EXPECT_EQ(gauged->hasBothTolerancesDefined(), c.bothDefined) << c.what;
    }
}
