#pragma once

#include <cstdint>
#include <functional>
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
    // The height the steps list editor recorded at its last build (its installed source), else 600.
    virtual std::int32_t lastListHeight() const;
    // The test builder's source of that height; an empty one goes back to 600.
    static void installLastListHeight(std::function<std::int32_t()> source);

    // The installed host (a test double first, ZendalInstanceSeam), else the one that does nothing.
    static StepListHost& current();
    // Null goes back to the one that does nothing. The host must outlive its use.
    static void install(StepListHost* host, std::source_location where = std::source_location::current());
};
