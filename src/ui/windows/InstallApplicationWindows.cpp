#include "InstallApplicationWindows.h"

#include "ApplicationWindowMaker.h"
#include "FormApplication.h"

void InstallApplicationWindows() {
    ApplicationWindowMaker::install([](int width, int height) {
        return ApplicationWindowMaker::Window(
            new FormApplication(0, 0, width, height, ApplicationWindowMaker::kWindowName));
    });
}
