/*
 * Decides what a run report contains and wraps a printer job around its pages. printRunReport
 * counts the selected runs, lets PlanRunReport settle the flags, asks canPrint, and only then
 * opens a job whose pages come from printPages. The notice is closed whether or not a job was
 * opened.
 */
#include "DesktopRunReportPrinter.h"

#include "Coordinator.h"
#include "MainLog.h"
#include "NimbralOSMain.h"
#include "NimbralOSPrinting.h"
#include "OSMainAccess.h"
#include "ResultsShowTolerances.h"
#include "RunPrintingNotice.h"
#include "RunViewsAccess.h"

RunReportPlan PlanRunReport(bool graph, bool data, bool statistics, const std::wstring& header,
                            std::int32_t selectedRuns, bool toleranceFormat) {
    RunReportPlan plan;
    plan.data = data;
    // With a header, the selection and the tolerance format are not consulted: anyRunSelected and
    // toleranceView keep their false defaults.
    if (!header.empty()) {
        plan.graph = graph;
        plan.statistics = statistics;
        plan.header = header;
        return plan;
    }
    plan.anyRunSelected = selectedRuns > 0;
    // With graph requested, 0 selected runs give false and 2 selected runs give true.
    plan.graph = graph && plan.anyRunSelected;
    plan.toleranceView = toleranceFormat;
    plan.statistics = toleranceFormat ? false : statistics;
    return plan;
}

void DesktopRunReportPrinter::printRunReport(bool graph, bool data, bool statistics, const std::wstring& header) {
    const std::int32_t selectedRuns = RunViewsAccess::current().countSelectedRuns();
    const RunReportPlan plan =
        PlanRunReport(graph, data, statistics, header, selectedRuns, ResultsShowTolerances());
    if (canPrint(plan)) {
        const SmartCountedPtr<NimbralOSPrinting> job = OSMainAccess::current()->newPrinting();
        // A cancelled dialogue or a failing printer prints nothing.
        if (job && job->beginDocument() && job->beginPage()) {
            // Reached only after both begin calls succeeded, so endDocument is never called on a
            // document that did not begin.
            printPages(*job, plan);
            job->endDocument();
        }
    }
    RunPrintingNotice::close();
}

bool DesktopRunReportPrinter::canPrint(const RunReportPlan& plan) {
    WriteMainLog(std::wstring(L"The run report was not printed: the ") + (plan.toleranceView ? L"tolerance" : L"data") +
                 L" view does not print its pages yet.");
    return false;
}

void DesktopRunReportPrinter::printPages(NimbralOSPrinting&, const RunReportPlan&) {}
