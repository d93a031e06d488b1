#include "InstallRunViews.h"

#include "CoordinatorHost.h"
#include "RunListSelection.h"
#include "RunManager.h"
#include "RunViewsAccess.h"

void InstallRunViews() {
    RunViewsAccess::Slots& slots = RunViewsAccess::slots();
    slots.selectedRun = [] { return RunManager::instance().selectedRun(); };
    slots.selectedRunIndex = [] { return RunManager::instance().selectedRunIndex(); };
    slots.markersFlag = [] { return RunManager::instance().multiSelect(); };
    slots.raiseRunListChangeCounter = [] { RunManager::instance().markChanged(); };
    slots.runListView = []() -> ZendalListView& { return RunManager::instance(); };
    static RunListSelection selection;
    LayoutRunSelection::install(&selection);
    CoordinatorHost::setRunRowCounter([] { return RunManager::instance().rowCount(); });
    // A click on a row with column -1: the run of the row becomes selected.
    CoordinatorHost::setRunRowSelector([](int row) { RunManager::instance().cellClicked(-1, row, 1); });
}
