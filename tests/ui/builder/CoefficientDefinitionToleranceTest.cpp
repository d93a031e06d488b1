/*
 * Checks the tolerance section: which boxes it shows, how typed limits and a nominal become stored
 * text, and who is told of a change. Each test builds the section for a coefficient made by
 * Limited(), types into the fields' values and calls applyEdits(), which stores the texts and
 * reports changed coefficients through the installed callback. The ShowNominals setting decides
 * whether there is a nominal box and whether percent limits are worked out. The last test covers
 * the choice of editor kind and direction, which needs no built section.
 */
#include "CoefficientDefinitionSectionTolerance.h"
#include "DefinitionSectionsTestSupport.h"

#include "IniSettings.h"
#include "MakeTestStep.h"
#include "ShowNominalsOption.h"
#include "VisualToolCoefficients.h"
#include "VisualToolMakers.h"
#include "ZendalDataNumber4.h"

namespace {

// RecordChange is a free function without access to the fixture, so the labels collect here. SetUp
// empties the list before each test.
std::vector<std::wstring> gChanged;

void RecordChange(const KvCoefficientPtr& coefficient) {
    gChanged.push_back(coefficient->label());
}

// A result of the value kind with two limits of the limit kind, both unset, and an unset nominal.
KvCoefficientPtr Limited(const wchar_t* label, std::int32_t valueKind = 1, std::int32_t limitKind = 1) {
    KvCoefficientPtr coefficient(new KvCoefficient(false));
    coefficient->setLabel(label);
    coefficient->setValueHolder(
        MakeCounted<CoefficientField>(L"Value", L"105", 1, ZendalDataNumber4(10), valueKind, 0));
    // The order counts: the low limit becomes tolerance 0 and the high limit tolerance 1, the
    // indexes by which the tests read them back.
    for (const wchar_t* key : {L"LowLimit", L"HighLimit"})
        coefficient->addTolerance(
            MakeCounted<CoefficientField>(key, kUnsetValueText, 1, ZendalDataNumber4(12), limitKind, 0));
    return coefficient;
}

class CoefficientDefinitionToleranceTest : public DefinitionSectionsFixture {
protected:
    void SetUp() override {
        DefinitionSectionsFixture::SetUp();
        // In fresh settings the tolerance section is collapsed, and a collapsed section makes no
        // boxes.
        setExpanded(L"SectionExpandedTolerance", true);
        showNominals(false);
        gChanged.clear();
        InstallCoefficientDefinitionChanged(RecordChange);
    }
    void TearDown() override {
        InstallCoefficientDefinitionChanged(nullptr);
        ForgetShowNominalsOption();
        DefinitionSectionsFixture::TearDown();
    }
    void showNominals(bool on) {
        WriteIniString(IniFileName, L"Tests", L"ShowNominals", on ? L"1" : L"0");
        // The remembered option is dropped after the new value is written; the other way round, a
        // read in between could bring the old value back.
        ForgetShowNominalsOption();
    }
    // Replaces both the page and the section, so a reference returned earlier must not be used
    // after the next call. The fixture keeps the new section alive.
    CoefficientDefinitionSectionTolerance& build(const KvCoefficientPtr& coefficient) {
        m_page = SmartCountedPtr<ZendalLayoutWindow>(new ZendalLayoutWindow(0, 0, 400, 600, L"Unknown"));
        m_section =
            SmartCountedPtr<CoefficientDefinitionSectionTolerance>(new CoefficientDefinitionSectionTolerance(
                coefficient, ZendalDataGuid(L"SectionExpandedTolerance"),
                ZendalDataGuid(L"UpdateResultsView")));
        m_section->buildControls(*m_page, 0, 0, m_page->width());
        return *m_section;
    }
    // The boxes as "key@x" in the order they were added.
    std::vector<std::wstring> shownBoxes() const {
        std::vector<std::wstring> shown;
        for (ZendalLayoutEditBox* const box : children<ZendalLayoutEditBox>())
            shown.push_back(box->key().text() + L"@" + std::to_wstring(box->x()) + L"," +
                            std::to_wstring(box->y()));
        return shown;
    }

