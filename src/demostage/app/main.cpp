// Q7DemoStage: stands in for the stand's motion and force controller. Commands from the main program
// arrive on the command pipe; samples go back on the stream pipe at the controller's streaming rate.

#include "CommandPipeServer.h"
#include "CommandQueue.h"
#include "DemoStageEnvironment.h"
#include "DemoStageLcg.h"
#include "DemoStageLog.h"
#include "DemoStageSettings.h"
#include "DemoStageWindow.h"
#include "DemoStageWindowLogic.h"
#include "GuardedController.h"
#include "MessageSocket.h"
#include "MonotonicClock.h"
#include "SanitizerBuild.h"
#include "SingleInstanceLock.h"
#include "StreamLoop.h"
#include "StreamSender.h"

// This program keeps its own main; the macro means nothing past the SDL header.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#undef SDL_MAIN_HANDLED
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using Vantrel::Platform::MessageSocket;
using Vantrel::Platform::MessageSocketResult;

#if defined(VANTREL_ADDRESS_SANITIZER)
// Fontconfig keeps the patterns of the fonts it found, and D-Bus (loaded by SDL on a desktop) its
// connection data, for the life of the process and frees none at exit;
// the leak checker of sanitizer builds passes over them. Weak, as other parts may say the same.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
#endif

namespace {

constexpr const char* kAlreadyRunning = "The Demo Stage is already running.";

// Headless runs (tests, servers) have nobody to press OK: the text goes to stderr only.
bool Headless() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

void ShowAlreadyRunning() {
    std::fprintf(stderr, "Q7DemoStage: %s\n", kAlreadyRunning);
    if (!Headless())
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", kAlreadyRunning, nullptr);
}

} // namespace

int main() {
    SingleInstanceLock instance;
    if (instance.acquire() != SingleInstanceLock::Result::kAcquired) {
        ShowAlreadyRunning();
        return 1;
    }

    const Vantrel::Platform::TickSource clock;
    DemoStageLcg random;
    DemoStageLog log;
    // Settings and load profiles are read here; the profiles come from the current folder.
    GuardedController controller(DemoStageEnvironment{clock, random, log, DemoStageSettings::kFileName, {}});
    DemoStageWindowLogic logic(controller);
    DemoStageWindow window(logic, log);
    std::string error;
    if (!window.create(error)) {
        std::fprintf(stderr, "Q7DemoStage: the window could not be created: %s\n", error.c_str());
        return 0;
    }

    CommandQueue queue;
    CommandPipeServer server(queue, log);
    const MessageSocketResult listened = server.start(MessageSocket::pipePath(CommandPipeServer::kPipeName));
    if (listened != MessageSocketResult::kOk) {
        const std::string text = std::string("The command pipe ") + CommandPipeServer::kPipeName +
                                 " cannot be served: " + MessageSocketResultText(listened);
        log.write(text + "\n");
        std::fprintf(stderr, "Q7DemoStage: %s\n", text.c_str());
    }
    StreamSender sender(MessageSocket::pipePath(StreamSender::kPipeName), log);
    StreamLoop stream(controller, queue, sender, clock);
    stream.start();

    const int exitCode = window.run();
    stream.stop();
    server.stop();
    return exitCode;
}
