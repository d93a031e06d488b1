// The whole program's definition views of tool results as the operator works them: in the test step
// editor, the data step's second result of a two-result tool opened, renamed, its input axes and its
// shared scope; after a run, a peak tool's algorithm changed and the unlocked results deleted on a
// locked test.

#include "MainProgramFixture.h"

#include "CoefficientDefinitionAlgorithm.h"
#include "CoefficientDefinitionSectionName.h"
#include "CoefficientDefinitionSectionScope.h"
#include "CoefficientDefinitionView.h"
#include "CurvePosition.h"
#include "EditingHelpers.h"
#include "FormDataStep.h"
#include "FormTestView.h"
#include "KvDataStep.h"
#include "KvFormExpandedStep.h"
#include "KvFormTestSteps.h"
#include "KvTest.h"
#include "LayoutCodes.h"
#include "LayoutSimpleComboBox.h"
#include "MinMaxSuperCoefficient.h"
#include "MinMaxVisualTool.h"
#include "PanelLowerLeft.h"
#include "PeakValleyVisualTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class MainProgramBuilderTest : public MainProgramFixture {};
class MainProgramToolsAfterRunTest : public MainProgramFixture {};

template <class Section> Section* SectionOf(CoefficientDefinitionView& view) {
    for (const CoefficientDefinitionSectionPtr& section : view.sections())
        if (auto* const found = dynamic_cast<Section*>(section.get()))
            return found;
    return nullptr;
}

// The view's choice boxes in the order the algorithm section adds them: algorithm, then input axis.
std::vector<LayoutSimpleComboBox*> ChoiceBoxes(CoefficientDefinitionView& view) {
    std::vector<LayoutSimpleComboBox*> boxes;
    for (const auto& child : view.children())
        if (auto* const box = dynamic_cast<LayoutSimpleComboBox*>(child.get());
            box && !child->isMarkedForRemoval())
            boxes.push_back(box);
    return boxes;
}

std::vector<std::wstring> Modes(const LayoutSimpleComboBox& box) {
    std::vector<std::wstring> ids;
    for (const ZendalDataGuid& id : box.m_modeIds)
        ids.push_back(id.text());
    return ids;
}

KvFormTestSteps* Editor() {
    return dynamic_cast<KvFormTestSteps*>(CentrePage());
}

// The definition view the data step's open row shows, once it edits a coefficient.
CoefficientDefinitionView* DataStepDefinition() {
    KvFormTestSteps* const editor = Editor();
    CoefficientDefinitionView* const view = editor ? FindWindow<CoefficientDefinitionView>(*editor) : nullptr;
    return view && gEditedCoefficient ? view : nullptr;
}

void Post(const wchar_t* id, const std::wstring& text1 = {}, const std::wstring& text2 = {},
          const std::wstring& text3 = {}) {
    TarvishProduct::instance().postMessage(ZendalDataGuid(id), LayoutCode::kEvent, text1, text2, text3, L"",
                                           L"");
}

std::wstring StepText(const KvCoefficientPtr& coefficient) {
    return coefficient->getScope(0)->field().toWideString();
}

// Minimum and maximum of one tool, as the graph's tool puts them into the data step.
KvCoefficientPtr Extreme(const wchar_t* label, bool minimum) {
    const KvCoefficientPtr extreme(new MinMaxSuperCoefficient(1, 1, minimum, L"TbMinMax"));
    extreme->setLabel(label);
    extreme->setGroupId(L"MinMax1");
    return extreme;
}

} // namespace

