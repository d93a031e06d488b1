// Every settings page, the popups of the run views' toolbars, the page setup and the builder's step-kind
// popups, each opened through the program and painted: the run fails on any text or box size the
// delivered phrase files lack (the fixture checks what the program looked up).

#include "MainProgramFixture.h"

#include "KvFormTestSteps.h"
#include "KvTest.h"
#include "PopupWindowList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The factory account logs in by itself, with the rights to every page.
void PrepareAccountsForFactoryLogin();

namespace {

class MainProgramEveryScreenTest : public MainProgramFixture {};

// The settings pages by the command that opens each (the application settings' is "Application").
constexpr const wchar_t* kPageCommands[] = {
    L"About", L"Languages", L"Channels", L"LoadsSettings", L"Dimensions", L"Hardware", L"DesktopButton",
    L"MotionSettings", L"SquarenessSettings-zodi", L"TestsSettings", L"Cfr11Settings", L"InputLineSettings",
    L"ExportSettings-zodi", L"DisplayFormatsSettings", L"Application", L"FileLoc", L"LECSettings-zodi",
    L"ExtensometerCorrections", L"NLEC", L"ReadmeDiagnostics", L"UserInterfaceSettings", L"ColorsSettings",
    L"PrintoutsSettings", L"Security", L"ContactInfo", L"Extensometers", L"ExtensometerNew", L"ExtensometerEdit",
    L"SystemOptions", L"Messages", L"Sounds", L"SLEC", L"ErrorCorrections", L"CellCalibrations",
};

// The popups of the working screen's toolbars and the page setup.
constexpr const wchar_t* kDesktopPopups[] = {L"MainViewSelector", L"OutputData", L"File", L"ExtraToolbar",
                                             L"VisualToolCoefs",  L"DataViewList", L"PageSetup"};

// The builder's step-kind popups.
constexpr const wchar_t* kBuilderPopups[] = {L"TbBreak",   L"TbBurst",            L"TbCycle",
                                             L"TbMessage", L"TbAutomationModule", L"TbHold"};

TEST_F(MainProgramEveryScreenTest, EverySettingsPagePopupAndThePageSetupShowWithoutAMissingText) {
    const auto shownPage = [] { return Coordinator::instance().centrePane(); };
    const auto inBuilder = [] { return Coordinator::instance().mode().text() == Coordinator::kModeTestsSteps; };
    std::vector<std::wstring> shown;
    // Posts the popup's command, then paints the popup it opened and puts it away.
    const auto popupSteps = [&](const wchar_t* id, std::function<bool()> ready,
                                std::vector<ScriptedApplication::Step>& steps) {
        steps.push_back([id, ready] {
            if (!ready() || HasPopupWindows())
                return false;
            ScriptedApplication::post(id);
            return true;
        });
        steps.push_back([&shown, id] {
            if (!HasPopupWindows())
                return false;
            SavePicture(*TarvishProduct::instance().popups().newest(), "popup-" + Vantrel::Text::ToUtf8(id));
            shown.push_back(id);
            while (HasPopupWindows())
                TarvishProduct::instance().popups().removeNewest();
            return true;
        });
    };

    std::vector<ScriptedApplication::Step> steps;
    const auto onDesktop = [] {
        return ScriptedApplication::currentState() == L"StandardDesktop" && CentrePage() && StartUpMessagesPutAway();
    };
    for (const wchar_t* id : kDesktopPopups)
        popupSteps(id, onDesktop, steps);

    // A blank test in the builder, its step-kind popups; then the test is left as the builder leaves it.
    steps.push_back([&] {
        if (!onDesktop() || HasPopupWindows())
            return false;
        ScriptedApplication::post(L"TestsStepsMode");
        return true;
    });
    for (const wchar_t* id : kBuilderPopups)
        popupSteps(id, [&] { return inBuilder() && dynamic_cast<KvFormTestSteps*>(CentrePage()); }, steps);
    steps.push_back([&] {
        if (HasPopupWindows())
            return false;
        gKvTestPtr.reset();
        ScriptedApplication::post(L"Zodi-TestsView");
        return true;
    });

    steps.push_back([&] {
        if (inBuilder() || !onDesktop())
            return false;
        ScriptedApplication::post(L"Setup");
        return true;
    });
    for (const wchar_t* command : kPageCommands) {
        steps.push_back([&, command] {
            if (!Coordinator::instance().inSetupMode() || !shownPage() || HasPopupWindows())
                return false;
            ScriptedApplication::post(command);
            return true;
        });
        steps.push_back([&, command] {
            const std::wstring& page = Coordinator::instance().settingsPageId().text();
            const std::wstring wanted = command == std::wstring(L"Application") ? L"ApplicationSettings" : command;
            // A page may ask something as it opens: the question is painted with it and put away.
            if (page != wanted || !shownPage())
                return false;
            SavePicture(*shownPage(), "every-page-" + Vantrel::Text::ToUtf8(page));
            while (HasPopupWindows()) {
                SavePicture(*TarvishProduct::instance().popups().newest(), "every-page-" +
                                                                              Vantrel::Text::ToUtf8(page) + "-popup");
                TarvishProduct::instance().popups().removeNewest();
            }
            shown.push_back(page);
            return true;
        });
    }
    steps.push_back([] {
        TarvishProduct::instance().osMain()->closeMainWindow();
        return true;
    });
    const std::size_t wanted = std::size(kDesktopPopups) + std::size(kBuilderPopups) + std::size(kPageCommands);
    runSteps(PrepareAccountsForFactoryLogin, std::move(steps));
    EXPECT_EQ(shown.size(), wanted);
    for (const wchar_t* command : kPageCommands)
        EXPECT_TRUE(Coordinator::isPageId(command == std::wstring(L"Application") ? L"ApplicationSettings" : command))
            << Vantrel::Text::ToUtf8(command);
    expectNoExceptionLogged();
}

} // namespace
