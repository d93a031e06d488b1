#include "RunReportPrinter.h"

#include "ZendalInstanceSeam.h"

namespace {
RunReportPrinter* gInstalled = nullptr;
}

RunReportPrinter::~RunReportPrinter() = default;

RunReportPrinter& RunReportPrinter::current() {
    if (RunReportPrinter* const fake = ZendalInstanceSeam<RunReportPrinter>::override())
        return *fake;
    if (gInstalled)
        return *gInstalled;
    static RunReportPrinter nothing;
    return nothing;
}

void RunReportPrinter::install(RunReportPrinter* printer) {
    gInstalled = printer;
}

void PrintRunReport(bool graph, bool data, bool flag, const std::wstring& batchName) {
    RunReportPrinter::current().printRunReport(graph, data, flag, batchName);
}
