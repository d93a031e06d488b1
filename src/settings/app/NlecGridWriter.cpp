/*
 * Keeps one process-wide function pointer through which this folder reaches a grid writer
 * installed from above. The seam declaration reports whether the pointer is set, and each install
 * also records its call site there.
 */
#include "NlecGridWriter.h"

#include "MainLog.h"
#include "ZendalSeamRegistry.h"

#include <atomic>

namespace {
std::atomic<NlecGridWriter> gWriter{nullptr};
}

namespace {

const ZendalSeamRegistry::Declaration kSetNlecGridWriterSeam("SetNlecGridWriter",
                                                             [] { return gWriter.load() != nullptr; });

} // namespace

void SetNlecGridWriter(NlecGridWriter writer, std::source_location where) {
    gWriter.store(writer);
    kSetNlecGridWriterSeam.recordInstall(where);
}

bool HasNlecGridWriter() {
    return gWriter.load() != nullptr;
}

bool WriteNlecGridFile(const std::wstring& fullPath) {
    // The pointer is loaded once, so the null test and the call use the same writer even if
    // another is installed meanwhile.
    const NlecGridWriter writer = gWriter.load();
    if (!writer) {
        WriteMainLog(L"No error-correction grid to write: " + fullPath);
        return false;
    }
    return writer(fullPath);
}
