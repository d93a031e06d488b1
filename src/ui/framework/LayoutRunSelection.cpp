/*
 * Keeps the rules for selecting runs on top of row accessors that an installed subclass overrides.
 * The base reports no rows, so the loops do nothing until one is installed. Widgets reach the
 * object through current() and share its mode flag.
 */
#include "LayoutRunSelection.h"

#include "LayoutCodes.h"
#include "LayoutHost.h"
#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {

LayoutRunSelection* gInstalledLayoutRunSelection = nullptr;

const ZendalSeamRegistry::Declaration kLayoutRunSelectionSeam("LayoutRunSelection", [] {
    return gInstalledLayoutRunSelection != nullptr;
});

} // namespace

LayoutRunSelection::~LayoutRunSelection() = default;

int LayoutRunSelection::countFirstSelectedRuns() const {
    int count = 0;
    for (int i = 0; i < rowCount(); ++i)
        if (isSelected(i))
            ++count;
    return count;
}

// The first run marked becomes the selected one when nothing was selected; the rest join it.
void LayoutRunSelection::markRun(int index, int marked, int selectedCount) {
    if (selectedCount == 0 && marked == 0)
        setSelected(index, true);
    else
        setMultiSelected(index, true);
}

// Marks the runs after the first selected one, up to the end or to the next selected run, or all
// runs when fromSelected is false. With runs 1 and 4 of 0 to 5 selected and stopAtNextSelected
// set, 2 and 3 are marked.
void LayoutRunSelection::multiSelectRuns(bool fromSelected, bool stopAtNextSelected) {
    const int selectedCount = countFirstSelectedRuns();
    int marked = 0;
    bool seen = !fromSelected;
    bool widen = true;
    for (int i = 0; i < rowCount(); ++i) {
        if (!fromSelected) {
            if (!isSelected(i))
                markRun(i, marked, selectedCount);
            ++marked;
            continue;
        }
        if (!seen) {
            if (isSelected(i))
                seen = true;
            continue;
        }
        if (stopAtNextSelected && isSelected(i)) {
            // Neighbouring selected runs have nothing between them, so only that case widens to
            // all runs; a gap of one run stays as marked.
            widen = marked == 0;
            break;
        }
        markRun(i, marked, selectedCount);
        ++marked;
    }
    // The nested call cannot repeat itself, because it counts each row, selected or not, and so
    // reaches at least 2.
    if (widen && rowCount() > 1 && marked < 2)
        multiSelectRuns(false, false);
}

bool LayoutRunSelection::selectNewestBatchRuns() {
    if (rowCount() == 0)
        return false;
    std::wstring reference;
    bool first = true;
    for (int i = rowCount() - 1; i >= 0; --i) {
        // Runs with empty names at the end of the list are taken in until a named one sets the
        // reference.
        if (reference.empty())
            reference = materialBatchName(i);
        if (materialBatchName(i) != reference)
            return false;
        if (first)
            setSelected(i, true);
        else
            setMultiSelected(i, true);
        first = false;
    }
    return true;
}

void LayoutRunSelection::setMultiSelectMode(bool on) {
    storeMultiSelectMode(on);
    if (!on) {
        for (int i = 0; i < rowCount(); ++i)
            if (isMultiSelected(i))
                setMultiSelected(i, false);
        markTestChanged();
        LayoutHost::current().postMessage(L"ClearTemporaryMarkers", LayoutCode::kEvent, {}, {}, {}, {}, {});
    }
    refreshDesktopParts(false);
}

LayoutRunSelection& LayoutRunSelection::current() {
    if (LayoutRunSelection* const fake = ZendalInstanceSeam<LayoutRunSelection>::override())
        return *fake;
    if (gInstalledLayoutRunSelection)
        return *gInstalledLayoutRunSelection;
    static LayoutRunSelection* const empty = new LayoutRunSelection();
    return *empty;
}

// Only the pointer is kept: the caller's object must outlive its use here, and null brings back
// the empty selection.
void LayoutRunSelection::install(LayoutRunSelection* selection, std::source_location where) {
    gInstalledLayoutRunSelection = selection;
    kLayoutRunSelectionSeam.recordInstall(where);
}
