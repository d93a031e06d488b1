#include "RunReportPrinter.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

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

namespace {

const ZendalSeamRegistry::Declaration kSeam("RunReportPrinter", [] { return gInstalled != nullptr; });

} // namespace

void RunReportPrinter::install(RunReportPrinter* printer, std::source_location where) {
    gInstalled = printer;
    kSeam.recordInstall(where);
}

void PrintRunReport(bool graph, bool data, bool flag, const std::wstring& batchName) {
    RunReportPrinter::current().printRunReport(graph, data, flag, batchName);
}
