#include "InstallDesktops.h"

#include "CoordinatorHost.h"
#include "DesktopOperatorPrompts.h"
#include "DesktopRunReportPrinter.h"
#include "HeightModeRetract.h"
#include "J4VerticalDesktop.h"
#include "MainScreenTestServices.h"
#include "PopupOpeners.h"
#include "QuorbitFormDesktopMaster.h"
#include "QuorbitFormFile.h"
#include "QuorbitFormLog.h"
#include "SetupDesktop.h"
#include "TestControlCommands.h"

namespace {

// Pages made in the container's size with an empty name; their state or dispatcher names them.
template <class Page> void RegisterPage(const wchar_t* className) {
    CoordinatorHost::registerPart(className, [](int width, int height) {
        return CoordinatorHost::Window(new Page(0, 0, width, height, L""));
    });
}

// The working desktops as the windows of the application's states, and the main screen's services to
// the running test.
void InstallWorkingDesktops() {
    CoordinatorHost::registerPart(L"J4VerticalDesktop", [](int width, int height) {
        return CoordinatorHost::Window(new J4VerticalDesktop(0, 0, width, height, L"FormStandardDesktop"));
    });
    CoordinatorHost::registerPart(L"SetupDesktop", [](int width, int height) {
        return CoordinatorHost::Window(new SetupDesktop(0, 0, width, height, L"FormSetupDesktop"));
    });
    TestDesktopServices::install(&MainScreenTestServices::instance());
    RegisterPage<QuorbitFormDesktopMaster>(L"QuorbitFormDesktopMaster");
    RegisterPage<QuorbitFormLog>(L"QuorbitFormLog");
    RegisterPage<QuorbitFormFile>(L"QuorbitFormFile");
}

} // namespace

void InstallDesktops() {
    InstallWorkingDesktops();
    static DesktopOperatorPrompts prompts;
    OperatorPrompts::install(&prompts);
    static DesktopRunReportPrinter printer;
    RunReportPrinter::install(&printer);
    CoordinatorHost::setPromptOneFieldShower(ShowPromptOneField);
    CoordinatorHost::setOverloadPromptShower([] {
        ShowPromptOneField(L"EnterOverloadPassword", {}, {}, 0, 1, 6, L"MessageDone", L"MessageCancel",
                           L"DisableOverloadPasswordEntered");
    });
    InstallHeightModeRetract(RetractToStartOfHeightMode);
}
