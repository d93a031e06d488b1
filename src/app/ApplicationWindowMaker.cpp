/*
 * Keeps one replaceable maker for the program's top window: install stores it, make calls it or
 * builds a plain window at (0, 0), and the seam declaration looks at the same slot to tell whether
 * one is set.
 */
#include "ApplicationWindowMaker.h"

#include "ZendalLayoutWindow.h"
#include "ZendalSeamRegistry.h"

#include <utility>

namespace {

// A function-local static is built on first use, so static initialisers elsewhere can already
// reach it.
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

namespace {

const ZendalSeamRegistry::Declaration kApplicationWindowMakerSeam("ApplicationWindowMaker",
                                                                  [] { return Installed() != nullptr; });

} // namespace

void ApplicationWindowMaker::install(Maker maker, std::source_location where) {
    Installed() = std::move(maker);
    kApplicationWindowMakerSeam.recordInstall(where);
}
