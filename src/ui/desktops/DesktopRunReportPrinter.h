#pragma once

#include "RunReportPrinter.h"

#include <cstdint>
#include <string>

class NimbralOSPrinting;

// What the run report prints: which list view, and the flags it prints its pages with.
struct RunReportPlan {
    // The tolerance view, else the data view.
    bool toleranceView = false;
    bool anyRunSelected = false;
    bool graph = false;
    bool data = false;
    bool statistics = false;
    std::wstring header;
    bool operator==(const RunReportPlan&) const = default;
};

// A report without a header prints the current test's runs: the graph only while a run is selected, and
// in the tolerance format its view without statistics. A header (a material batch) prints the data view
// with the flags as given.
RunReportPlan PlanRunReport(bool graph, bool data, bool statistics, const std::wstring& header,
                            std::int32_t selectedRuns, bool toleranceFormat);

// The main screen's run report, installed as the engine's printer: one printer job over the data or
// tolerance view, then the "Printing" notice it was given is closed (RunPrintingNotice). GUI thread only.
class DesktopRunReportPrinter : public RunReportPrinter {
public:
    void printRunReport(bool graph, bool data, bool statistics, const std::wstring& header) override;

protected:
    // Whether a list view can print the plan's pages; false until the run views print their pages, and
    // then no printer job is begun (no empty page comes out), and the main log says so.
    virtual bool canPrint(const RunReportPlan& plan);
    // The view's pages on the begun job.
    virtual void printPages(NimbralOSPrinting& job, const RunReportPlan& plan);
};
