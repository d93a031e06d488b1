/*
 * Checks the where section of the coefficient definition page: which display switches it places
 * for which kind of coefficient, and what applying them writes back. A test builds the section
 * into an emptied page, presses switches by their index among the page's children, and then calls
 * applyEdits(), which carries the states to the coefficient. Its return value matters as much as
 * the modes written, since in these tests only a changed pin of a plain coefficient makes it true.
 * The current test, the settings record and the RePlacePinnedBoxes flag are shared state, prepared
 * in SetUp.
 */
#include "CoefficientDefinitionSectionWhere.h"
#include "CoordinatorTestSupport.h"
#include "FormulaSuperCoefficient.h"
#include "FormulaVisualToolCoefficients.h"
#include "KvDataStep.h"
#include "KvTest.h"
#include "LayoutModeButton.h"
#include "LayoutWhereButton.h"
#include "PeakValleyToolCoefficients.h"
#include "TestsSettingsManager.h"
#include "VisualTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A result over several runs: it may go when the test is locked, so it has no results or data-view switch.
class MultiRunResult : public KvCoefficient {
public:
    MultiRunResult() : KvCoefficient(false) {}
    // The one answer that differs from a plain KvCoefficient, so a different row of switches can
    // only come from it.
    bool isMultiRunTool() const override { return true; }
};

KvCoefficientPtr Labelled(KvCoefficient* coefficient, const wchar_t* label) {
    // Takes ownership at once, so callers can pass a new expression directly.
    const KvCoefficientPtr made(coefficient);
    made->setLabel(label);
    return made;
}

// The where section of a coefficient on a current test with a data step, expanded, built into a page.
class CoefficientDefinitionSectionWhereTest : public CoordinatorFixture {
protected:
    void SetUp() override {
        CoordinatorFixture::SetUp();
        gKvTestPtr = MakeCounted<KvTest>();
        gKvTestPtr->steps().push_back(m_dataStep);
        // The section looks up its expanded state under this key. With "1" build() makes the
        // switches; the collapsed part of the first test writes "0" to the same field.
        m_testsSettings.firstRecord("TestsSettings")->setFieldText(ZendalDataGuid(L"SectionExpandedWhere"), L"1");
        // A global that one test expects to turn true, so it has to start false here and be put
        // back in TearDown for whatever runs next.
        RePlacePinnedBoxes = false;
    }
    void TearDown() override {
        RePlacePinnedBoxes = false;
        CoordinatorFixture::TearDown();
    }

    SmartCountedPtr<CoefficientDefinitionSectionWhere> build(const KvCoefficientPtr& coefficient) {
        // The page outlives a single build. Switches left from an earlier section would shift the
        // indexes that switchAt() and toggle() rely on.
        m_page->removeAllChildren();
        SmartCountedPtr<CoefficientDefinitionSectionWhere> section(new CoefficientDefinitionSectionWhere(
            coefficient, ZendalDataGuid(L"SectionExpandedWhere"), ZendalDataGuid(L"UpdateSelectedCoef")));
        section->buildControls(*m_page, 0, 100, 300);
        return section;
    }
    // The switches as "id@x" in page order; each one 48 by 48 at y 121.
    std::vector<std::wstring> switches() const {
        std::vector<std::wstring> shown;
        for (const auto& child : m_page->children()) {
            const auto* const button = dynamic_cast<const LayoutModeButton*>(child.get());
            if (!button)
                continue;
            // The geometry shared by the switches is checked here, so the returned text needs only
            // id and x. The section starts at y 100, which puts its switches 21 below its top. The
            // first of the two mode ids names the switch, whatever state it is in.
            EXPECT_EQ(button->y(), 121);
            EXPECT_EQ(button->width(), 48);
            EXPECT_EQ(button->height(), 48);
            EXPECT_EQ(button->m_modeIds.size(), 2u);
            shown.push_back(button->m_modeIds.front().text() + L"@" + std::to_wstring(button->x()));
        }
        return shown;
    }
    LayoutModeButton& switchAt(std::size_t index) const {
        // A wrong index or another kind of child throws here, so the test fails instead of reading
        // a wrong object.
        return dynamic_cast<LayoutModeButton&>(*m_page->children().at(index));
    }
    // A press as the button takes it: its state goes to the other mode.
    void toggle(std::size_t index) const { switchAt(index).activate(ZendalLayoutEvent(), nullptr); }
    std::size_t columnsOf(const std::wstring& label) const {
        const auto& columns = gKvTestPtr->dataViewColInfos();
        return static_cast<std::size_t>(std::count_if(columns.begin(), columns.end(),
                                                      [&label](const auto& column) { return column.label == label; }));
    }