    SmartCountedPtr<CoefficientDefinitionSectionTolerance> m_section;
};

TEST_F(CoefficientDefinitionToleranceTest, APercentLimitIsTakenOfASetNominalOnlyWhileNominalsShow) {
    struct Case {
        const char* name;
        bool nominals;
        const wchar_t* nominal;
        const wchar_t* low;
        const wchar_t* high;
    };
    // The low limit is taken below the nominal and the high one above it: "%10" of 100 gives 100 -
    // 10 = 90 and 100 + 10 = 110, stored with six decimals. Where no nominal can be used, the
    // typed text is stored unchanged.
    const std::vector<Case> cases = {
        {"ten percent of 100", true, L"100", L"90.000000", L"110.000000"},
        {"nominals off", false, L"100", L"%10", L"%10"},
        {"an unset nominal", true, L"", L"%10", L"%10"},
    };
    for (const Case& c : cases) {
        showNominals(c.nominals);
        const KvCoefficientPtr force = Limited(L"Force");
        // The stored nominal is 100 in all three cases. With nominals off it is still ignored, and
        // with the box emptied the typed text counts, not the stored one.
        force->getNominal()->fromWideString(L"100");
        CoefficientDefinitionSectionTolerance& section = build(force);
        EXPECT_EQ(section.nominalField().isBuilt(), c.nominals) << c.name;
        if (section.nominalField().isBuilt())
            section.nominalField().value->fromWideString(c.nominal);
        section.lowField().value->fromWideString(L"%10");
        section.highField().value->fromWideString(L"%10");
        EXPECT_TRUE(section.applyEdits()) << c.name;
        EXPECT_EQ(force->getTolerance(0)->toWideString(), c.low) << c.name;
        EXPECT_EQ(force->getTolerance(1)->toWideString(), c.high) << c.name;
        EXPECT_EQ(section.lowField().text(), c.low) << c.name << ": the box shows what was stored";
        EXPECT_EQ(section.highField().text(), c.high) << c.name;
    }
}

TEST_F(CoefficientDefinitionToleranceTest, UnsetValuesShowEmptyAndAnUntouchedBoxChangesOnceThenNever) {
    showNominals(true);
    const KvCoefficientPtr force = Limited(L"Force");
    CoefficientDefinitionSectionTolerance& section = build(force);
    EXPECT_EQ(shownBoxes(),
              (std::vector<std::wstring>{L"NominalId@0,44", L"Tolerance1Id@140,44", L"Tolerance2Id@280,44"}));
    EXPECT_EQ(section.lowField().text(), L"");
    EXPECT_EQ(section.nominalField().editor->maxLength(), 10);
    EXPECT_EQ(section.lowField().editor->maxLength(), 12);
    // Nothing was typed, yet this counts as a change: the limits hold the unset text while their
    // boxes show empty text, and the empty text is what gets stored. From then on both agree, so
    // the second call answers false.
    EXPECT_TRUE(section.applyEdits());
    EXPECT_EQ(force->getTolerance(0)->toWideString(), L"");
    EXPECT_EQ(gChanged, std::vector<std::wstring>{L"Force"}) << "a result of no tool is reported itself";
    EXPECT_FALSE(section.applyEdits());
    EXPECT_EQ(gChanged.size(), 1u);

    // A low limit above the high one is stored as typed, never compared.
    section.lowField().value->fromWideString(L"200");
    section.highField().value->fromWideString(L"50");
    EXPECT_TRUE(section.applyEdits());
    EXPECT_EQ(force->getTolerance(0)->toWideString(), L"200");
    EXPECT_EQ(force->getTolerance(1)->toWideString(), L"50");

    showNominals(false);
    build(force);
    EXPECT_EQ(shownBoxes(), (std::vector<std::wstring>{L"Tolerance1Id@0,44", L"Tolerance2Id@140,44"}));
    const DrawnSectionTexts dc = drawn(*m_section);
    EXPECT_EQ(dc.texts.size(), 3u) << "the title and two captions";

    setExpanded(L"SectionExpandedTolerance", false);
    build(force);
    EXPECT_TRUE(m_page->children().empty()) << "a collapsed section makes no boxes";
    EXPECT_EQ(drawn(*m_section).texts.size(), 1u) << "only the title";
}

TEST_F(CoefficientDefinitionToleranceTest, EveryToolCoefficientIsCheckedAndReported) {
    const KvCoefficientPtr tool(new VisualToolCoefficients);
    tool->addToolCoefficient(Limited(L"Peak"));
    tool->addToolCoefficient(Limited(L"Valley"));
    CoefficientDefinitionSectionTolerance& section = build(tool);
    section.lowField().value->fromWideString(L"1");
    EXPECT_TRUE(section.applyEdits());
    EXPECT_EQ(tool->toolCoefficientAt(0)->getTolerance(0)->toWideString(), L"1") << "the shown tab's limits";
    // Only Peak's low limit was typed. Valley is reported too, since its unset limits also turn
    // into empty text on the first apply.
    EXPECT_EQ(gChanged, (std::vector<std::wstring>{L"Peak", L"Valley"}));
}

TEST_F(CoefficientDefinitionToleranceTest, TheEditorsTakeTheFormulaKindAndTheDirectionOfTheTest) {
    // Pairs of limit kind and expected editor kind. Kinds 1, 21, 22 and 23 share one editor, while
    // 4 and 0 come back as they are.
    const std::vector<std::pair<std::int32_t, std::int32_t>> kinds = {
        {1, 34}, {21, 34}, {22, 34}, {23, 34}, {2, 33}, {3, 38}, {8, 40}, {35, 39}, {4, 4}, {0, 0}};
    for (const auto& [limitKind, editorKind] : kinds)
        EXPECT_EQ(CoefficientDefinitionSectionTolerance::editorKind(*Limited(L"R", 1, limitKind)), editorKind)
            << limitKind;

    const auto program = [](bool push, bool heightMode) {
        gKvTestPtr = MakeCounted<KvTest>();
        gKvTestPtr->steps() = {
            MakeTestStep(L"KvPreTestStep", 1, {{L"CoefHeightMode", heightMode ? L"Yes" : L"No"}}),
            MakeTestStep(push ? L"KvPushToLoadStep" : L"KvPullToLoadStep", 2, {{L"CoefCollectData", L"Yes"}}),
            MakeTestStep(L"KvDataStep", 3, {}), MakeTestStep(L"KvPostTestStep", 4, {})};
    };
    struct Case {
        const char* name;
        bool push;
        bool heightMode;
        std::int32_t valueKind;
        std::int32_t direction;
    };
    // Direction 2 is expected for a push test outside height mode with value kind 1 or 2. Turning
    // height mode on brings the distance back to 1, and kind 24 stays at 1 even in a push test.
    const std::vector<Case> cases = {
        {"a load of a compression test", true, false, 1, 2},
        {"a load of a tension test keeps its load type", false, false, 1, 1},
        {"a distance in height mode", true, true, 2, 1},
        {"a distance of a compression test", true, false, 2, 2},
        {"a rate", true, false, 24, 1},
    };
    for (const Case& c : cases) {
        program(c.push, c.heightMode);
        // Confirms that the step program gives the intended direction first; otherwise a wrong
        // program would look like a wrong editor direction.
        ASSERT_EQ(gKvTestPtr->loadDirection(), c.push ? -1 : 1) << c.name;
        const KvCoefficientPtr result = Limited(L"R", c.valueKind);
        result->setLoadType(1);
        EXPECT_EQ(CoefficientDefinitionSectionTolerance::editorDirection(*result), c.direction) << c.name;
    }
}

} // namespace
