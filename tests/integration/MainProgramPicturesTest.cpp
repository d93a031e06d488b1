// The screens an operator meets, as pictures in the test's working folder for review of their texts: the
// tests view, a run's results and its data view, the test builder and each of its step popups. The run
// fails on any text or box size the delivered phrase files lack.

#include "MainProgramFixture.h"

#include "KvFormTestSteps.h"
#include "LayoutTestBuilderPopup.h"
#include "PopupWindowList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MainProgramPicturesTest : public MainProgramFixture {};

void SaveScreen(const std::string& name) {
    SavePicture(*TarvishProduct::instance().topWindow(), "screen-" + name);
}

TEST_F(MainProgramPicturesTest, TheTestsViewTheResultsTheDataViewAndTheBuilderWithItsPopups) {
    std::vector<std::string> saved;
    std::vector<ScriptedApplication::Step> steps = {[&] {
        if (ScriptedApplication::currentState() != L"StandardDesktop" || !CentrePage() ||
            !StartUpMessagesPutAway())
            return false;
        SaveScreen("tests");
        saved.push_back("tests");
        return true;
    }};
    for (ScriptedApplication::Step& step : RunFixtureOnceSteps([] {}))
        steps.push_back(std::move(step));
    int frames = 0;
    // A screen is taken a few frames after the event that shows it, once it has been laid out and painted.
    const auto after = [&frames](int wanted) { return ++frames % wanted == 0; };
    steps.push_back([&] {
        if (ShownResults().empty())
            return false;
        SaveScreen("results");
        saved.push_back("results");
        ScriptedApplication::post(L"DataView");
        return true;
    });
    steps.push_back([&] {
        if (!after(5))
            return false;
        SaveScreen("data-view");
        saved.push_back("data-view");
        ScriptedApplication::post(L"TestsStepsMode");
        return true;
    });
    // The builder of the run test: what it asks on the way in is answered by putting it away.
    steps.push_back([&] {
        if (Coordinator::instance().mode().text() != Coordinator::kModeTestsSteps ||
            !dynamic_cast<KvFormTestSteps*>(CentrePage()) || !after(5))
            return false;
        while (HasPopupWindows())
            TarvishProduct::instance().popups().removeNewest();
        SaveScreen("builder");
        saved.push_back("builder");
        return true;
    });
    for (const wchar_t* id :
         {L"TbBreak", L"TbBurst", L"TbCycle", L"TbMessage", L"TbAutomationModule", L"TbHold"}) {
        steps.push_back([id] {
            if (!dynamic_cast<KvFormTestSteps*>(CentrePage()) || HasPopupWindows())
                return false;
            const ZendalLayoutWindow* button = FindButton(*TarvishProduct::instance().topWindow(), id);
            if (!button)
                return false;
            ClickAt(*button, button->width() / 2, button->height() / 2);
            return true;
        });
        steps.push_back([&, id] {
            if (!HasPopupWindows())
                return false;
            ZendalLayoutWindow* const popup = TarvishProduct::instance().popups().newest().get();
            const std::string name = "popup-" + Vantrel::Text::ToUtf8(id);
            SavePicture(*popup, name);
            saved.push_back(name);
            TarvishProduct::instance().popups().removeNewest();
            return true;
        });
    }
    steps.push_back([] {
        if (HasPopupWindows())
            return false;
        TarvishProduct::instance().osMain()->closeMainWindow();
        return true;
    });
    runSteps({}, std::move(steps));
    EXPECT_EQ(saved.size(), 10u);
}

} // namespace
