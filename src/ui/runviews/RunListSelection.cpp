/*
 * Answers the selection widgets from the current test's runs, and reads and stores the
 * multiple-selection mode in a RunManager. Each call looks its run up afresh through RunAt, so no
 * run is held between calls and a missing one reads as unselected and ignores writes. Setting a
 * flag here neither marks the test changed nor refreshes the desktop; those are separate calls.
 */
#include "RunListSelection.h"

#include "Coordinator.h"
#include "KvTest.h"
#include "RunManager.h"

namespace {

// Run `index` of the current test; empty without a test or outside its runs.
KvRunPtr RunAt(int index) {
    return gKvTestPtr ? gKvTestPtr->getRun(index) : KvRunPtr();
}

} // namespace

int RunListSelection::rowCount() const {
    return gKvTestPtr ? static_cast<int>(gKvTestPtr->runs().size()) : 0;
}

bool RunListSelection::isSelected(int index) const {
    const KvRunPtr run = RunAt(index);
    return run && run->isSelected();
}

void RunListSelection::setSelected(int index, bool on) {
    if (const KvRunPtr run = RunAt(index))
        run->setSelected(on ? 1 : 0);
}

bool RunListSelection::isMultiSelected(int index) const {
    const KvRunPtr run = RunAt(index);
    return run && run->isMultiSelected();
}

void RunListSelection::setMultiSelected(int index, bool on) {
    if (const KvRunPtr run = RunAt(index))
        run->setMultiSelected(on ? 1 : 0);
}

std::wstring RunListSelection::materialBatchName(int index) const {
    const KvRunPtr run = RunAt(index);
    return run ? run->getMaterialBatchName() : std::wstring();
}

RunManager& RunListSelection::runs() const {
    // A manager given to the constructor wins; otherwise the singleton is looked up at each call.
    return m_runs ? *m_runs : RunManager::instance();
}

bool RunListSelection::multiSelectMode() const {
    return runs().multiSelect();
}

void RunListSelection::storeMultiSelectMode(bool on) {
    // Goes through the plain flag setter because RunManager::setMultiSelect itself works through a
    // RunListSelection.
    runs().storeMultiSelect(on);
}

void RunListSelection::markTestChanged() {
    if (!gKvTestPtr)
        return;
    gKvTestPtr->setStatisticsDirty(true);
    gKvTestPtr->setGraphsDirty(true);
}

void RunListSelection::rebuildSelectionLists() {
    runs().markChanged();
}

void RunListSelection::refreshDesktopParts(bool) {
    Coordinator::instance().refreshDesktopParts(0);
}
