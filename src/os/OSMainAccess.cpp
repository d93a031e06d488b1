/*
 * Holds the process's current main object in one slot that the accessors read and replace, and
 * lets Scoped swap it for a time.
 */
#include "OSMainAccess.h"

#include "MonotonicClock.h"

#include <utility>

namespace {

SmartCountedPtr<NimbralOSMain>& CurrentSlot() {
    static SmartCountedPtr<NimbralOSMain> current;
    return current;
}

} // namespace

SmartCountedPtr<NimbralOSMain> OSMainAccess::current() {
    return CurrentSlot();
}

void OSMainAccess::setCurrent(SmartCountedPtr<NimbralOSMain> osMain) {
    CurrentSlot() = std::move(osMain);
}

std::uint32_t OSMainAccess::milliseconds() {
    if (NimbralOSMain* const osMain = CurrentSlot().get())
        return osMain->milliseconds();
    return Vantrel::Platform::MonotonicMilliseconds();
}

// The old object is copied before the body overwrites the slot; nested Scoped objects must end in
// reverse order.
OSMainAccess::Scoped::Scoped(SmartCountedPtr<NimbralOSMain> osMain) : m_previous(CurrentSlot()) {
    CurrentSlot() = std::move(osMain);
}

OSMainAccess::Scoped::~Scoped() {
    CurrentSlot() = std::move(m_previous);
}
