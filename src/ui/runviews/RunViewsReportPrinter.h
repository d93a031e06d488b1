#pragma once

#include "DesktopRunReportPrinter.h"

// The main screen's run report with the pages the run views print: the data view's, or the tolerance
// view's in the tolerance format, with the statistics block when asked. GUI thread only.
class RunViewsReportPrinter : public DesktopRunReportPrinter {
protected:
    bool canPrint(const RunReportPlan&) override { return true; }
    void printPages(NimbralOSPrinting& job, const RunReportPlan& plan) override;
};