    TestsSettingsManager m_testsSettings;
    // Declared after the manager whose address it holds: members are destroyed in reverse order,
    // so the substitution ends before the manager goes.
    ZendalInstanceSeam<TestsSettingsManager>::Scoped m_useTestsSettings{&m_testsSettings};
    SmartCountedPtr<KvDataStep> m_dataStep{new KvDataStep};
    ZendalLayoutWindow::Window m_page{new ZendalLayoutWindow(0, 0, 300, 400, L"Page")};
};

TEST_F(CoefficientDefinitionSectionWhereTest, EachKindOfCoefficientGetsItsSwitchesInPlaceOrder) {
    const auto formula = [] {
        const KvCoefficientPtr tool(new FormulaVisualToolCoefficients);
        tool->addToolCoefficient(Labelled(new FormulaSuperCoefficient, L"F1"));
        return tool;
    };
    const auto variable = [] {
        const KvCoefficientPtr tool(new VariableVisualToolCoefficients);
        tool->addToolCoefficient(Labelled(new KvCoefficient(false), L"Var1"));
        return tool;
    };
    struct Case {
        const char* name;
        KvCoefficientPtr coefficient;
        std::vector<std::wstring> switches;
    };
    const std::vector<Case> cases = {
        {"plain",
         Labelled(new KvCoefficient(false), L"Peak"),
         {L"CoefWhereResultsShow@16", L"CoefWhereDataViewShow@80", L"CoefWhereGraphShow@144",
          L"CoefWherePinShow@208", L"CoefWhereSlopeShow@272"}},
        {"multi-run: the graph switch comes first",
         Labelled(new MultiRunResult, L"Max"),
         {L"CoefWhereGraphShow@16", L"CoefWherePinShow@80", L"CoefWhereSlopeShow@144"}},
        {"formula tool: no pin, no slope",
         formula(),
         {L"CoefWhereResultsShow@16", L"CoefWhereDataViewShow@80", L"CoefWhereGraphShow@144"}},
        {"variable tool: no pin, no slope",
         variable(),
         {L"CoefWhereResultsShow@16", L"CoefWhereDataViewShow@80", L"CoefWhereGraphShow@144"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        build(test.coefficient);
        EXPECT_EQ(switches(), test.switches);
        // The graph switch has its own button class. It stands at index 0 when the row starts with
        // it, and otherwise at 2, behind results and data view.
        EXPECT_TRUE(dynamic_cast<LayoutWhereButton*>(
            &switchAt(test.switches.front().starts_with(L"CoefWhereGraph") ? 0 : 2)));
    }

    // Locked: the same switches, every one disabled.
    const KvCoefficientPtr locked = Labelled(new KvCoefficient(false), L"Locked");
    locked->setLockedFromEditing(1);
    build(locked);
    ASSERT_EQ(m_page->children().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_TRUE(switchAt(i).m_disabled) << i;

    // Collapsed: the states are read, no switch is made.
    m_testsSettings.firstRecord("TestsSettings")->setFieldText(ZendalDataGuid(L"SectionExpandedWhere"), L"0");
    // Mixed modes, so that the checks can tell a "No", read as a Hide state, from a "Yes", read as
    // a Show state.
    locked->setDisplayModes(L"No", L"Yes", L"No", L"Yes");
    const auto collapsed = build(locked);
    EXPECT_TRUE(m_page->children().empty());
    EXPECT_EQ(collapsed->resultsState()->text(), L"CoefWhereResultsHide");
    EXPECT_EQ(collapsed->dataViewState()->text(), L"CoefWhereDataViewShow");
    EXPECT_EQ(collapsed->slopeState()->text(), L"CoefWhereSlopeShow");
}

TEST_F(CoefficientDefinitionSectionWhereTest, TheDisplaySwitchesWriteFourModesAndOnlyThePinAnswersTrue) {
    const KvCoefficientPtr peak = Labelled(new KvCoefficient(false), L"Peak");
    peak->setDisplayModes(L"Yes", L"Yes", L"Yes", L"Yes");
    m_dataStep->dataCoefficients()->push_back(peak);
    gKvTestPtr->syncDataViewColumn(peak, L"Peak");
    ASSERT_EQ(columnsOf(L"Peak"), 1u);
    const auto section = build(peak);

    // The data-view switch: the four modes written, the column gone, no recomputation.
    toggle(1);
    EXPECT_EQ(section->dataViewState()->text(), L"CoefWhereDataViewHide");
    EXPECT_FALSE(section->applyEdits());
    EXPECT_EQ(peak->getModeDataView(), L"No");
    EXPECT_EQ(peak->getModeResults() + peak->getModeGraph() + peak->getModeSlope(), L"YesYesYes");
    EXPECT_EQ(columnsOf(L"Peak"), 0u);
    EXPECT_TRUE(RePlacePinnedBoxes);
    // The results switch alone: written again, still false.
    toggle(0);
    EXPECT_FALSE(section->applyEdits());
    EXPECT_EQ(peak->getModeResults(), L"No");

    // The pin: true once, when it changes.
    toggle(3);
    EXPECT_TRUE(section->applyEdits());
    EXPECT_EQ(peak->getInfoBoxDisplayRectanglePinned(), 2);
    EXPECT_FALSE(section->applyEdits());
    toggle(3);
    EXPECT_TRUE(section->applyEdits());
    EXPECT_EQ(peak->getInfoBoxDisplayRectanglePinned(), 0);

    // A pinned value of 1 reads as not pinned, and an unchanged "No" leaves it as it is.
    peak->setInfoBoxDisplayRectanglePinned(1);
    // The state was already Hide after the second pin press, so reading a stored 1 as not pinned
    // changes nothing and the answer is false. Of the values 0, 1 and 2 used here, 2 alone reads
    // as pinned.
    EXPECT_FALSE(section->refreshEdits());
    EXPECT_EQ(section->pinState()->text(), L"CoefWherePinHide");
    EXPECT_FALSE(section->applyEdits());
    EXPECT_EQ(peak->getInfoBoxDisplayRectanglePinned(), 1);
    peak->setInfoBoxDisplayRectanglePinned(2);
    section->refreshEdits();
    EXPECT_EQ(section->pinState()->text(), L"CoefWherePinShow");
    EXPECT_EQ(switchAt(3).currentMode().text(), L"CoefWherePinShow") << "the switch shows the re-read state";
}

TEST_F(CoefficientDefinitionSectionWhereTest, AFormulaToolsSwitchesNeverAnswerTrue) {
    const KvCoefficientPtr tool(new FormulaVisualToolCoefficients);
    const KvCoefficientPtr formula = Labelled(new FormulaSuperCoefficient, L"F1");
    tool->addToolCoefficient(formula);
    m_dataStep->dataCoefficients()->push_back(formula);
    const auto section = build(tool);
    toggle(1);
    EXPECT_FALSE(section->applyEdits());
    // The switch's starting mode is not fixed by the test, so the expected text is derived from
    // the state after the press. The section was built for the tool, yet the mode lands on the
    // tool's coefficient.
    EXPECT_EQ(formula->getModeDataView(), section->dataViewState()->text() == L"CoefWhereDataViewShow" ? L"Yes" : L"No");
    formula->setInfoBoxDisplayRectanglePinned(2);
    // A formula tool has no pin switch to press, so the state is set directly. It now contradicts
    // the stored 2, and applyEdits() must still leave that value alone.
    section->pinState()->fromWideString(L"CoefWherePinHide");
    EXPECT_FALSE(section->applyEdits());
    EXPECT_EQ(formula->getInfoBoxDisplayRectanglePinned(), 2);
}

} // namespace
