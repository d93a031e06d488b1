/*
 * Measures the time between a timer's construction and destruction with the current main object's
 * clock, so OSMainAccess must hold that object for the timer's whole life.
 */
#include "ProfileTimer.h"

#include "MonotonicClock.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "ZendalLogManager.h"

#include <cstdint>
#include <string>
#include <utility>

namespace {

std::uint32_t Now() {
    return OSMainAccess::current()->milliseconds();
}

} // namespace

ProfileTimer::ProfileTimer(std::wstring label) : m_label(std::move(label)), m_start(std::to_wstring(Now())) {}

ProfileTimer::~ProfileTimer() {
    const auto start = static_cast<std::uint32_t>(std::stoul(m_start));
    ZendalLogManager::instance().addProfileInformation(
        m_label + std::to_wstring(Vantrel::Platform::ElapsedTicks(start, Now())));
}
