// The whole program's step editor as the operator types into it: a push step's target typed as a plain
// number is a push (stored, sent and run as a compression), stored push targets of either sign open and
// run as they were, and a value typed into a step's box stays when the next click lands below the steps.

#include "MainProgramFixture.h"

#include "FormTestView.h"
#include "FormYesNo.h"
#include "KvFormTestSteps.h"
#include "MinMaxSuperCoefficient.h"
#include "PanelLowerLeft.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalLayoutListWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

namespace {

class MainProgramStepEditorFixture : public MainProgramFixture {
protected:
    // The program run through the operator's steps, every one of them done.
    void runSteps(const std::vector<ScriptedApplication::Step>& steps) {
        OperatorScript* script = nullptr;
        ScriptedApplication* application = nullptr;
        installScreens({}, steps, OperatorScript::kNoTest, &script, &application);
        runProgram();
        ASSERT_TRUE(application);
        EXPECT_EQ(application->stepsDone(), steps.size())
            << ProcessTest::ReadFile(dataDir() + "/stage-errors.txt");
    }
};

class MainProgramPushStepTest : public MainProgramStepEditorFixture {
protected:
    // A stiff specimen: the stage's straight-line load reaches 100 N within 2 mm.
    void beforeStageStarts() override {
        writeDataFile("Settings/DemoStage.ini", "[ControllerEmulator]\nPercentNoise=0\n[Data]\nSlope=50\n");
    }
};
class MainProgramStoredPushStepTest : public MainProgramPushStepTest {};
class MainProgramStepListClickTest : public MainProgramStepEditorFixture {};

constexpr const wchar_t* kSpeedText = L"120";
constexpr float kPushedLoad = -100.0f;

KvFormTestSteps* Editor() {
    return Coordinator::instance().mode().text() == Coordinator::kModeTestsSteps
               ? dynamic_cast<KvFormTestSteps*>(CentrePage())
               : nullptr;
}

double Number(const std::wstring& text) {
    return std::wcstod(text.c_str(), nullptr);
}

std::wstring ValueText(const KvTestStep& step, const wchar_t* key) {
    return step.findCoefficient(ZendalDataGuid(key))->valueHolder()->toWideString();
}

// The test of the name alone selected in the tests view, and the message posted for it.
void PickTest(const wchar_t* name, const wchar_t* message) {
    TestManager::instance().refresh({});
    TestManager::instance().deselectAll();
    TestManager::instance().selectByName(name);
    ScriptedApplication::post(message);
}

// The test saved in the tests folder and opened for editing from the tests view, once the desktop shows;
// `withResults` adds the data step's results first.
ScriptedApplication::Step OpenInBuilder(const wchar_t* name, std::vector<FixtureStep> steps,
                                        std::function<void(KvTest&)> withResults = {}) {
    return [name, steps, withResults] {
        if (ScriptedApplication::currentState() != L"StandardDesktop" ||
            !dynamic_cast<FormTestView*>(CentrePage()) || !StartUpMessagesPutAway())
            return false;
        const KvTestPtr test = MakeTestOfSteps(std::wstring(name) + L".vnttestdef", steps);
        if (withResults)
            withResults(*test);
        EXPECT_TRUE(SaveCurrentTest(gKvTestPtr, std::wstring(name) + L".vnttestdef", true));
        gKvTestPtr.reset();
        PickTest(name, L"OpenTest");
        return true;
    };
}

// A click in the middle of the step's row of the builder's list.
ScriptedApplication::Step ClickStepRow(int row) {
    return [row] {
        KvFormTestSteps* const page = Editor();
        if (!gKvTestPtr || !page || !page->stepList() || gKvTestPtr->stepExpanded() ||
            !StartUpMessagesPutAway())
            return false;
        const ZendalLayoutListWindow& list = *page->stepList();
        const int height = list.rowHeight();
        ClickAt(list, list.width() / 2, (row - list.firstRow() + list.headerRows()) * height + height / 2);
        return true;
    };
}

// The box's text is what was typed: the digits alone, or after the "-" a push box puts before them.
bool ShowsTyped(const ZendalLayoutEditBox& box, const std::string& text) {
    const std::string shown = Vantrel::Text::ToUtf8(box.editor()->text());
    return shown == text || shown == "-" + text;
}

// Once the open step shows the box, a click on it unless it already has the keyboard with its text selected
// (a click there would place the caret inside the text); then the text typed once it has the keyboard, until
// the box shows it.
std::vector<ScriptedApplication::Step> TypeInto(const wchar_t* id, std::string text) {
    return {
        [id] {
            KvFormTestSteps* const page = Editor();
            ZendalLayoutEditBox* const box = page ? FindEditBox(*page, id) : nullptr;
            if (!box || !StartUpMessagesPutAway())
                return false;
            if (!box->isFocused())
                ClickAt(*box, box->width() / 2, box->height() / 2);
            return true;
        },
        [id, text] {
            KvFormTestSteps* const page = Editor();
            ZendalLayoutEditBox* const box = page ? FindEditBox(*page, id) : nullptr;
            if (!box || !box->isFocused())
                return false;
            ScriptedApplication::typeText(text);
            return true;
        },
        // Keys lost while the box was taking the keyboard, or typed where a late click put the caret, are
        // mended as the operator would: the caret to the end, the text rubbed out, the text typed again.
        [id, text, frames = 0]() mutable {
            KvFormTestSteps* const page = Editor();
            ZendalLayoutEditBox* const box = page ? FindEditBox(*page, id) : nullptr;
            if (box && ShowsTyped(*box, text))
                return true;
            if (box && box->isFocused() && ++frames % 30 == 0) {
                const std::size_t length = box->editor()->text().size();
                for (std::size_t key = 0; key < length; ++key)
                    ScriptedApplication::pressKey(SDLK_RIGHT, KMOD_NONE);
                for (std::size_t key = 0; key < length; ++key)
                    ScriptedApplication::pressKey(SDLK_BACKSPACE, KMOD_NONE);
                ScriptedApplication::typeText(text);
            }
            return false;
        },
    };
}

// A click on the builder's "Done", as the operator presses it.
bool ClickDone() {
    const ZendalLayoutWindow* done = FindButton(*TarvishProduct::instance().topWindow(), L"Done");
    if (!done)
        return false;
    ClickAt(*done, done->width() / 2, done->height() / 2);
    return true;
}

// The open step closed by "Done", pressed again while it stays open (its first press may only let go of
// the selected result).
ScriptedApplication::Step CloseStep() {
    return [presses = 0]() mutable {
        if (!gKvTestPtr || !Editor())
            return false;
        if (!gKvTestPtr->stepExpanded())
            return true;
        if (presses++ % 10 == 0)
            ClickDone();
        return false;
    };
}

// The builder left with "Done" and its question answered "Save": the saved test is run from the tests
// view.
std::vector<ScriptedApplication::Step> SaveAndStart(const wchar_t* name) {
    return {
        [] { return gKvTestPtr && !gKvTestPtr->stepExpanded() && Editor() && ClickDone(); },
        [] {
            FormYesNo* const question = NewestPopupForm<FormYesNo>();
            if (!question)
                return false;
            EXPECT_TRUE(ClickRightButton(*question)) << "the question has no right button";
            return true;
        },
        // Saved: the tests view shows, and the test's row runs it.
        [name] {
            if (Editor() || !dynamic_cast<FormTestView*>(CentrePage()) || HasPopupWindows())
                return false;
            PickTest(name, L"RunTest");
            return true;
        },
        [name] {
            if (!gKvTestPtr || gKvTestPtr->testName() != name || !dynamic_cast<PanelLowerLeft*>(CentrePage()))
                return false;
            ScriptedApplication::post(L"StartTest");
            return true;
        },
    };
}

// The load targets of the stage's load moves, in order.
std::vector<float> LoadTargets(const std::vector<ControllerCommand>& commands) {
    std::vector<float> targets;
    for (const ControllerCommand& command : commands)
        if (command.m_code == cControllerCommand_gotoLoadAtVelocity)
            targets.push_back(command.m_data1);
    return targets;
}

// Pre-test, data, the moves, post-test.
std::vector<FixtureStep> StepsAround(std::vector<FixtureStep> moves) {
    std::vector<FixtureStep> steps = {
        {L"KvPreTestStep", {{L"CoefLoadCell", L"LoadCellAny"}, {L"CoefSamplingRate", L"100"}}},
        {L"KvDataStep", {}},
    };
    steps.insert(steps.end(), moves.begin(), moves.end());
    steps.push_back({L"KvPostTestStep", {}});
    return steps;
}

// 100 typed as a push's target is the push's 100 N: the box shows it negative, the step stores -100, the
// stage is sent -100 and moves down, the run's samples reach the pushed load, and the results show the
// peak as that load, sign kept.
TEST_F(MainProgramPushStepTest, OneHundredTypedAsAPushTargetPushesTheStageDownToIt) {
    std::wstring shown;
    std::wstring stored;
    float lowestLoad = 0;
    float lowestDistance = 0;
    double shownPeak = 0;
    std::string shownResults;
    std::vector<ScriptedApplication::Step> steps = {
        OpenInBuilder(L"Push", StepsAround({{L"KvPushToLoadStep", {{L"CoefSpeed", kSpeedText}}}}),
                      [](KvTest& test) {
                          const KvCoefficientPtr peak(new MinMaxSuperCoefficient(1, 1, false, L"TbMinMax"));
                          peak->setLabel(kPeak);
                          peak->setDisplayInResults(true);
                          test.findDataStep()->dataCoefficients()->push_back(peak);
                      }),
        ClickStepRow(2),
    };
    for (const ScriptedApplication::Step& step : TypeInto(L"CoefTargetLoad", "100"))
        steps.push_back(step);
    steps.push_back([&] {
        KvFormTestSteps* const page = Editor();
        ZendalLayoutEditBox* const box = page ? FindEditBox(*page, L"CoefTargetLoad") : nullptr;
        if (!box || !box->editor()->text().ends_with(L"100"))
            return false;
        shown = box->editor()->text();
        return true;
    });
    steps.push_back(CloseStep());
    steps.push_back([&] {
        stored = ValueText(*gKvTestPtr->steps().at(2), L"CoefTargetLoad");
        return true;
    });
    for (const ScriptedApplication::Step& step : SaveAndStart(L"Push"))
        steps.push_back(step);
    steps.push_back([&] {
        if (!gKvTestPtr || gKvTestPtr->isRunning() || gKvTestPtr->runs().size() != 1)
            return false;
        const KvRun& run = *gKvTestPtr->runs().front();
        for (const StreamMessagePtr& sample : run.samples()) {
            lowestLoad = std::min(lowestLoad, sample->m_l);
            lowestDistance = std::min(lowestDistance, sample->m_d);
        }
        return true;
    });
    steps.push_back([&] {
        const KvRun& run = *gKvTestPtr->runs().front();
        if (run.needsResults())
            return false;
        shownPeak = ShownResult(kPeak);
        shownResults = testing::PrintToString(ShownResults());
        if (std::isnan(shownPeak))
            return false;
        TarvishProduct::instance().osMain()->closeMainWindow();
        return true;
    });
    ASSERT_NO_FATAL_FAILURE(runSteps(steps));
    EXPECT_EQ(Number(shown), kPushedLoad) << Vantrel::Text::ToUtf8(shown);
    EXPECT_EQ(Number(stored), kPushedLoad) << Vantrel::Text::ToUtf8(stored);
    EXPECT_EQ(LoadTargets(m_relay->commands()), std::vector<float>{kPushedLoad});
    EXPECT_LT(lowestDistance, -1.0f) << "the stage moves down";
    EXPECT_NEAR(lowestLoad, kPushedLoad, 5.0f);
    EXPECT_NEAR(shownPeak, lowestLoad, 0.01) << "the peak is the pushed load: " << shownResults;
    for (const std::string& failure : m_relay->failures())
        ADD_FAILURE() << failure;
    expectNoExceptionLogged();
}

// Push targets stored with either sign open in the editor showing that sign, keep their value when the
// step closes untouched, and are sent as stored.
TEST_F(MainProgramStoredPushStepTest, StoredPushTargetsOfEitherSignOpenAndSendUnchanged) {
    const std::vector<const wchar_t*> targets = {L"100", L"-100"};
    std::vector<FixtureStep> pushes;
    for (const wchar_t* target : targets)
        pushes.push_back({L"KvPushToLoadStep", {{L"CoefTargetLoad", target}, {L"CoefSpeed", kSpeedText}}});
    std::vector<std::wstring> shown;
    std::vector<std::wstring> kept;
    std::vector<ScriptedApplication::Step> steps = {OpenInBuilder(L"Pushes", StepsAround(pushes))};
    for (std::size_t index = 0; index < targets.size(); ++index) {
        steps.push_back(ClickStepRow(static_cast<int>(index) + 2));
        steps.push_back([&] {
            KvFormTestSteps* const page = Editor();
            ZendalLayoutEditBox* const box = page ? FindEditBox(*page, L"CoefTargetLoad") : nullptr;
            if (!box)
                return false;
            shown.push_back(box->editor()->text());
            return true;
        });
        steps.push_back(CloseStep());
    }
    steps.push_back([&] {
        for (std::size_t index = 0; index < targets.size(); ++index)
            kept.push_back(ValueText(*gKvTestPtr->steps().at(index + 2), L"CoefTargetLoad"));
        return true;
    });
    for (const ScriptedApplication::Step& step : SaveAndStart(L"Pushes"))
        steps.push_back(step);
    steps.push_back([&] {
        if (!gKvTestPtr || gKvTestPtr->isRunning() || gKvTestPtr->runs().size() != 1)
            return false;
        TarvishProduct::instance().osMain()->closeMainWindow();
        return true;
    });
    ASSERT_NO_FATAL_FAILURE(runSteps(steps));
    ASSERT_EQ(shown.size(), targets.size());
    ASSERT_EQ(kept.size(), targets.size());
    for (std::size_t index = 0; index < targets.size(); ++index) {
        EXPECT_EQ(Number(shown[index]), Number(targets[index])) << Vantrel::Text::ToUtf8(shown[index]);
        EXPECT_EQ(Number(kept[index]), Number(targets[index])) << Vantrel::Text::ToUtf8(kept[index]);
    }
    EXPECT_EQ(LoadTargets(m_relay->commands()), (std::vector<float>{100.0f, -100.0f}));
    for (const std::string& failure : m_relay->failures())
        ADD_FAILURE() << failure;
    expectNoExceptionLogged();
}

// A hold time typed into the open step's box, then a click below the last step of the list: the step
// closes with the typed time.
TEST_F(MainProgramStepListClickTest, AHoldTimeTypedThenAClickBelowTheStepsIsKept) {
    std::wstring kept;
    bool belowTheRows = false;
    std::vector<ScriptedApplication::Step> steps = {
        OpenInBuilder(L"Hold", StepsAround({{L"KvHoldLoadStep", {{L"CoefDuration", L"1"}}}})),
        ClickStepRow(2),
    };
    for (const ScriptedApplication::Step& step : TypeInto(L"CoefDuration", "7"))
        steps.push_back(step);
    steps.push_back([&] {
        KvFormTestSteps* const page = Editor();
        ZendalLayoutEditBox* const box = page ? FindEditBox(*page, L"CoefDuration") : nullptr;
        if (!box || box->editor()->text() != L"7")
            return false;
        const ZendalLayoutListWindow& list = *page->stepList();
        const int bottom = list.height() - 2;
        belowTheRows =
            (gKvTestPtr->rowCount() - list.firstRow() + list.headerRows()) * list.rowHeight() < bottom;
        ClickAt(list, list.width() / 2, bottom);
        return true;
    });
    steps.push_back([&] {
        if (!gKvTestPtr || gKvTestPtr->stepExpanded())
            return false;
        kept = ValueText(*gKvTestPtr->steps().at(2), L"CoefDuration");
        TarvishProduct::instance().osMain()->closeMainWindow();
        return true;
    });
    ASSERT_NO_FATAL_FAILURE(runSteps(steps));
    EXPECT_TRUE(belowTheRows) << "the click meets a row";
    EXPECT_EQ(Number(kept), 7.0) << Vantrel::Text::ToUtf8(kept);
    expectNoExceptionLogged();
}

} // namespace
