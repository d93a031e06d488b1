#include "InstallDesktops.h"

#include "CoordinatorHost.h"
#include "DesktopOperatorPrompts.h"
#include "DesktopRunReportPrinter.h"
#include "FormBottomToolbarDoneQuit.h"
#include "FormBottomToolbarSettings.h"
#include "FormBottomToolbarTestBuilder.h"
#include "FormStandardDesktop.h"
#include "FormTestView.h"
#include "HeightModeRetract.h"
#include "J4VerticalBottomToolbar.h"
#include "J4VerticalTopToolbar.h"
#include "KvTestViewBottomToolbar.h"
#include "PopupOpeners.h"
#include "TestControlCommands.h"

namespace {

// The standard desktop's state is named after the vertical desktop, which lays the desktop out; until
// it lands the base desktop stands in.
constexpr const wchar_t* kStandardDesktopClass = L"J4VerticalDesktop";

// The main screen's tests view and toolbars, made by class name at the container's size.
template <class Part> void RegisterToolbarPart(const wchar_t* className) {
    CoordinatorHost::registerPart(className, [](int width, int height) {
        return CoordinatorHost::Window(new Part(0, 0, width, height, L""));
    });
}

void RegisterToolbarParts() {
    RegisterToolbarPart<FormTestView>(L"FormTestView");
    RegisterToolbarPart<KvTestViewBottomToolbar>(L"KvTestViewBottomToolbar");
    RegisterToolbarPart<J4VerticalBottomToolbar>(L"J4VerticalBottomToolbar");
    RegisterToolbarPart<FormBottomToolbarSettings>(L"FormBottomToolbarSettings");
    RegisterToolbarPart<FormBottomToolbarTestBuilder>(L"FormBottomToolbarTestBuilder");
    RegisterToolbarPart<FormBottomToolbarDoneQuit>(L"FormBottomToolbarDoneQuit");
    CoordinatorHost::registerPart(L"J4VerticalTopToolbar", [](int width, int height) {
        return CoordinatorHost::Window(new J4VerticalTopToolbar(0, 0, width, height));
    });
}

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
    RegisterToolbarParts();
}
