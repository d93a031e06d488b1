// The whole program's test step editor: the test-steps mode shows the editor in the centre, and a hold
// step chosen from its popup, "Done" and a typed name save a test that reads back with that step.

#include "MainProgramFixture.h"

#include "FormPromptOneField.h"
#include "FormTestView.h"
#include "FormYesNo.h"
#include "KvFormExpandedStep.h"
#include "KvFormTestSteps.h"
#include "KvPopupHold.h"
#include "PopupWindowList.h"
#include "TestDefinitionFile.h"
#include "ZendalLayoutButton.h"
#include "ZendalLayoutListWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class MainProgramTestStepsTest : public MainProgramFixture {};

// Used in both directions: the script waits for this to become true before it edits, and for it to
// become false as the sign that the editor was left.
bool InTestBuilder() {
    return Coordinator::instance().mode().text() == Coordinator::kModeTestsSteps;
}

// Needs the exact class name and is content with one match, so it does not reveal duplicates. It
// serves for the test being edited as well as for the one read back.
bool HasStep(const KvTest& test, const wchar_t* className) {
    return std::any_of(test.steps().begin(), test.steps().end(),
                       [className](const KvTestStepPtr& step) { return step->className() == className; });
}

TEST_F(MainProgramTestStepsTest, AHoldFromItsPopupDoneAndATypedNameSaveATestThatReadsBackWithTheHold) {
    OperatorScript* script = nullptr;
    ScriptedApplication* application = nullptr;
    bool editorShown = false;
    std::wstring proposedName;
    // Gives null when no popup is open. A dynamic_cast of null is null again, so the callers need
    // only one check for "no popup" and "a different popup".
    const auto newestPopup = []() -> ZendalLayoutWindow* {
        return HasPopupWindows() ? TarvishProduct::instance().popups().newest().get() : nullptr;
    };
    // Looked up anew in each step because the centre page changes with the mode. It is null while
    // another page is shown.
    const auto editor = [] { return dynamic_cast<KvFormTestSteps*>(CentrePage()); };
    std::vector<ScriptedApplication::Step> steps = {
        [&] {
            if (ScriptedApplication::currentState() != L"StandardDesktop" ||
                !dynamic_cast<FormTestView*>(CentrePage()) || !StartUpMessagesPutAway())
                return false;
            ScriptedApplication::post(L"TestsStepsMode");
            return true;
        },
        // The hold button of the builder's toolbar opens the holds' popup.
        [&] {
            KvFormTestSteps* const page = editor();
            if (!gKvTestPtr || !InTestBuilder() || !page)
                return false;
            // Compares addresses: the list must show the current test itself, not a copy. The
            // value is set again if the step repeats because the button is not there yet, so the
            // last look counts.
            editorShown = page->stepList() && page->stepList()->view() == gKvTestPtr.get();
            const ZendalLayoutWindow* hold = FindButton(*TarvishProduct::instance().topWindow(), L"TbHold");
            if (!hold)
                return false;
            ClickAt(*hold, hold->width() / 2, hold->height() / 2);
            return true;
        },
        [&] {
            // Another popup on top makes the cast null, and the step then waits instead of
            // searching the wrong window.
            auto* const popup = dynamic_cast<KvPopupHold*>(newestPopup());
            const ZendalLayoutWindow* load = popup ? FindButton(*popup, L"TbHoldLoad") : nullptr;
            if (!load)
                return false;
            ClickAt(*load, load->width() / 2, load->height() / 2);
            return true;
        },
        // The new step opens expanded; the first "Done" closes it, the second asks about saving.
        [&] {
            // Waits for the step in the test and for its expanded form. A "Done" handled before
            // the form is open would have no step to close, and the count of two would no longer
            // fit.
            KvFormTestSteps* const page = editor();
            if (!gKvTestPtr || !HasStep(*gKvTestPtr, L"KvHoldLoadStep") || !page ||
                !FindWindow<KvFormExpandedStep>(*page))
                return false;
            ScriptedApplication::post(L"Done");
            return true;
        },
        [&] {
            KvFormTestSteps* const page = editor();
            // Both signs of the closed step are awaited, the missing form and the cleared
            // selection, so that the second "Done" applies to the whole test and not to the step
            // again.
            if (!page || FindWindow<KvFormExpandedStep>(*page) || gKvTestPtr->getSelectedStep())
                return false;
            ScriptedApplication::post(L"Done");
            return true;
        },
        // "Save" on the question, as the operator presses it.
        [&] {
            FormYesNo* const question = NewestPopupForm<FormYesNo>();
            if (!question)
                return false;
            EXPECT_TRUE(ClickRightButton(*question)) << "the question has no right button";
            return true;
        },
        [&] {
            FormPromptOneField* const prompt = NewestPopupForm<FormPromptOneField>();
            if (!prompt)
                return false;
            // Read before typing, because the typed name takes the proposal's place: the next step
            // expects exactly "Bolt42", not "T1Bolt42".
            proposedName = prompt->editor()->text();
            ScriptedApplication::typeText("Bolt42");
            return true;
        },
        [&] {
            FormPromptOneField* const prompt = NewestPopupForm<FormPromptOneField>();
            // Enter waits for the complete name. Sent earlier, it could confirm the proposal or
            // only part of the typed text.
            if (!prompt || prompt->editor()->text() != L"Bolt42")
                return false;
            ScriptedApplication::pressKey(SDLK_RETURN, KMOD_NONE);
            return true;
        },
        // Saved: the tests view shows again.
        [&] {
            // The prompt must be gone and the mode left before the window closes, so that closing
            // does not cut the saving short.
            if (InTestBuilder() || NewestPopupForm<FormPromptOneField>())
                return false;
            TarvishProduct::instance().osMain()->closeMainWindow();
            return true;
        },
    };
    installScreens({}, steps, OperatorScript::kNoTest, &script, &application);
    runProgram();
    ASSERT_TRUE(application);
    EXPECT_EQ(application->stepsDone(), steps.size())
        << ProcessTest::ReadFile(dataDir() + "/stage-errors.txt");
    EXPECT_TRUE(editorShown) << "the test-steps mode shows the editor over the current test";
    EXPECT_EQ(proposedName, L"T1") << "the tests settings' prefix and next number";
    // Loaded by the typed name instead of looking at gKvTestPtr, so the checks below concern what
    // was written to disk.
    const KvTestPtr saved = loadTest(L"Bolt42");
    ASSERT_TRUE(saved) << "the test file was written";
    EXPECT_TRUE(HasStep(*saved, L"KvHoldLoadStep"));
    // The hold and three steps that the script did not add. The count also catches a hold inserted
    // twice, which the check above would let pass.
    EXPECT_EQ(saved->steps().size(), 4u);
    expectNoExceptionLogged();
}

} // namespace
