#pragma once

#include "DisplayFormatPageChecks.h"

// The main screen's answers to the display-format page's two hooks. The check never refuses: it holds
// the engineering-notation thresholds to their ranges (a negative value counts by its size; the minimum
// at most 0.001, the maximum at least 1000). Loading a record at a position makes the notation in use
// metric for position 0, imperial for any other, and has the page loaded again ("LoadFormAgain").
// GUI thread only.
class DisplayFormatThresholdChecks : public DisplayFormatPageChecks {
public:
    bool checkValues(const std::vector<ZendalDataGuid>& keys,
                     const std::vector<SmartCountedPtr<ZendalData>>& values) override;
    void recordLoaded(int position) override;
};
