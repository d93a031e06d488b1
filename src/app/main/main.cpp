// q6plus: the main program. The entry point takes the single-instance lock and drives the product
// through its start-up, its main loop and its shut-down.

#include "InstallApplicationWindows.h"
#include "InstallDesktops.h"
#include "InstallRunViews.h"
#include "InstallTestBuilder.h"
#include "InstallSettingsPages.h"
#include "MainLog.h"
#include "MainProgram.h"
#include "SmartCountedPtr.h"
#include "NimbralOSXPMain.h"
#include "SanitizerBuild.h"
#include "ZendiTextConversion.h"

#include <cstdio>
#include <exception>
#include <string>

#if defined(VANTREL_ADDRESS_SANITIZER)
// Fontconfig keeps the patterns of the fonts it found, and D-Bus (loaded by SDL on a desktop) its
// connection data, for the life of the process and frees none at exit; the leak checker of sanitizer
// builds passes over them. Weak, as other parts may say the same.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
#endif

#if defined(VANTREL_THREAD_SANITIZER)
// Pango starts fontconfig on a thread of its own inside the uninstrumented font libraries; the thread
// checker cannot see their locks and passes over what happens in them.
extern "C" __attribute__((weak)) const char* __tsan_default_suppressions() {
    return "race:libfontconfig.so\nrace:libglib-2.0.so\n";
}
#endif

namespace {

std::wstring CommandLine(int argc, char** argv) {
    std::wstring line;
    for (int index = 1; index < argc; ++index) {
        if (index > 1)
            line += L' ';
        line += Vantrel::Text::FromUtf8(argv[index]);
    }
    return line;
}

} // namespace

int main(int argc, char** argv) {
    InstallMainLog();
    const SmartCountedPtr<NimbralOSXPMain> osMain(new NimbralOSXPMain(CommandLine(argc, argv)));
    if (osMain->isAlreadyRunning())
        return 0;
    int result = 0;
    try {
        InstallSettingsPages();
        InstallApplicationWindows();
        InstallDesktops();
        InstallTestBuilder();
        InstallRunViews();
        result = RunMainProgram(osMain);
    } catch (const std::exception& failure) {
        // The start-up could not make its windows (no display, for one): say so rather than vanish.
        WriteMainLog(L"EXCEPTION: " + Vantrel::Text::FromUtf8(failure.what()));
        std::fprintf(stderr, "q6plus: %s\n", failure.what());
        result = 1;
    }
    osMain->shutDown();
    FlushMainLog();
    return result;
}
