/*
 * Remembers each missing picture by kind and number and reports it on first sight. One mutex
 * guards the list, and the printing happens after it is released.
 */
#include "MissingPictures.h"

#include "SharedMemoryLog.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace MissingPictures {
namespace {

std::mutex& Lock() {
    // Never freed, so a picture noted while statics are being destroyed still finds a live lock.
    static auto* const lock = new std::mutex;
    return *lock;
}

std::vector<std::string>& Recorded() {
    static auto* const recorded = new std::vector<std::string>;
    return *recorded;
}

} // namespace

void note(const char* kind, int id) {
    const std::string name = std::string(kind) + " " + std::to_string(id);
    {
        // Search and insertion share one hold, so two threads noting the same picture cannot both
        // report it.
        const std::lock_guard<std::mutex> hold(Lock());
        std::vector<std::string>& recorded = Recorded();
        if (std::find(recorded.begin(), recorded.end(), name) != recorded.end())
            return;
        recorded.push_back(name);
    }
    // Also on the error output, where the runs of the program as a process look for it.
    SharedMemoryLog::instance().printf("%s%s in the resource folder\n", kLogPrefix, name.c_str());
    std::fprintf(stderr, "%s%s in the resource folder\n", kLogPrefix, name.c_str());
}

std::vector<std::string> recorded() {
    const std::lock_guard<std::mutex> hold(Lock());
    return Recorded();
}

// A picture noted again after this is reported again.
void clear() {
    const std::lock_guard<std::mutex> hold(Lock());
    Recorded().clear();
}

} // namespace MissingPictures
