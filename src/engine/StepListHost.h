#pragma once

#include <cstdint>
#include <source_location>

// What the test asks of the desktop above this folder: a refresh of the desktop parts, the last height
// of the steps list and the selection of the current batch's runs. The desktop installs its host at start-up; until then nothing is refreshed
// and the list is 600 pixels high. GUI thread only.
class StepListHost {
public:
    StepListHost() = default;
    StepListHost(const StepListHost&) = delete;
    StepListHost& operator=(const StepListHost&) = delete;
    virtual ~StepListHost();

    virtual void refreshDesktopParts() {}
    // In the run list, selects the shown runs of the current material batch.
    virtual void selectCurrentBatchRuns() {}
    virtual std::int32_t lastListHeight() const { return 600; }

    // The installed host (a test double first, ZendalInstanceSeam), else the one that does nothing.
    static StepListHost& current();
    // Null goes back to the one that does nothing. The host must outlive its use.
    static void install(StepListHost* host, std::source_location where = std::source_location::current());
};
