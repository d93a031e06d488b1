#include "InstallApplicationWindows.h"

#include "ApplicationWindowMaker.h"
#include "CoordinatorHost.h"
#include "FormApplication.h"
#include "FormHardware.h"
#include "FormLanguages.h"
#include "FormNewPassword.h"
#include "FormResetPassword.h"
#include "FormScaleError.h"
#include "FormStartupLogin.h"
#include "PanelLowerLeft.h"
#include "QuorbitFormHelp.h"
#include "QuorbitFormTranslation.h"

namespace {

// Pages made with the default constructor and given the container's size.
template <class Page>
void RegisterPage(const wchar_t* className) {
    CoordinatorHost::registerPart(className, [](int width, int height) {
        const ApplicationWindowMaker::Window page(new Page());
        page->setSize(width, height);
        return page;
    });
}

} // namespace

void InstallApplicationWindows() {
    ApplicationWindowMaker::install([](int width, int height) {
        return ApplicationWindowMaker::Window(
            new FormApplication(0, 0, width, height, ApplicationWindowMaker::kWindowName));
    });
    RegisterPage<FormStartupLogin>(L"FormStartupLogin");
    RegisterPage<FormNewPassword>(L"FormNewPassword");
    RegisterPage<FormResetPassword>(L"FormResetPassword");
    RegisterPage<FormLanguages>(L"FormLanguages");
    RegisterPage<FormHardware>(L"FormHardware");
    // Content popups are made at the corner with the popup's corner radius; the desktop frames them.
    CoordinatorHost::registerPart(L"FormScaleError", [](int width, int height) {
        return ApplicationWindowMaker::Window(new FormScaleError(0, 0, width, height, 20));
    });
    InstallTranslationAndHelpPages();
    // The results and definition views of the lower-left area; the panel builds itself when made.
    CoordinatorHost::registerPart(L"PanelLowerLeft", [](int width, int height) {
        return ApplicationWindowMaker::Window(new PanelLowerLeft(0, 0, width, height));
    });
}

// ---- The translation editor and the help page: the prototypes their save-last states clone
void InstallTranslationAndHelpPages() {
    CoordinatorHost::registerPart(L"QuorbitFormTranslation", [](int width, int height) {
        return ApplicationWindowMaker::Window(new QuorbitFormTranslation(0, 0, width, height, L""));
    });
    CoordinatorHost::registerPart(L"QuorbitFormHelp", [](int width, int height) {
        return ApplicationWindowMaker::Window(new QuorbitFormHelp(0, 0, width, height, L""));
    });
}
