#include "HardwareLog.h"

#include "FrameTurn.h"
#include "SharedMemoryLog.h"
#include "ZendalInstanceSeam.h"

HardwareLog::~HardwareLog() = default;

void HardwareLog::writeText(const std::string& text) {
    SharedMemoryLog::instance().writeNarrow(text.c_str());
}

bool HardwareLog::takesText() {
    return true;
}

bool HardwareLog::wanted() {
    if (HardwareLog* const fake = ZendalInstanceSeam<HardwareLog>::override())
        return fake->takesText();
    const std::uint64_t frame = FrameTurn::current();
    if (frame == 0)
        return SharedMemoryLog::instance().viewerRunning();
    // Per thread: any thread may write, and the answer costs a lock.
    thread_local std::uint64_t seenFrame = 0;
    thread_local bool running = false;
    if (frame != seenFrame) {
        running = SharedMemoryLog::instance().viewerRunning();
        seenFrame = frame;
    }
    return running;
}

void HardwareLog::write(const std::string& text) {
    if (HardwareLog* const fake = ZendalInstanceSeam<HardwareLog>::override()) {
        fake->writeText(text);
        return;
    }
    static HardwareLog shared;
    shared.writeText(text);
}
