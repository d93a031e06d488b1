// A writer process for the log viewer's tests and tools/screenshot-vntlog.
//
//   logviewer_test_writer [--wait-viewer MS] [--id K --lines N] [TEXT...]
//
// --wait-viewer waits up to MS for a viewer to be announced (exit code 3 when none came); --id and
// --lines write the lines "w<K> <n>" for n = 0 .. N-1; every TEXT is written as one line.
#include "SharedLogLayout.h"
#include "SharedMemoryLog.h"
#include "SharedMemorySegment.h"

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

using namespace Vantrel::SharedLog;

namespace {

// Accepts a decimal number only if the whole text is used up and it is not negative, so "", "12x"
// and "-5" fail. A failed call can still have changed value: "-5" stores -5 before the sign test
// rejects it.
bool ParseNumber(std::string_view text, long& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && value >= 0;
}

// Maps the segment afresh on each call, so a viewer that starts between two polls is noticed.
// Signal 0 delivers nothing and only asks whether the process can be signalled; pid must be
// positive because kill treats 0 and negative numbers as process groups.
bool ViewerAnnounced() {
    Vantrel::Platform::SharedMemorySegment segment;
    if (!segment.openExisting(kLogMapName, kLogSegmentSize))
        return false;
    const SharedLogViewerRecord* record = LogViewerRecord(segment.data());
    const std::int32_t pid = record->viewerPid.load();
    return record->magic == kLogLayoutMagic && pid > 0 && ::kill(pid, 0) == 0;
}

// Looks before it checks the deadline, so a wait of 0 ms still makes one attempt.
bool WaitForViewer(long milliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!ViewerAnnounced()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// std::to_chars writes no terminator, hence the string is built from the range; 24 characters hold
// a 64-bit long with its sign.
std::string Number(long value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

} // namespace

// Parses everything before writing, so a bad argument leaves the log untouched. An option whose
// value is missing or malformed falls through to the "--" branch and ends with exit code 2.
int main(int argc, char** argv) {
    long waitMs = -1;
    long id = -1;
    long lines = 0;
    std::vector<std::string> texts;
    for (int at = 1; at < argc; ++at) {
        const std::string_view argument = argv[at];
        const bool hasValue = at + 1 < argc;
        if (argument == "--wait-viewer" && hasValue && ParseNumber(argv[at + 1], waitMs)) {
            ++at;
        } else if (argument == "--id" && hasValue && ParseNumber(argv[at + 1], id)) {
            ++at;
        } else if (argument == "--lines" && hasValue && ParseNumber(argv[at + 1], lines)) {
            ++at;
        } else if (argument.starts_with("--")) {
            std::fprintf(stderr, "logviewer_test_writer: bad argument %s\n", argv[at]);
            return 2;
        } else {
            texts.emplace_back(argument);
        }
    }
    if (waitMs >= 0 && !WaitForViewer(waitMs)) {
        std::fprintf(stderr, "logviewer_test_writer: no viewer within %ld ms\n", waitMs);
        return 3;
    }
    SharedMemoryLog& log = SharedMemoryLog::instance();
    if (id >= 0) {
        const std::string prefix = "w" + Number(id) + " ";
        for (long n = 0; n < lines; ++n)
            log.writeNarrow((prefix + Number(n) + "\n").c_str());
    }
    for (const std::string& text : texts)
        log.writeNarrow((text + "\n").c_str());
    return 0;
}
