#pragma once

#include "KvTest.h"
#include "Test.h"
#include "ZendalDataListOrderedAndKeyedSerialized.h"
#include "ZendalEditing.h"
#include "ZendalListView.h"

#include <cstdint>
#include <string>
#include <vector>

// The test library: one record per test file of the tests folder, rebuilt from the folder when the one
// instance is made, sorted by name or by last run as the tests settings say; the commands on the
// selected test (open, edit, copy, delete, rename); and the list view of the library page with its
// type-ahead filter and its rename edit box. Never stored. GUI thread only.
class TestManager : public ZendalDataListOrderedAndKeyedSerialized<ZendalDataGuid, TestPtr, Test>,
                    public ZendalListView {
public:
    // The 65 characters the type-ahead filter takes.
    static constexpr const wchar_t* kFilterCharacters =
        L"1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_- ";

    // Rebuilt from the tests folder.
    TestManager();
    TestManager(const TestManager&) = delete;
    TestManager& operator=(const TestManager&) = delete;
    ~TestManager() override;

    // The one list (a test double first, ZendalInstanceSeam).
    static TestManager& instance();

    std::wstring elementName() const override { return L"testManager"; }

    // Makes the test the current test (gKvTestPtr). False, with nothing changed, for an empty test or
    // while the current test runs.
    virtual bool makeCurrentTest(const KvTestPtr& test);

    // ---- The library ----
    // Empty name: rebuilt from the folder (names in order, the file holding "!." selected); a file that
    // does not load is left out and named, the first time it is met, in the main log and a notice. A
    // name: that record selected, or the test added.
    void refresh(const std::wstring& name);
    void addTest(const std::wstring& name);
    // By name (UTF-16 units) or by last run, newest first; nothing with the mass channel on.
    virtual void sortRecents();
    // The test's record takes its last run and run count, the test is saved and the library sorted.
    void updateTestRecord(KvTest& test);
    // The first record with its flag set; empty for none.
    TestPtr selectedTest();
    // The first record of that name, exactly; -1 for none.
    std::int32_t indexOfName(const std::wstring& name);

    // ---- Commands on the selected test ----
    bool openSelectedTest();
    bool openSelectedTestForEditing();
    bool openSelectedTestForEditing2();
    bool copySelectedTest();
    void deleteSelectedTests(bool ask);
    // Refused, with "PermanentError" ("TestNameNotAvailable"), for an empty name, one another record
    // holds, or one whose files could not take it.
    void renameTest(std::int32_t row, const std::wstring& newName);
    bool useArchivedTest(const KvTestPtr& test);

    // ---- List view ----
    int rowCount() override;
    int columnCount() override { return 1; }
    int columnWidth(int column) override;
    // The width of the list that shows the library, set by the view that lays it out: a press in the last
    // 100 pixels of a row selects its test without opening it.
    void setListPanelWidth(int width) { m_listPanelWidth = width; }
    bool columnQuery(int column) override { return column == 0; }
    std::wstring cellText(int column, int row, int line) override;
    SmartCountedPtr<ZendalEditing> cellEditor(int column, int row) override { return beginRename(column, row); }
    void editBoxRemoved() override { endRename(); }
    int isRowSelected(int row) override;
    void cellClicked(int column, int row, int newState) override { selectRow(column, row, newState != 0); }
    // The list window passes a new state of 1 when the row was not selected.
    int rowClicked(int column, int row, int newState, int x, int listHeight, int firstRow) override {
        (void)listHeight;
        return rowPressed(column, row, newState != 0, x, firstRow);
    }
    void clearChecks() override { deselectAll(); }
    bool isHighlighted(int column, int row) override { return isFiltering(row, column); }
    ListViewColour highlightColour(int column, int row) override;
    int drawCell(DeviceContext dc, int columnCount, int column, int pixelOffset, int row, int left, int top,
                 int right, int bottom, Style style, double scale) override;

    SmartCountedPtr<ZendalEditing> beginRename(int column, int row);
    void endRename();
    void selectRow(int column, int row, bool on);
    // Answers the first visible row unchanged.
    int rowPressed(int column, int row, bool toggle, int x, int firstRow);
    void deselectAll();
    bool isFiltering(int row, int column) const;
    bool enterPressed();
    // True when the typed character was used.
    bool handleFilterKey(char16_t character);
    // Where the lock mark of a row stands in its cell; false when the row shows none.
    bool lockMarkBox(int column, int row, int cellTop, int cellRight, int& left, int& top, int& side);

    // ---- Filter and rename state ----
    const std::wstring& filterText() const { return m_filterText; }
    const std::vector<std::wstring>& matchingNames() const { return m_matchingNames; }
    void clearFiltering();
    // True while the list shows the test templates instead of the tests.
    bool templatesListed() const { return m_templatesListed; }
    void setTemplatesListed(bool listed) { m_templatesListed = listed; }
    // The selected tests; 0 while a filter text is set or templates are listed. A row without its
    // record throws BaseException "operator->() NULL PTR" naming Test.
    int countSelectedTests();
    bool renameMode() const { return m_renameMode; }
    void setRenameMode(bool on) { m_renameMode = on; }
    std::int32_t editedRow() const { return m_editedRow; }

    // ---- The main screen's commands on the list ----
    // The row of the test with that name (exactly) selected; nothing without one.
    void selectByName(const std::wstring& name);
    // Rebuilt from the tests folder and its recent tests sorted again.
    void refreshList();
    // Refused (false) while filtering or marking. Clears a set rename flag ("RemoveEditBoxNow", false);
    // else sets it and asks the list to open its edit box on the first selected row ("AddEditBoxNow",
    // true) unless that test may not be edited (false).
    bool toggleRenameEditBox();
    // Flips the marking mode while entries are marked; switching it on empties them. Nothing is marked
    // until the list's marking lands, so the mode stays off.
    void toggleMarkMode();
    bool markMode() const { return m_markMode; }
    const std::vector<std::wstring>& markedNames() const { return m_markedNames; }

private:
    bool m_markMode = false;
    std::vector<std::wstring> m_markedNames;

    // The record behind a list row; empty for a filtered row beyond the matches.
    TestPtr testOfRow(int row);
    void addRecordFor(const std::wstring& name, KvTest& test, bool selected);
    void refilter();
    // Loads the selected test; its record goes when it does not load.
    KvTestPtr loadSelected();
    // Loaded, allowed to be edited, its template steps made ordinary, and current; empty otherwise.
    KvTestPtr loadForEditing();
    bool openForEditing(bool selectLastRun);
    void openAndShow();
    // Every step's coefficients refreshed; true when all are valid, asked until the first that is not.
    static bool refreshAndValidate(KvTest& test);
    static void refuseInvalid();
    void setHeightMode(const KvTest& test);

    bool m_renameMode = false;
    bool m_templatesListed = false;
    std::int32_t m_editedRow = -1;
    SmartCountedPtr<ZendalEditing> m_editor;
    std::wstring m_filterText;
    int m_listPanelWidth = 500;
    std::vector<std::wstring> m_matchingNames;
    std::vector<std::int32_t> m_matchingIndexes;
    // The unreadable test files already named, so a rebuild names only those newly met.
    std::vector<std::wstring> m_unreadableNamed;
};

// The run date of a stored date text: "%d/%d/%04d", month first with the display format "DateEnglish".
std::wstring FormatDateByMode(const std::wstring& storedTime);
// With at least one run: no step selected and the last run the selected one.
void SelectLastRun(KvTest& test);

VANTREL_RECORD_LIST_TEMPLATES(extern, Test);
