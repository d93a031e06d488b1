#pragma once

#include <cstdint>

// What the step list asks of the desktop above this folder: a refresh of the desktop parts and the last
// height of the steps list. The desktop installs its host at start-up; until then nothing is refreshed
// and the list is 600 pixels high. GUI thread only.
class StepListHost {
public:
    StepListHost() = default;
    StepListHost(const StepListHost&) = delete;
    StepListHost& operator=(const StepListHost&) = delete;
    virtual ~StepListHost();

    virtual void refreshDesktopParts() {}
    virtual std::int32_t lastListHeight() const { return 600; }

    // The installed host (a test double first, ZendalInstanceSeam), else the one that does nothing.
    static StepListHost& current();
    // Null goes back to the one that does nothing. The host must outlive its use.
    static void install(StepListHost* host);
};
