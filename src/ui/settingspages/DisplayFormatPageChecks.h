#pragma once

#include "SmartCountedPtr.h"
#include "ZendalData.h"
#include "ZendalDataGuid.h"

#include <source_location>
#include <vector>

// The display-format page's two hooks, which the main screen's code answers: the check of the edited
// values before they are stored (it may correct them; true lets the store go on) and the step after a
// record was loaded into the page at a position. Until installed the check passes and loading does
// nothing. GUI thread only.
class DisplayFormatPageChecks {
public:
    DisplayFormatPageChecks() = default;
    DisplayFormatPageChecks(const DisplayFormatPageChecks&) = delete;
    DisplayFormatPageChecks& operator=(const DisplayFormatPageChecks&) = delete;
    virtual ~DisplayFormatPageChecks();

    virtual bool checkValues(const std::vector<ZendalDataGuid>& /*keys*/,
                             const std::vector<SmartCountedPtr<ZendalData>>& /*values*/) {
        return true;
    }
    virtual void recordLoaded(int /*position*/) {}

    // The installed hooks (a test double first, ZendalInstanceSeam), else the passing ones.
    static DisplayFormatPageChecks& current();
    // Null goes back to the passing ones. They must outlive their use.
    static void install(DisplayFormatPageChecks* checks,
                        std::source_location where = std::source_location::current());
};
