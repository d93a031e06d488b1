#pragma once

#include <source_location>
#include <string>

// The runs of the current test as the run table's selection widgets see them. The run list sits above
// this folder and installs its own; until then there are no runs. A run has two exclusive flags,
// selected and multi-selected: setting one clears the other.
class LayoutRunSelection {
public:
    LayoutRunSelection() = default;
    LayoutRunSelection(const LayoutRunSelection&) = delete;
    LayoutRunSelection& operator=(const LayoutRunSelection&) = delete;
    virtual ~LayoutRunSelection();

    virtual int rowCount() const { return 0; }
    virtual bool isSelected(int) const { return false; }
    virtual void setSelected(int, bool) {}
    virtual bool isMultiSelected(int) const { return false; }
    virtual void setMultiSelected(int, bool) {}
    virtual std::wstring materialBatchName(int) const { return {}; }
    virtual bool multiSelectMode() const { return m_multiSelectMode; }
    // Stores the mode flag only.
    virtual void storeMultiSelectMode(bool on) { m_multiSelectMode = on; }
    virtual void markTestChanged() {}
    virtual void rebuildSelectionLists() {}
    virtual void refreshDesktopParts(bool) {}
    // Whether the dominant mode lets the multi-select button take a press.
    virtual bool acceptsMultiSelectPress() const { return true; }
    // True when a current test exists and no cycle step covers its first step.
    virtual bool currentTestLacksCycles() const { return false; }

    // The number of selected runs (multi-selected ones not counted).
    int countFirstSelectedRuns() const;
    // Extends the selection from the first selected run or from the start; see the run table.
    void multiSelectRuns(bool fromSelected, bool stopAtNextSelected);
    // Selects the runs of the newest material batch; true when every run belongs to it.
    bool selectNewestBatchRuns();
    // Stores the mode; turning it off drops every multi-selection and posts "ClearTemporaryMarkers".
    void setMultiSelectMode(bool on);

    // The installed run list (a test double first, ZendalInstanceSeam), else an empty one.
    static LayoutRunSelection& current();
    static void install(LayoutRunSelection* selection,
                        std::source_location where = std::source_location::current());

private:
    void markRun(int index, int marked, int selectedCount);

    bool m_multiSelectMode = false;
};
