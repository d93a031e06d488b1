/*
 * Routes diagnostics to a test double when one is installed, else to the shared-memory log. The
 * double is looked up at every call, so it can be swapped at run time.
 */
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

namespace {

// Costs a lock: asked once a frame for every writer.
bool ViewerRunning() {
    return SharedMemoryLog::instance().viewerRunning();
}

} // namespace

bool HardwareLog::wanted() {
    if (HardwareLog* const fake = ZendalInstanceSeam<HardwareLog>::override())
        return fake->takesText();
    return FrameFact<&ViewerRunning>::get();
}

// Does not ask wanted() itself: callers with costly text check it before building the line.
void HardwareLog::write(const std::string& text) {
    if (HardwareLog* const fake = ZendalInstanceSeam<HardwareLog>::override()) {
        fake->writeText(text);
        return;
    }
    static HardwareLog shared;
    shared.writeText(text);
}
