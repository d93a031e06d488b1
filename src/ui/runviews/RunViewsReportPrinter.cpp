/*
 * Prints a run report through whichever of two list views the plan chooses.
 */
#include "RunViewsReportPrinter.h"

#include "RunTemplateManager.h"
#include "ToleranceViewManager.h"

void RunViewsReportPrinter::printPages(NimbralOSPrinting& job, const RunReportPlan& plan) {
    // The casts give both branches the common type the conditional needs.
    ZendalListView& view = plan.toleranceView ? static_cast<ZendalListView&>(ToleranceViewManager::instance())
                                              : static_cast<ZendalListView&>(RunTemplateManager::instance());
    view.printPages(job, plan.anyRunSelected, plan.graph, plan.data, plan.statistics, plan.header);
}
