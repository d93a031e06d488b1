/*
 * Connects the main screen to the rest of the program at start-up. Windows are registered as
 * factories under a class name, so the Coordinator's host can make them later at the container's
 * size without knowing their types. Services such as prompts, report printing and formula keys are
 * installed as pointers to objects that live as long as the program. InstallDesktops() is the
 * entry that runs the other install steps.
 */
#include "InstallDesktops.h"

#include "CoordinatorHost.h"
#include "DesktopOperatorPrompts.h"
#include "DesktopRunReportPrinter.h"
#include "FormBottomToolbarDoneQuit.h"
#include "FormBottomToolbarSettings.h"
#include "FormBottomToolbarTestBuilder.h"
#include "FormTestView.h"
#include "HeightModeRetract.h"
#include "InstallBuilderParts.h"
#include "J4VerticalBottomToolbar.h"
#include "J4VerticalDesktop.h"
#include "J4VerticalMeasureWindow.h"
#include "J4VerticalTopToolbar.h"
#include "KvTestViewBottomToolbar.h"
#include "LayoutFormulaButton.h"
#include "MainScreenTestServices.h"
#include "PopupOpeners.h"
#include "QuorbitFormDesktopMaster.h"
#include "QuorbitFormFile.h"
#include "QuorbitFormLog.h"
#include "QuorbitFormSecurity.h"
#include "QuorbitFormSettings.h"
#include "SetupDesktop.h"
#include "TestControlCommands.h"

namespace {

// Pages made in the container's size with an empty name; their state or dispatcher names them.
template <class Page> void RegisterPage(const wchar_t* className) {
    // The lambda captures nothing, so it does not depend on className outliving this call. Page
    // needs a constructor taking position, size and name.
    CoordinatorHost::registerPart(className, [](int width, int height) {
        return CoordinatorHost::Window(new Page(0, 0, width, height, L""));
    });
}

// The working desktops as the windows of the application's states, and the main screen's services to
// the running test.
void InstallWorkingDesktops() {
    // Registered by hand because the window's name differs from its class name and is not empty:
    // this desktop goes by "FormStandardDesktop". The setup desktop below is a like case.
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
    RegisterPage<J4VerticalMeasureWindow>(L"J4VerticalMeasureWindow");
}

// The main screen's tests view and toolbars, made by class name at the container's size.
void RegisterToolbarParts() {
    RegisterPage<FormTestView>(L"FormTestView");
    RegisterPage<KvTestViewBottomToolbar>(L"KvTestViewBottomToolbar");
    RegisterPage<J4VerticalBottomToolbar>(L"J4VerticalBottomToolbar");
    RegisterPage<FormBottomToolbarSettings>(L"FormBottomToolbarSettings");
    RegisterPage<FormBottomToolbarTestBuilder>(L"FormBottomToolbarTestBuilder");
    RegisterPage<FormBottomToolbarDoneQuit>(L"FormBottomToolbarDoneQuit");
    // This toolbar is constructed without a name, so RegisterPage, which passes five arguments,
    // does not fit it.
    CoordinatorHost::registerPart(L"J4VerticalTopToolbar", [](int width, int height) {
        return CoordinatorHost::Window(new J4VerticalTopToolbar(0, 0, width, height));
    });
}

} // namespace

void InstallDesktops() {
    InstallWorkingDesktops();
    // The prompts, the printer and the formula keys are function statics: made on the first call
    // and kept, since only their addresses are handed over.
    static DesktopOperatorPrompts prompts;
    OperatorPrompts::install(&prompts);
    static DesktopRunReportPrinter printer;
    RunReportPrinter::install(&printer);
    CoordinatorHost::setPromptOneFieldShower(ShowPromptOneField);
    // The shower takes no arguments, so the lambda fixes the prompt's phrase, labels and the event
    // that carries the answer.
    CoordinatorHost::setOverloadPromptShower([] {
        ShowPromptOneField(L"EnterOverloadPassword", {}, {}, 0, 1, 6, L"MessageDone", L"MessageCancel",
                           L"DisableOverloadPasswordEntered");
    });
    InstallHeightModeRetract(RetractToStartOfHeightMode);
    static LayoutFormulaKeyButtons formulaKeys;
    FormulaKeyButtons::install(&formulaKeys);
    RegisterToolbarParts();
    InstallSetupMenuAndSecurityPage();
    InstallBuilderParts();
}

// ---- The setup menu and the users page
void InstallSetupMenuAndSecurityPage() {
    RegisterPage<QuorbitFormSettings>(L"QuorbitFormSettings");
    RegisterPage<QuorbitFormSecurity>(L"QuorbitFormSecurity");
    // Hands over the function itself, not a call: the menu's shared objects are released when the
    // host asks for it.
    CoordinatorHost::setSettingsMenuReleaser(QuorbitFormSettings::releaseSharedObjects);
}
