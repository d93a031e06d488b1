#pragma once

#include "LayoutRunSelection.h"

#include <string>

class RunManager;

// The run table's selection widgets over the current test's runs (row i is run i of the test) and the
// run list's multiple-selection mode. Without a current test there are no rows. GUI thread only.
class RunListSelection : public LayoutRunSelection {
public:
    RunListSelection() = default;
    // Over that run list's mode in place of the installed one's.
    explicit RunListSelection(RunManager& runs) : m_runs(&runs) {}

    int rowCount() const override;
    bool isSelected(int index) const override;
    void setSelected(int index, bool on) override;
    bool isMultiSelected(int index) const override;
    void setMultiSelected(int index, bool on) override;
    std::wstring materialBatchName(int index) const override;
    bool multiSelectMode() const override;
    void storeMultiSelectMode(bool on) override;
    // The test's statistics and graphs are due again.
    void markTestChanged() override;
    void rebuildSelectionLists() override;
    void refreshDesktopParts(bool) override;

private:
    RunManager& runs() const;

    RunManager* m_runs = nullptr;
};
