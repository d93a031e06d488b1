#pragma once

#include "SmartCountedPtr.h"

#include <functional>
#include <source_location>

class ZendalLayoutWindow;

// The program's top window, "FormApplication" at (0, 0) with the main window's client size: the
// application windows install its maker at start-up; until then it is a plain window of that name
// (tests and stand-in desktops install their own).
class ApplicationWindowMaker {
public:
    using Window = SmartCountedPtr<ZendalLayoutWindow>;
    using Maker = std::function<Window(int width, int height)>;
    static constexpr const wchar_t* kWindowName = L"FormApplication";

    static Window make(int width, int height);
    // An empty maker goes back to the plain window.
    static void install(Maker maker, std::source_location where = std::source_location::current());
};
