#include "SharedMemoryLog.h"

// Placeholder until the shared segment is in: every text is dropped, as when no viewer runs.
SharedMemoryLog& SharedMemoryLog::instance() {
    static SharedMemoryLog log;
    return log;
}

void SharedMemoryLog::write(const wchar_t*) {}
void SharedMemoryLog::writeNarrow(const char*) {}
void SharedMemoryLog::printf(const char*, ...) {}
SharedMemoryLog& SharedMemoryLog::writeNumber(double) { return *this; }
