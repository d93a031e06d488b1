/*
 * Passes controller commands to the current sink and, in the base class, records them in a bounded
 * list. SendToController looks the sink up for each command, so a sink installed later gets the
 * commands from then on, while those already recorded stay in the built-in one.
 */
#include "ControllerCommandSink.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
ControllerCommandSink* gInstalledControllerCommandSink = nullptr;
}

ControllerCommandSink::~ControllerCommandSink() = default;

void ControllerCommandSink::send(std::int32_t code, float data1, float data2, float data3) {
    // Making room before adding holds the list at 256 entries: the 257th command pushes out the
    // first.
    if (m_sent.size() >= kKeptCommands)
        m_sent.erase(m_sent.begin());
    m_sent.push_back({code, data1, data2, data3});
}

float ControllerCommandSink::commandFloat(double value) {
    // NaN has no order, so it cannot go through the clamp and is returned as a float NaN.
    if (std::isnan(value))
        return std::numeric_limits<float>::quiet_NaN();
    constexpr double kLargest = std::numeric_limits<float>::max();
    // Converting a double outside the float range is undefined in C++, so the limit comes first:
    // 1e40 becomes about 3.4e38, and minus infinity the negative of that.
    return static_cast<float>(std::clamp(value, -kLargest, kLargest));
}

ControllerCommandSink& ControllerCommandSink::current() {
    if (ControllerCommandSink* fake = ZendalInstanceSeam<ControllerCommandSink>::override())
        return *fake;
    if (gInstalledControllerCommandSink)
        return *gInstalledControllerCommandSink;
    // Allocated once and not deleted, so the reference stays valid even while static objects are
    // being destroyed.
    static ControllerCommandSink* const builtIn = new ControllerCommandSink();
    return *builtIn;
}

namespace {

const ZendalSeamRegistry::Declaration kControllerCommandSinkSeam("ControllerCommandSink", [] {
    return gInstalledControllerCommandSink != nullptr;
});

} // namespace

void ControllerCommandSink::install(ControllerCommandSink* sink, std::source_location where) {
    gInstalledControllerCommandSink = sink;
    kControllerCommandSinkSeam.recordInstall(where);
}

void SendToController(std::int32_t code, float data1, float data2, float data3) {
    ControllerCommandSink::current().send(code, data1, data2, data3);
}
