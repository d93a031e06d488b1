#pragma once

#include "LayoutBreakoutWindow.h"

// The output choices of the main screen in one column, each offered only when it makes sense for what
// the big center panel shows and for the current test's runs: results as CSV or XML, copy, a picture
// of the graph, the raw data of one run, and the archive of test and run. A button closes the popup
// and posts its key. Built once, by its constructor.
class PopupOutputData : public LayoutBreakoutWindow {
public:
    PopupOutputData(const ZendalDataGuid& id, int x, int y, int width, int height);
    ~PopupOutputData() override;
};
