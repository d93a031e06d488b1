/*
 * Runs the whole program once and checks which definition sections two tools show, and that a
 * units change on one of them recomputes its result on the finished run. Scripted steps do the
 * operator's part: each returns false until the screen or run it needs is there, and otherwise
 * posts a message or clicks for the next step to pick up. What the steps see goes into locals of
 * the test body, which are compared after the program has ended.
 */
#include "CoefficientDefinitionSectionFormula.h"
#include "CoefficientDefinitionSectionScope.h"
#include "CoefficientDefinitionSectionWhere.h"
#include "CoefficientDefinitionView.h"
#include "EditingHelpers.h"
#include "FormTestResultsView.h"
#include "FormulaKeypadKeys.h"
#include "FormulaSuperCoefficient.h"
#include "KvRun.h"
#include "KvTest.h"
#include "LayoutCodes.h"
#include "LayoutFormulaButton.h"
#include "LayoutScopeUnitsDisplay.h"
#include "MainProgramFixture.h"
#include "MinMaxSuperCoefficient.h"
#include "PanelLowerLeft.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MainProgramDefinitionSectionsTest : public MainProgramFixture {};

// The content sections of the stack by kind, in stack order.
std::vector<std::wstring> ContentSections(const CoefficientDefinitionView& view) {
    // A section that is none of the three kinds is skipped, so the list can be shorter than the
    // view's own.
    std::vector<std::wstring> kinds;
    for (const CoefficientDefinitionSectionPtr& section : view.sections()) {
        if (dynamic_cast<CoefficientDefinitionSectionWhere*>(section.get()))
            kinds.emplace_back(L"Where");
        else if (dynamic_cast<CoefficientDefinitionSectionFormula*>(section.get()))
            kinds.emplace_back(L"Formula");
        else if (dynamic_cast<CoefficientDefinitionSectionScope*>(section.get()))
            kinds.emplace_back(L"Scope");
    }
    return kinds;
}

// Asks for a tool's definition view by message. The tool is named by its group id, so the value
// passed here has to match the one given to setGroupId.
void Open(const wchar_t* toolbarId, const wchar_t* tool, const std::wstring& label) {
    TarvishProduct::instance().postMessage(ZendalDataGuid(L"SwitchToCoefficientDefinitionView"), LayoutCode::kEvent,
                                           toolbarId, tool, label, L"", L"");
}

