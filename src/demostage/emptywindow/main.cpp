// Q7Misc: one empty window with a menu and an About box; it exchanges nothing with the other programs.

#include "MiscWindow.h"
#include "SanitizerBuild.h"

// This program keeps its own main; the macro means nothing past the SDL header.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#undef SDL_MAIN_HANDLED
#include <cstdio>
#include <string>

#if defined(VANTREL_ADDRESS_SANITIZER)
// Fontconfig keeps the patterns of the fonts it found, and D-Bus (loaded by SDL on a desktop) its
// connection data, for the life of the process and frees none at exit;
// the leak checker of sanitizer builds passes over them. Weak, as other parts may say the same.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
#endif

int main() {
    MiscWindow window;
    std::string error;
    if (!window.create(error)) {
        std::fprintf(stderr, "Q7Misc: the window could not be created: %s\n", error.c_str());
        return 0;
    }
    return window.run();
}
