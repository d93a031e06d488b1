#include "InstallDesktops.h"

#include "CoordinatorHost.h"
#include "DesktopOperatorPrompts.h"
#include "DesktopRunReportPrinter.h"
#include "FormStandardDesktop.h"
#include "HeightModeRetract.h"
#include "PopupOpeners.h"
#include "QuorbitFormSecurity.h"
#include "QuorbitFormSettings.h"
#include "TestControlCommands.h"

namespace {

// The standard desktop's state is named after the vertical desktop, which lays the desktop out; until
// it lands the base desktop stands in.
constexpr const wchar_t* kStandardDesktopClass = L"J4VerticalDesktop";

} // namespace

void InstallDesktops() {
    CoordinatorHost::registerPart(kStandardDesktopClass, [](int width, int height) {
        return CoordinatorHost::Window(new FormStandardDesktop(0, 0, width, height, L"FormStandardDesktop"));
    });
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
    InstallSetupMenuAndSecurityPage();
}

// ---- The setup menu and the users page
void InstallSetupMenuAndSecurityPage() {
    CoordinatorHost::registerPart(L"QuorbitFormSettings", [](int width, int height) {
        return CoordinatorHost::Window(new QuorbitFormSettings(0, 0, width, height, L""));
    });
    CoordinatorHost::registerPart(L"QuorbitFormSecurity", [](int width, int height) {
        return CoordinatorHost::Window(new QuorbitFormSecurity(0, 0, width, height, L""));
    });
    CoordinatorHost::setSettingsMenuReleaser(QuorbitFormSettings::releaseSharedObjects);
}