// A sample with a cross-section but no gauge length; a min-max tool's "Max" chosen in the data step's
// list opens on its own tab, takes the new label, offers stress but not strain, and keeps one scope for
// both results whether a typed step is refused or taken.
TEST_F(MainProgramBuilderTest, TheSecondResultOfAToolOpensOnItsTabAndItsToolKeepsOneScope) {
    OperatorScript* script = nullptr;
    ScriptedApplication* application = nullptr;
    const KvCoefficientPtr min = Extreme(L"Min", true);
    const KvCoefficientPtr max = Extreme(L"Max", false);
    std::wstring shownTab;
    std::vector<std::wstring> axes;
    std::vector<std::wstring> labelsAfterRename;
    std::wstring refusedMin, refusedMax, takenMin, takenMax;
    const auto scope = []() -> CoefficientDefinitionSectionScope* {
        CoefficientDefinitionView* const view = DataStepDefinition();
        return view ? SectionOf<CoefficientDefinitionSectionScope>(*view) : nullptr;
    };
    std::vector<ScriptedApplication::Step> steps = {
        [&] {
            if (ScriptedApplication::currentState() != L"StandardDesktop" ||
                !dynamic_cast<FormTestView*>(CentrePage()) || !StartUpMessagesPutAway())
                return false;
            ScriptedApplication::post(L"TestsStepsMode");
            return true;
        },
        [&] {
            if (!gKvTestPtr || !Editor() ||
                Coordinator::instance().mode().text() != Coordinator::kModeTestsSteps)
                return false;
            ScriptedApplication::post(L"TbSample");
            return true;
        },
        // The sample opens, and "Done" closes it.
        [&] {
            KvFormTestSteps* const editor = Editor();
            if (!gKvTestPtr->findSampleStep() || !editor || !FindWindow<KvFormExpandedStep>(*editor))
                return false;
            ScriptedApplication::post(L"Done");
            return true;
        },
        // The tool's two results in the data step, and the data step opened as a press on its row does.
        [&] {
            if (gKvTestPtr->getSelectedStep())
                return false;
            // The sample's area, without a gauge length or a length.
            const KvTestStepPtr sample = gKvTestPtr->findSampleStep();
            sample->findCoefficient(ZendalDataGuid(L"CoefShapeArea"))->setValueText(L"20");
            for (const wchar_t* length : {L"CoefShapeGaugeLength", L"CoefShapeLength"})
                if (const KvCoefficientPtr unset = sample->findCoefficient(ZendalDataGuid(length)))
                    unset->setValueText(L"1000000000000.0");
            KvTestStep* const dataStep = gKvTestPtr->findDataStep();
            dataStep->dataCoefficients()->push_back(min);
            dataStep->dataCoefficients()->push_back(max);
            const std::vector<KvTestStepPtr>& all = gKvTestPtr->steps();
            const auto found = std::find_if(all.begin(), all.end(), [dataStep](const KvTestStepPtr& step) {
                return step.get() == dataStep;
            });
            gKvTestPtr->selectStep(static_cast<std::int32_t>(found - all.begin()));
            return true;
        },
        // "Max" pressed in the data step's list, as its page reports the press.
        [&] {
            KvFormTestSteps* const editor = Editor();
            if (!editor || !FindWindow<FormDataStep>(*editor))
                return false;
            auto* const dataStep = dynamic_cast<KvDataStep*>(gKvTestPtr->findDataStep());
            dataStep->setSelectedIndex(1);
            Post(L"UpdateSelectedCoefLeaveCoef", {}, {}, max->label());
            return true;
        },
        [&] {
            CoefficientDefinitionView* const view = DataStepDefinition();
            auto* const name = view ? SectionOf<CoefficientDefinitionSectionName>(*view) : nullptr;
            if (!name || !name->labelField().isBuilt())
                return false;
            shownTab = gEditedCoefficient->label();
            const std::vector<LayoutSimpleComboBox*> boxes = ChoiceBoxes(*view);
            if (boxes.size() > 1)
                axes = Modes(*boxes[1]);
            name->labelField().value->fromWideString(L"Top");
            ScriptedApplication::post(L"LostFocus");
            return true;
        },
        [&] {
            if (min->label() != L"Top" && max->label() != L"Top")
                return false;
            labelsAfterRename = {min->label(), max->label()};
            CoefficientDefinitionSectionScope* const section = scope();
            if (!section || !section->stepValue(0))
                return false;
            // The first result's own label: that one refuses it, the other would take it.
            section->stepValue(0)->fromWideString(min->label());
            ScriptedApplication::post(L"LostFocus");
            return true;
        },
        [&] {
            refusedMin = StepText(min);
            refusedMax = StepText(max);
            CoefficientDefinitionSectionScope* const section = scope();
            if (!section || !section->stepValue(0))
                return false;
            section->stepValue(0)->fromWideString(L"2");
            ScriptedApplication::post(L"LostFocus");
            return true;
        },
        [&] {
            if (StepText(min) != L"2" && StepText(max) != L"2")
                return false;
            takenMin = StepText(min);
            takenMax = StepText(max);
            TarvishProduct::instance().osMain()->closeMainWindow();
            return true;
        },
    };
    installScreens({}, steps, OperatorScript::kNoTest, &script, &application);
    runProgram();
    ASSERT_TRUE(application);
    EXPECT_EQ(application->stepsDone(), steps.size())
        << ProcessTest::ReadFile(dataDir() + "/stage-errors.txt");
    EXPECT_EQ(shownTab, L"Max") << "the page opens on the tab of the result chosen";
    EXPECT_EQ(labelsAfterRename, (std::vector<std::wstring>{L"Min", L"Top"}))
        << "the shown result is renamed";
    EXPECT_EQ(axes, (std::vector<std::wstring>{L"LoadInputAxis", L"DistanceInputAxis", L"StressInputAxis"}))
        << "stress with the cross-section, no strain without a gauge length";
    EXPECT_EQ(refusedMin, L"1") << "a refused step is kept by neither";
    EXPECT_EQ(refusedMax, refusedMin);
    EXPECT_EQ(takenMin, L"2");
    EXPECT_EQ(takenMax, L"2");
    expectNoExceptionLogged();
}

