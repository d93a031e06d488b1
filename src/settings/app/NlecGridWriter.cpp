#include "NlecGridWriter.h"

#include "MainLog.h"

#include <atomic>

namespace {
std::atomic<NlecGridWriter> gWriter{nullptr};
}

void SetNlecGridWriter(NlecGridWriter writer) {
    gWriter.store(writer);
}

bool HasNlecGridWriter() {
    return gWriter.load() != nullptr;
}

bool WriteNlecGridFile(const std::wstring& fullPath) {
    const NlecGridWriter writer = gWriter.load();
    if (!writer) {
        WriteMainLog(L"No error-correction grid to write: " + fullPath);
        return false;
    }
    return writer(fullPath);
}
