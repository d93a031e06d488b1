#pragma once

#include <source_location>
#include <string>

// The printing of the current test's runs (or of one material batch) that the main screen above this
// folder does; until it installs its printer nothing is printed. GUI thread only.
class RunReportPrinter {
public:
    RunReportPrinter() = default;
    RunReportPrinter(const RunReportPrinter&) = delete;
    RunReportPrinter& operator=(const RunReportPrinter&) = delete;
    virtual ~RunReportPrinter();

    virtual void printRunReport(bool /*graph*/, bool /*data*/, bool /*flag*/, const std::wstring& /*batchName*/) {}

    // The installed printer (a test double first, ZendalInstanceSeam), else one that prints nothing.
    static RunReportPrinter& current();
    // Null goes back to printing nothing. It must outlive its use.
    static void install(RunReportPrinter* printer,
                        std::source_location where = std::source_location::current());
};

// An empty batch name prints the runs of the current test.
void PrintRunReport(bool graph, bool data, bool flag, const std::wstring& batchName);

