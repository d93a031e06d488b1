/*
 * Passes a print request to whichever printer is current at the moment of the call: a test double,
 * the installed printer, or a built-in one whose printRunReport is empty. Callers therefore need
 * no check for a missing printer.
 */
#include "RunReportPrinter.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {
RunReportPrinter* gInstalledRunReportPrinter = nullptr;
}

RunReportPrinter::~RunReportPrinter() = default;

RunReportPrinter& RunReportPrinter::current() {
    if (RunReportPrinter* const fake = ZendalInstanceSeam<RunReportPrinter>::override())
        return *fake;
    if (gInstalledRunReportPrinter)
        return *gInstalledRunReportPrinter;
    static RunReportPrinter nothing;
    return nothing;
}

namespace {

const ZendalSeamRegistry::Declaration kRunReportPrinterSeam("RunReportPrinter", [] {
    return gInstalledRunReportPrinter != nullptr;
});

} // namespace

void RunReportPrinter::install(RunReportPrinter* printer, std::source_location where) {
    // Only the pointer is kept and nothing here deletes the printer, so ownership stays with the
    // caller.
    gInstalledRunReportPrinter = printer;
    kRunReportPrinterSeam.recordInstall(where);
}

void PrintRunReport(bool graph, bool data, bool flag, const std::wstring& batchName) {
    RunReportPrinter::current().printRunReport(graph, data, flag, batchName);
}
