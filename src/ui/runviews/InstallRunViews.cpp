#include "InstallRunViews.h"

#include "AnnotationList.h"
#include "CoordinatorHost.h"
#include "KvTest.h"
#include "ListViewPrinting.h"
#include "MaterialBatchColumnSync.h"
#include "PopupAvailableDataViewColumns.h"
#include "RunListSelection.h"
#include "RunManager.h"
#include "RunTemplateManager.h"
#include "RunViewsAccess.h"
#include "RunViewsReportPrinter.h"
#include "SigmaManager.h"
#include "ToleranceViewManager.h"
#include "VisualTool.h"

void InstallRunViews() {
    RunViewsAccess::Slots& slots = RunViewsAccess::slots();
    slots.selectedRun = [] { return RunManager::instance().selectedRun(); };
    slots.selectedRunIndex = [] { return RunManager::instance().selectedRunIndex(); };
    slots.markersFlag = [] { return RunManager::instance().multiSelect(); };
    // As a click on the row: the run becomes selected and its graphs and results are worked again.
    slots.selectRow = [](KvTest&, std::int32_t row) { RunManager::instance().cellClicked(-1, row, 1); };
    slots.raiseRunListChangeCounter = [] { RunManager::instance().markChanged(); };
    slots.runListView = []() -> ZendalListView& { return RunManager::instance(); };
    slots.dataListView = []() -> ZendalListView& { return RunTemplateManager::instance(); };
    slots.raiseDataViewChangeCounter = [] { RunTemplateManager::instance().markChanged(); };
    slots.dataViewColumnCount = [] { return RunTemplateManager::instance().columnCount(); };
    slots.dataViewCellText = [](std::int32_t column, std::int32_t runIndex, std::int32_t line) {
        return RunTemplateManager::instance().cellTextOfRun(column, runIndex, line);
    };
    slots.dataViewCellLineCount = [](std::int32_t column, std::int32_t row) {
        return RunTemplateManager::instance().cellLineCount(column, row);
    };
    slots.toggleBatchRow = [](const KvRunPtr& run) {
        return RunTemplateManager::instance().collapseBatch(run);
    };
    slots.statisticsListView = []() -> ZendalListView& { return SigmaManager::instance(); };
    slots.toleranceListView = []() -> ZendalListView& { return ToleranceViewManager::instance(); };
    // A rename walks these and relabels them in place; every run is matched afresh on the next read.
    slots.toleranceViewCoefficients = [] {
        ToleranceViewManager& view = ToleranceViewManager::instance();
        std::vector<KvCoefficientPtr> coefficients = view.rowCoefficients();
        view.forgetRows();
        return coefficients;
    };
    // A newly selected run: the tools' results and labels are worked on it.
    slots.computeToolsOnSelectedRun = [](KvTest& test) {
        for (const VisualToolPtr& listed : test.graphAnnotations().tools())
            if (const SmartCountedPtr<VisualTool> tool = listed.dynamicCast<VisualTool>())
                tool->computeOnSelectedRun();
    };
    ZendalListViewDrawing::install(&ListViewPrinting::instance());
    // The main screen's run report, now with the pages of the views.
    static RunViewsReportPrinter reportPrinter;
    RunReportPrinter::install(&reportPrinter);
    static RunListSelection selection;
    LayoutRunSelection::install(&selection);
    CoordinatorHost::setRunRowCounter([] { return RunManager::instance().rowCount(); });
    CoordinatorHost::setCellEditEnder([] { RunTemplateManager::instance().endCellEdit(); });
    // A click on a row with column -1: the run of the row becomes selected.
    CoordinatorHost::setRunRowSelector([](int row) { RunManager::instance().cellClicked(-1, row, 1); });
    // The big centre panel's column chooser, and the test editor's material-batch column.
    CoordinatorHost::registerPart(L"BuildAvailableDataViewColumns", [](int width, int height) {
        return CoordinatorHost::Window(new PopupAvailableDataViewColumns(0, 0, width, height));
    });
    InstallSyncMaterialBatchColumn(&PopupAvailableDataViewColumns::syncMaterialBatchColumn);
}