TEST_F(MainProgramDefinitionSectionsTest, AToolsDefinitionShowsItsSectionsAndAUnitsChangeRecomputesOnTheRun) {
    OperatorScript* script = nullptr;
    ScriptedApplication* application = nullptr;
    const auto post = [](const wchar_t* id) { ScriptedApplication::post(id); };
    KvCoefficientPtr maximum;
    // Two tools the operator placed before the run: a formula and a maximum of load between two bounds.
    std::vector<ScriptedApplication::Step> steps = RunFixtureOnceSteps([&maximum] {
        // Runs after the fixture test was saved and opened again, so the tools go into the opened
        // test, ahead of its run.
        const KvCoefficientPtr formula(new FormulaSuperCoefficient);
        formula->setLabel(L"F1");
        formula->setGroupTypeId(L"TbFormula");
        formula->setGroupId(L"Formula1");
        // Kept outside the lambda as well, because later steps read the scopes, run id and
        // revision of this same object.
        maximum = KvCoefficientPtr(new MinMaxSuperCoefficient(1, 2, false, L"TbMinMax"));
        maximum->setGroupId(L"MinMax1");
        std::vector<KvCoefficientPtr>& results = *gKvTestPtr->findDataStep()->dataCoefficients();
        results.push_back(formula);
        results.push_back(maximum);
    });
    std::vector<std::wstring> formulaSections;
    std::vector<std::wstring> formulaKeys;
    std::vector<std::wstring> toolSections;
    ZendalDataGuid runId;
    std::int32_t revisionBefore = -1;
    std::int32_t kindBefore = -1;
    // Held so that the rebuilt view cannot be given the old one's address.
    SmartCountedPtr<ZendalLayoutWindow> unitsView;
    std::vector<std::int32_t> kindsAfter;
    std::wstring unitsShownAfter;
    const std::vector<ScriptedApplication::Step> definition = {
        [&] {
            Open(L"TbFormula", L"Formula1", L"F1");
            return true;
        },
        [&] {
            const CoefficientDefinitionView* const view = LowerLeftPage<CoefficientDefinitionView>();
            // The edited coefficient is checked along with the view, since both tools open the
            // same class of view; the step for the second tool asks for the opposite answer.
            if (!view || !gEditedCoefficient || !gEditedCoefficient->hasFormulaSection())
                return false;
            // Nothing below returns false, so the keys are appended in a single pass and cannot be
            // doubled by a retry.
            formulaSections = ContentSections(*view);
            for (const auto& child : view->children())
                if (dynamic_cast<const LayoutFormulaButton*>(child.get()))
                    formulaKeys.push_back(child->id().text());
            post(L"DoneCoefDefinition");
            return true;
        },
        [&] {
            // The second tool is opened after the results view has come back, which shows that the
            // first definition was closed.
            if (!LowerLeftPage<FormTestResultsView>())
                return false;
            Open(L"TbMinMax", L"MinMax1", maximum->label());
            return true;
        },
        [&] {
            CoefficientDefinitionView* const view = LowerLeftPage<CoefficientDefinitionView>();
            if (!view || !gEditedCoefficient || gEditedCoefficient->hasFormulaSection())
                return false;
            // Assigned rather than appended, because this step can still return false further down
            // and start over.
            toolSections = ContentSections(*view);
            // The first bound's units button: the second scope button of the view (after the connect code).
            const LayoutScopeUnitsDisplay* units = nullptr;
            int seen = 0;
            for (const auto& child : view->children())
                if (const auto* const button = dynamic_cast<const LayoutScopeUnitsDisplay*>(child.get()))
                    if (++seen == 2)
                        units = button;
            if (!units)
                return false;
            // The click waits for the run's own updates, which would compute the tool again without it.
            const KvRun& run = *gKvTestPtr->runs().front();
            if (!run.hasSamples() || run.needsResults() || run.needsGraphs())
                return false;
            runId = run.runId();
            revisionBefore = maximum->getRevisionNo();
            kindBefore = maximum->getScope(0)->fromOffset()->textType();
            // With the run id emptied, a filled one in the next step can only come from a new
            // computation.
            maximum->setRunId(ZendalDataGuid());
            unitsView = dynamic_cast<PanelLowerLeft*>(CentrePage())->children().front();
            ClickAt(*units, units->width() / 2, units->height() / 2);
            return true;
        },
        [&] {
            // The change recomputed the result on the run and the view came back with editors of the new
            // kind.
            CoefficientDefinitionView* const view = LowerLeftPage<CoefficientDefinitionView>();
            // Until the result is computed and the view replaced, the old view may still be
            // showing.
            if (maximum->getRunId().text().empty() || !view || view == unitsView.get())
                return false;
            // The old view has served its comparison and is let go before the main window closes.
            unitsView.reset();
            // Every scope is read, as the click on one bound's units is expected to change both.
            for (std::int32_t point = 0; point < maximum->scopeCount(); ++point)
                kindsAfter.push_back(maximum->getScope(point)->fromOffset()->textType());
            for (const CoefficientDefinitionSectionPtr& section : view->sections())
                if (auto* const scope = dynamic_cast<CoefficientDefinitionSectionScope*>(section.get()))
                    unitsShownAfter = scope->unitsSelection(0).text();
            TarvishProduct::instance().osMain()->closeMainWindow();
            return true;
        },
    };
    steps.insert(steps.end(), definition.begin(), definition.end());
    // With kNoTest the operator script presses nothing and leaves the program to the steps.
    installScreens({}, steps, OperatorScript::kNoTest, &script, &application);
    runProgram();
    ASSERT_TRUE(application);
    // Three fixture steps and five of this test make 8; a lower count means a step never became
    // ready.
    EXPECT_EQ(application->stepsDone(), steps.size()) << ProcessTest::ReadFile(dataDir() + "/stage-errors.txt");
    EXPECT_EQ(formulaSections, (std::vector<std::wstring>{L"Where", L"Formula"}));
    // The formula section's key pad: a key button for every key of the pad, in the pad's order.
    std::vector<std::wstring> padKeys;
    for (const FormulaKeypadKey& key : FormulaKeypadKeys()) {
        // The first empty key ends the pad's table.
        if (std::wstring_view(key.key).empty())
            break;
        padKeys.emplace_back(key.key);
    }
    // Without this, two empty lists would pass the comparison below.
    EXPECT_FALSE(padKeys.empty());
    EXPECT_EQ(formulaKeys, padKeys);
    EXPECT_EQ(toolSections, (std::vector<std::wstring>{L"Where", L"Scope"}));
    EXPECT_EQ(kindBefore, 2) << "a distance offset";
    EXPECT_EQ(kindsAfter, (std::vector<std::int32_t>{1, 1})) << "both bounds now load offsets";
    EXPECT_EQ(unitsShownAfter, L"LoadN");
    ASSERT_TRUE(maximum);
    EXPECT_EQ(maximum->getRunId().text(), runId.text()) << "computed on run 1";
    EXPECT_GT(maximum->getRevisionNo(), revisionBefore);
    expectNoExceptionLogged();
    for (const std::string& failure : m_relay->failures())
        ADD_FAILURE() << failure;
}

} // namespace