// After a run: a peak tool's algorithm chosen in its definition makes the graph's tool again for it, and
// "DeleteAllUnlockedCoefficients" on the test locked takes the multi-run tool off the graph and keeps
// the peak tool.
TEST_F(MainProgramToolsAfterRunTest, APeakToolsNewAlgorithmRemakesItAndALockedTestLosesItsMultiRunTool) {
    OperatorScript* script = nullptr;
    ScriptedApplication* application = nullptr;
    SmartCountedPtr<PeakVisualTool> peak;
    SmartCountedPtr<MinMaxMultiRunTool> multiRun;
    std::int32_t peakResultsBefore = -1;
    std::int32_t peakResultsAfter = -1;
    std::wstring algorithmAfter;
    bool multiRunLeft = true;
    bool peakKept = false;
    const auto onGraph = [](const GraphAnnotation* tool) {
        const std::vector<VisualToolPtr> tools = gKvTestPtr->graphAnnotations().tools();
        return std::any_of(tools.begin(), tools.end(),
                           [tool](const VisualToolPtr& each) { return each.get() == tool; });
    };
    std::vector<ScriptedApplication::Step> steps = RunFixtureOnceSteps([&] {
        // The tools the operator placed before the run: the average of the peaks, and a maximum over runs.
        peak = SmartCountedPtr<PeakVisualTool>(
            new PeakVisualTool(CurvePosition(), true, 2, L"AverageAlgorithm", 25.0, 1));
        multiRun = SmartCountedPtr<MinMaxMultiRunTool>(
            new MinMaxMultiRunTool(CurvePosition(), CurvePosition(), true, 2, false));
        gKvTestPtr->graphAnnotations().add(VisualToolPtr(peak));
        gKvTestPtr->graphAnnotations().add(VisualToolPtr(multiRun));
    });
    const std::vector<ScriptedApplication::Step> definition = {
        [&] {
            // The peak tool's definition, as a press on the tool opens it.
            Post(L"SwitchToCoefficientDefinitionView", peak->toolId(), peak->toolKey(),
                 peak->coefficientAt(0)->label());
            return true;
        },
        [&] {
            CoefficientDefinitionView* const view = LowerLeftPage<CoefficientDefinitionView>();
            if (!view || !gEditedCoefficient || !SectionOf<CoefficientDefinitionAlgorithm>(*view))
                return false;
            const std::vector<LayoutSimpleComboBox*> boxes = ChoiceBoxes(*view);
            if (boxes.empty() || !StartUpMessagesPutAway())
                return false;
            peakResultsBefore = peak->coefficientCount();
            // The box steps on from the average to the first algorithm, the numbered peak.
            ClickAt(*boxes.front(), boxes.front()->width() / 2, boxes.front()->height() / 2);
            return true;
        },
        [&] {
            if (peak->coefficientCount() == peakResultsBefore)
                return false;
            peakResultsAfter = peak->coefficientCount();
            algorithmAfter = peak->coefficientAt(0)->getCurrentAlgorithmId();
            if (!LowerLeftPage<CoefficientDefinitionView>())
                return false;
            const KvCoefficientPtr lock =
                gKvTestPtr->steps().front()->findCoefficient(ZendalDataGuid(L"CoefLockTest"));
            if (!lock) {
                ADD_FAILURE() << "the pre-test step has no lock";
                return true;
            }
            lock->setValueText(L"Yes");
            ScriptedApplication::post(L"DeleteAllUnlockedCoefficients");
            return true;
        },
        [&] {
            if (LowerLeftPage<CoefficientDefinitionView>() && gEditedCoefficient)
                return false;
            multiRunLeft = onGraph(multiRun.get());
            peakKept = onGraph(peak.get());
            TarvishProduct::instance().osMain()->closeMainWindow();
            return true;
        },
    };
    steps.insert(steps.end(), definition.begin(), definition.end());
    installScreens({}, steps, OperatorScript::kNoTest, &script, &application);
    runProgram();
    ASSERT_TRUE(application);
    EXPECT_EQ(application->stepsDone(), steps.size())
        << ProcessTest::ReadFile(dataDir() + "/stage-errors.txt");
    EXPECT_EQ(peakResultsBefore, 1) << "the average: one result";
    EXPECT_EQ(peakResultsAfter, 3) << "the numbered peak: load, distance and time";
    EXPECT_EQ(algorithmAfter, L"NumberedAlgorithm");
    EXPECT_FALSE(multiRunLeft) << "a multi-run tool is temporary on a locked test";
    EXPECT_TRUE(peakKept);
    expectNoExceptionLogged();
    for (const std::string& failure : m_relay->failures())
        ADD_FAILURE() << failure;
}
