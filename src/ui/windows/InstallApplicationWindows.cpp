#include "InstallApplicationWindows.h"

#include "ApplicationWindowMaker.h"
#include "CoordinatorHost.h"
#include "FormApplication.h"
#include "FormStartupLogin.h"

void InstallApplicationWindows() {
    ApplicationWindowMaker::install([](int width, int height) {
        return ApplicationWindowMaker::Window(
            new FormApplication(0, 0, width, height, ApplicationWindowMaker::kWindowName));
    });
    CoordinatorHost::registerPart(L"FormStartupLogin", [](int width, int height) {
        const ApplicationWindowMaker::Window page(new FormStartupLogin());
        page->setSize(width, height);
        return page;
    });
}
