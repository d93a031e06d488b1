#include "ApplicationWindowMaker.h"

#include "ZendalLayoutWindow.h"

#include <utility>

namespace {

ApplicationWindowMaker::Maker& Installed() {
    static ApplicationWindowMaker::Maker maker;
    return maker;
}

} // namespace

ApplicationWindowMaker::Window ApplicationWindowMaker::make(int width, int height) {
    if (Installed())
        return Installed()(width, height);
    return Window(new ZendalLayoutWindow(0, 0, width, height, kWindowName));
}

void ApplicationWindowMaker::install(Maker maker) {
    Installed() = std::move(maker);
}
