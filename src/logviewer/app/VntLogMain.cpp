/*
 * Starts the viewer: it reads the options, makes sure that it is the only instance, and connects
 * the reader, the model and the window. Lines pass from the reader's callback into the model's
 * queue, and the window's loop applies them. A second start asks the running viewer to come
 * forward and exits with 0, while bad arguments exit with 2.
 */
#include "LogViewerInstance.h"
#include "LogViewerModel.h"
#include "LogViewerServices.h"
#include "LogViewerWindow.h"
#include "SharedLogReader.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr int kRaiseWaitMs = 1000;

void PrintUsage() {
    std::fprintf(stderr, "usage: vntlog [--screenshot FILE.png [--after-lines N]]\n"
                         "  --screenshot  save the window to FILE.png once N lines (default 1) are shown, "
                         "then close\n");
}

// The whole text must be a number above zero, so "12x", "0" and an empty text all fail. The count
// may already be overwritten on failure; the caller then gives up.
bool ParseCount(std::string_view text, std::size_t& count) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), count);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && count > 0;
}

bool ParseOptions(int argc, char** argv, Vantrel::LogViewer::LogViewerWindow::Options& options) {
    for (int at = 1; at < argc; ++at) {
        const std::string_view argument = argv[at];
        const bool hasValue = at + 1 < argc;
        if (argument == "--screenshot" && hasValue) {
            options.screenshotPath = argv[++at];
            continue;
        }
        // The value is skipped only once it has parsed, so the error below names the option
        // itself.
        if (argument == "--after-lines" && hasValue && ParseCount(argv[at + 1], options.screenshotLines)) {
            ++at;
            continue;
        }
        std::fprintf(stderr, "vntlog: unknown or incomplete argument \"%s\"\n", argv[at]);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    using namespace Vantrel::LogViewer;

    LogViewerWindow::Options options;
    if (!ParseOptions(argc, argv, options)) {
        PrintUsage();
        return 2;
    }

    LogViewerInstance instance;
    if (!instance.acquire()) {
        LogViewerInstance::raiseRunning(kRaiseWaitMs);
        return 0;
    }

    // Locals are destroyed in reverse order, so the window goes before the reader, the model and
    // the services it refers to.
    LogViewerServices services;
    LogViewerModel model(services);
    SharedLogReader reader(
        [&model](SharedLogReader::LineBatch&& lines) { model.queueLines(std::move(lines)); });
    // A reader that cannot open is not fatal: the window still comes up, with an empty list.
    if (reader.open())
        reader.start();
    else
        std::fprintf(stderr, "vntlog: %s; no lines will show\n", reader.lastError().c_str());

    LogViewerWindow window(model, services, instance, options);
    const int exitCode = window.create() ? window.run() : 1;
    // The writers stop before the window goes, and the reader no longer calls into it.
    reader.close();
    return exitCode;
}
