/*
 * Keeps the list of test records in step with the test files and carries out the commands on them.
 * A refresh loads the test files to build summary records, and list, filter and selection then
 * work on the records alone. A command loads the full test again by the selected record's name
 * and, once accepted, puts it in gKvTestPtr as the current test. Sorting and deleting move
 * records, so a stored position, such as the filter's indexes or the edited row, holds only until
 * the next such change.
 */
#include "TestManager.h"

#include "ApplicationMessagePoster.h"
#include "DataFolder.h"
#include "DisplayFormatSource.h"
#include "MainLog.h"
#include "MassChannelSetting.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSIcon.h"
#include "QuorbitFileManager.h"
#include "RunViewsAccess.h"
#include "StepListHost.h"
#include "StoredTime.h"
#include "TestDesktopServices.h"
#include "TestLibraryServices.h"
#include "TestsSettingsManager.h"
#include "UpperCaseAscii.h"
#include "ZendalEditingFileName.h"
#include "ZendalInstanceSeam.h"
#include "ZendiTextConversion.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace {

constexpr const wchar_t* kTestExtension = L".vnttestdef";
constexpr int kLockIcon = 245;

TestLibraryServices& Services() {
    return TestLibraryServices::current();
}

std::wstring NameOf(const TestPtr& test) {
    return test->fieldText(L"cName");
}

// The names of the test files, sorted by name so the rebuild does not depend on the folder's order.
std::vector<std::wstring> TestFileNames() {
    namespace fs = std::filesystem;
    const std::wstring folder = ToAppDataPath(QuorbitFileManager::instance().pathInTestsFolder(L""));
    std::vector<std::wstring> names;
    std::error_code error;
    // The error_code overloads do not throw: a missing folder gives an empty list, and a failure
    // midway gives the names found so far. An error from is_regular_file() only skips that entry,
    // because the increment that follows sets `error` anew.
    for (fs::directory_iterator it(fs::path(Vantrel::Text::ToUtf8(folder)), error), end; !error && it != end;
         it.increment(error)) {
        if (!it->is_regular_file(error))
            continue;
        const std::wstring name = Vantrel::Text::FromUtf8(it->path().filename().string());
        // The extension itself has 11 characters, so a file named just ".vnttestdef" passes here;
        // refresh() drops it because its test name is empty.
        if (name.size() >= 11 && name.ends_with(kTestExtension))
            names.push_back(name);
    }
    // Compared as UTF-16 code units, so the order does not depend on the width of wchar_t: a
    // character beyond U+FFFF starts with a surrogate such as D83D and sorts before U+FF01.
    std::sort(names.begin(), names.end(),
              [](const std::wstring& a, const std::wstring& b) { return Vantrel::Text::ToUtf16(a) < Vantrel::Text::ToUtf16(b); });
    return names;
}

// Newest first; a negative time is equal to every other. That relation is not an ordering, so the
// sort is one that stays inside the list whatever the answers.
bool NewerThan(std::int64_t a, std::int64_t b) {
    if (a < 0 || b < 0)
        return false;
    // Both times are non-negative here, so the subtraction cannot overflow. With a 200 and b 100
    // it gives -100, and a goes first.
    return b - a < 0;
}

// Moves a record up only while it is strictly before its neighbour, so equal records keep their
// order. The indexes stay inside the vector even when `before` contradicts itself, which std::sort
// does not promise. With the times 100, -1, 200 nothing moves: 200 counts as equal to -1 and stops
// there.
template <typename Before> void InsertionSort(std::vector<TestPtr>& records, Before before) {
    for (std::size_t i = 1; i < records.size(); ++i)
        for (std::size_t j = i; j > 0 && before(records[j], records[j - 1]); --j)
            std::swap(records[j], records[j - 1]);
}

} // namespace

// The empty name asks for the full rebuild, so the first call of instance() reads the whole tests
// folder. The library services must be installed by then, or no test loads.
TestManager::TestManager() {
    setModuleVersion(3);
    refresh(L"");
}

TestManager::~TestManager() = default;

TestManager& TestManager::instance() {
    if (TestManager* fake = ZendalInstanceSeam<TestManager>::override())
        return *fake;
    static TestManager list;
    return list;
}

bool TestManager::makeCurrentTest(const KvTestPtr& test) {
    // Refused during a run, so that the current test is not exchanged under it.
    if (!test || IsCurrentTestRunning())
        return false;
    gKvTestPtr = test;
    return true;
}

// ---- The library ----

void TestManager::addRecordFor(const std::wstring& name, KvTest& test, bool selected) {
    const TestPtr record(new Test(ZendalDataGuid(name), name, std::to_wstring(test.runs().size()), test.lastRunOn(),
                                  test.isLocked() ? L"1" : L"0"));
    record->setSelected(selected);
    add(record->recordKey(), record);
}

// A non-empty name selects that one test, loading it into the list if it is not there yet; an
// empty name rebuilds the list from the folder. A test already listed joins the existing
// selection, whereas addTest() deselects the others first.
void TestManager::refresh(const std::wstring& name) {
    if (!name.empty()) {
        const std::int32_t index = indexOfName(name);
        if (index >= 0)
            at(index)->setSelected(true);
        else
            addTest(name);
        return;
    }
    clear();
    // The old matches point into the list just emptied, so they go with it.
    m_matchingNames.clear();
    m_matchingIndexes.clear();
    const std::vector<std::wstring> files = TestFileNames();
    // files.size() stands for "none found yet". The first file name that holds "!.", such as
    // "Shear!.vnttestdef", takes its place, and its record starts out selected if the test loads.
    std::size_t preselected = files.size();
    std::wstring newlyUnreadable;
    for (std::size_t p = 0; p < files.size(); ++p) {
        if (preselected == files.size() && files[p].find(L"!.") != std::wstring::npos)
            preselected = p;
        const std::wstring testName = files[p].substr(0, files[p].rfind(L'.'));
        if (testName.empty())
            continue;
        const KvTestPtr test = Services().loadTest(testName);
        if (test) {
            addRecordFor(testName, *test, p == preselected);
            continue;
        }
        // A file named before is skipped silently, so repeated refreshes do not log and post it
        // again.
        if (std::find(m_unreadableNamed.begin(), m_unreadableNamed.end(), files[p]) !=
            m_unreadableNamed.end())
            continue;
        m_unreadableNamed.push_back(files[p]);
        WriteMainLog(L"The test file cannot be read and is left out of the test list: " + files[p]);
        newlyUnreadable += (newlyUnreadable.empty() ? L"" : L", ") + files[p];
    }
    // The names are collected first, so several unreadable files give one message instead of one
    // each.
    if (!newlyUnreadable.empty())
        PostApplicationMessage(L"PermanentError", ZendiTextManager::instance().phraseText(
                                                      ZendalDataGuid(L"TestFileUnreadable")) +
                                                      L" " + newlyUnreadable);
    sortRecents();
}

// The deselection comes first, so an empty name or a test that does not load leaves nothing
// selected.
void TestManager::addTest(const std::wstring& name) {
    deselectAll();
    if (name.empty())
        return;
    const KvTestPtr test = Services().loadTest(name);
    if (!test)
        return;
    // Looked up by the name the loaded test reports, so a test already listed under it is selected
    // and not added twice.
    const std::int32_t index = indexOfName(test->testName());
    if (index >= 0) {
        at(index)->setSelected(true);
        return;
    }
    addRecordFor(name, *test, true);
    sortRecents();
}

// Leaves the order alone while the mass channel is enabled. Otherwise the record pointers are
// sorted in a separate vector and the list is emptied and refilled from it, so a position held
// across this call may name another record afterwards.
void TestManager::sortRecents() {
    if (IsMassChannelEnabled())
        return;
    std::vector<TestPtr> records;
    for (std::int32_t i = 0; i < size(); ++i)
        records.push_back(at(i));
    const std::wstring order =
        TestsSettingsManager::instance().firstRecord("TestsSettings")->fieldText(L"SortRecentsList");
    if (order == L"RecentsByName") {
        InsertionSort(records, [](const TestPtr& a, const TestPtr& b) {
            return Vantrel::Text::ToUtf16(NameOf(a)) < Vantrel::Text::ToUtf16(NameOf(b));
        });
    } else {
        // Any setting other than "RecentsByName", an empty one included, sorts by the last run,
        // newest first.
        InsertionSort(records, [](const TestPtr& a, const TestPtr& b) {
            return NewerThan(ParseDateFields(a->fieldText(L"LastRun")), ParseDateFields(b->fieldText(L"LastRun")));
        });
    }
    clear();
    for (const TestPtr& record : records)
        add(record->recordKey(), record);
}

// A test that is not listed is passed over and its file is not saved here either; the same goes
// for an enabled mass channel. The sort comes last because the new LastRun can move the record.
void TestManager::updateTestRecord(KvTest& test) {
    const std::int32_t index = indexOfName(test.testName());
    if (index < 0 || IsMassChannelEnabled())
        return;
    const TestPtr record = at(index);
    record->setFieldText(L"LastRun", test.lastRunOn());
    record->setFieldText(L"NumRuns", std::to_wstring(test.runs().size()));
    Services().saveTest(test, test.filePath());
    sortRecents();
}

// The first selected record in list order; more than one can be selected, since refresh() and
// selectByName() add to the selection.
TestPtr TestManager::selectedTest() {
    for (std::int32_t i = 0; i < size(); ++i)
        if (at(i)->isSelected())
            return at(i);
    return {};
}

// Compares the names exactly, case included, and gives the lowest position, or -1 when no record
// has the name.
std::int32_t TestManager::indexOfName(const std::wstring& name) {
    for (std::int32_t i = 0; i < size(); ++i)
        if (NameOf(at(i)) == name)
            return i;
    return -1;
}

// ---- Commands on the selected test ----

KvTestPtr TestManager::loadSelected() {
    const TestPtr record = selectedTest();
    if (!record)
        return {};
    const KvTestPtr test = Services().loadTest(NameOf(record));
    // A test that cannot be loaded loses its record, so the list stops offering it; its file is
    // not touched here.
    if (!test)
        removeKey(record->recordKey());
    return test;
}

// All steps are refreshed before the first one is judged, so even a false result leaves no step
// with old coefficients. A test without steps counts as valid.
bool TestManager::refreshAndValidate(KvTest& test) {
    for (const KvTestStepPtr& step : test.steps())
        step->refreshCoefficients();
    for (const KvTestStepPtr& step : test.steps())
        if (!step->coefficientsValid())
            return false;
    return true;
}

// The callers have already made the invalid test current, so it is taken out again. The test that
// was current before does not come back.
void TestManager::refuseInvalid() {
    gKvTestPtr = KvTestPtr();
    PostPermanentError(L"CannotBeRunBecauseInvalid");
}

void TestManager::setHeightMode(const KvTest& test) {
    TestDesktopServices::current().setCurrentHeightMode(test.isHeightMode() ? L"HeightModeButton"
                                                                             : L"DistanceModeButton");
}

// As an archived test, and the height-mode button follows the test.
bool TestManager::openSelectedTest() {
    // A failed load needs no check of its own: useArchivedTest() answers false to an empty pointer
    // and keeps the current test.
    const KvTestPtr test = loadSelected();
    if (!useArchivedTest(test))
        return false;
    setHeightMode(*test);
    return true;
}

// The current test is replaced only after the load and the edit check have both succeeded; on
// failure it stays as it was. The `true` lets a refusal post its message.
KvTestPtr TestManager::loadForEditing() {
    const KvTestPtr test = loadSelected();
    if (!test || !Services().checkTestEditAllowed(test, true))
        return {};
    test->convertFromTemplate();
    gKvTestPtr = test;
    return test;
}

bool TestManager::openForEditing(bool selectLastRun) {
    const KvTestPtr test = loadForEditing();
    if (!test)
        return false;
    // Called for the refresh alone. The answer is ignored, so a test with invalid coefficients can
    // still be opened and edited.
    refreshAndValidate(*test);
    test->prepareAfterLoad();
    if (selectLastRun) {
        SelectLastRun(*test);
        test->createVisualToolForToolId();
    }
    setHeightMode(*test);
    return true;
}

bool TestManager::openSelectedTestForEditing() {
    return openForEditing(true);
}

bool TestManager::openSelectedTestForEditing2() {
    return openForEditing(false);
}

// Makes the loaded test current with its runs cleared and the next run number back at 1. This
// method itself neither saves the test nor adds a record for it. Unlike openForEditing(), it
// refuses an invalid test.
bool TestManager::copySelectedTest() {
    const KvTestPtr test = loadForEditing();
    if (!test)
        return false;
    test->clearRuns();
    const bool valid = refreshAndValidate(*test);
    test->setNextRunNo(1);
    if (!valid) {
        refuseInvalid();
        return false;
    }
    test->prepareAfterLoad();
    test->createVisualToolForToolId();
    return true;
}

// With `ask`, only the first selected test is checked, one question is posted and nothing is
// deleted. Without it the tests go one by one, and the first refused edit ends the walk, leaving
// the ones before it deleted and the ones after it in place.
void TestManager::deleteSelectedTests(bool ask) {
    // Deleting a test's runs updates its record and sorts the library, so the walk goes over the
    // selected records as they were, not over positions.
    std::vector<TestPtr> selected;
    for (std::int32_t i = 0; i < size(); ++i)
        if (at(i)->isSelected())
            selected.push_back(at(i));
    for (const TestPtr& record : selected) {
        const std::wstring name = NameOf(record);
        const KvTestPtr test = Services().loadTest(name);
        if (test && !Services().checkTestEditAllowed(test, true))
            return;
        if (ask) {
            PostApplicationMessage(L"YesNo", L"DeleteTestWarning", L"MessageYes", L"MessageNo",
                                   L"DeleteTests2", L"");
            return;
        }
        // A test that no longer loads has no runs to delete; its file and record still go.
        if (test)
            test->deleteAllRuns();
        const std::wstring path = ToAppDataPath(QuorbitFileManager::instance().pathInTestsFolder(name)) + kTestExtension;
        std::remove(Vantrel::Text::ToUtf8(path).c_str());
        removeKey(record->recordKey());
    }
}

// `row` is a position in the whole list, not a row of the filtered view.
void TestManager::renameTest(std::int32_t row, const std::wstring& newName) {
    if (row < 0 || row >= size())
        return;
    const TestPtr record = at(row);
    // A name held by this same row is let through, so confirming an unchanged name is not refused
    // as taken. An empty name, or one held by another row, is.
    const std::int32_t holder = indexOfName(newName);
    if (newName.empty() || (holder >= 0 && holder != row)) {
        PostPermanentError(L"TestNameNotAvailable");
        return;
    }
    const KvTestPtr test = Services().loadTest(NameOf(record));
    if (!test)
        return;
    test->renameWithFiles(newName);
    record->setFieldText(L"cName", test->testName());
    // The name stays when its files could not move (another file of that name, a name that leaves
    // the folder): the operator learns it was not renamed.
    if (test->testName() != newName)
        PostPermanentError(L"TestNameNotAvailable");
}

// The test becomes current before it is validated, so an invalid one ends with no current test,
// whereas an empty pointer leaves the previous one in place. The run and template list counters
// are raised only on success.
bool TestManager::useArchivedTest(const KvTestPtr& test) {
    if (!test)
        return false;
    gKvTestPtr = test;
    if (!refreshAndValidate(*test)) {
        refuseInvalid();
        return false;
    }
    test->prepareAfterLoad();
    SelectLastRun(*test);
    test->createVisualToolForToolId();
    RunViewsAccess::current().raiseRunListChangeCounter();
    Services().raiseRunTemplateListChangeCounter();
    return true;
}

// ---- List view ----

TestPtr TestManager::testOfRow(int row) {
    // While there is filter text, `row` counts the matches and not the list: with matches at
    // positions 3 and 7, row 1 gives the record at 7. A row out of range gives an empty pointer
    // either way.
    if (!m_filterText.empty()) {
        if (row < 0 || row >= static_cast<int>(m_matchingIndexes.size()))
            return {};
        return at(m_matchingIndexes[static_cast<std::size_t>(row)]);
    }
    if (row < 0 || row >= size())
        return {};
    return at(row);
}

// The matching names and indexes are filled and cleared together, so either one's size is the
// number of filtered rows.
int TestManager::rowCount() {
    return m_filterText.empty() ? size() : static_cast<int>(m_matchingNames.size());
}

int TestManager::columnWidth(int) {
    return m_listPanelWidth;
}

std::wstring TestManager::cellText(int, int row, int) {
    // Filtered cells show the names copied by refilter(), not the records' own fields.
    if (!m_filterText.empty())
        return row >= 0 && row < static_cast<int>(m_matchingNames.size()) ? m_matchingNames[static_cast<std::size_t>(row)]
                                                                          : std::wstring();
    const TestPtr record = testOfRow(row);
    return record ? NameOf(record) : std::wstring();
}

int TestManager::isRowSelected(int row) {
    const TestPtr record = testOfRow(row);
    return record && record->isSelected() ? 1 : 0;
}

void TestManager::deselectAll() {
    for (std::int32_t i = 0; i < size(); ++i)
        at(i)->setSelected(false);
}

bool TestManager::isFiltering(int, int) const {
    return !m_filterText.empty();
}

ListViewColour TestManager::highlightColour(int, int row) {
    // Under a filter, matches that are not selected get the dark grey; selected records and rows
    // without a record get the usual colour.
    const TestPtr record = testOfRow(row);
    if (!m_filterText.empty() && record && !record->isSelected())
        return {64, 64, 64};
    return {0, 0, 255};
}

void TestManager::clearFiltering() {
    m_matchingNames.clear();
    m_filterText.clear();
    m_matchingIndexes.clear();
}

// Zero while a filter is active or templates are listed, whatever the records' flags say.
int TestManager::countSelectedTests() {
    if (!m_filterText.empty() || m_templatesListed)
        return 0;
    int selected = 0;
    for (std::int32_t i = 0; i < size(); ++i)
        selected += at(i)->isSelected() ? 1 : 0;
    return selected;
}

// The view is asked for only when the test opened, so a failed load or an invalid test posts no
// change of view.
void TestManager::openAndShow() {
    if (openSelectedTest())
        PostApplicationMessage(L"Zodi-LEView");
}

void TestManager::selectRow(int, int row, bool on) {
    // Under a filter `on` is ignored and the record's own flag decides: a selected match is
    // deselected, another one is selected and opened.
    if (!m_filterText.empty()) {
        if (const TestPtr record = testOfRow(row)) {
            if (record->isSelected()) {
                record->setSelected(false);
            } else {
                record->setSelected(true);
                // The row has already been turned into a record, so the matches may go now;
                // openAndShow() finds the test by its selection flag.
                clearFiltering();
                openAndShow();
            }
        }
    } else if (const TestPtr record = testOfRow(row)) {
        if (on) {
            deselectAll();
            record->setSelected(true);
            openAndShow();
        } else {
            record->setSelected(false);
        }
    }
    StepListHost::current().refreshDesktopParts();
}

// Each path returns firstRow as it came, so a press leaves the scroll position alone.
int TestManager::rowPressed(int column, int row, bool toggle, int x, int firstRow) {
    if (!m_filterText.empty()) {
        selectRow(column, row, true);
        return firstRow;
    }
    const TestPtr record = testOfRow(row);
    if (!record)
        return firstRow;
    // The last 100 pixels of the cell only change the selection, by `toggle`; left of them a press
    // selects the test and opens it. In a panel 500 pixels wide, x 399 opens and x 400 does not.
    if (x < columnWidth(column) - 100) {
        deselectAll();
        record->setSelected(true);
        openAndShow();
        return firstRow;
    }
    if (toggle) {
        deselectAll();
        record->setSelected(true);
    } else {
        record->setSelected(false);
    }
    StepListHost::current().refreshDesktopParts();
    return firstRow;
}

// Acts only on a single match. refilter() has selected that record, so it can still be found after
// clearFiltering() has dropped the matches.
bool TestManager::enterPressed() {
    if (m_filterText.empty() || m_matchingNames.size() != 1)
        return false;
    clearFiltering();
    const bool opened = openSelectedTest();
    if (opened)
        PostApplicationMessage(L"Zodi-LEView");
    return opened;
}

// Matches the start of the name with ASCII case ignored: "be" finds "Bend" and "BEAM" but not
// "Tube". Earlier selections are dropped, so no test hidden by the filter stays selected.
void TestManager::refilter() {
    m_matchingNames.clear();
    m_matchingIndexes.clear();
    deselectAll();
    const std::wstring filter = UpperCaseAscii(m_filterText);
    for (std::int32_t i = 0; i < size(); ++i) {
        const std::wstring name = NameOf(at(i));
        if (UpperCaseAscii(name).starts_with(filter)) {
            m_matchingNames.push_back(name);
            m_matchingIndexes.push_back(i);
        }
    }
    // A single match is selected at once, so that Enter can open it without a press on its row.
    if (m_matchingNames.size() == 1)
        at(m_matchingIndexes.front())->setSelected(true);
}

bool TestManager::handleFilterKey(char16_t character) {
    // Backspace counts as handled even when there is no text left to remove.
    if (character == 8) {
        if (!m_filterText.empty())
            m_filterText.pop_back();
    } else if (character == 13) {
        // Enter opens a single match; with none or several it only ends the filtering.
        if (m_matchingNames.size() == 1)
            openAndShow();
        clearFiltering();
        return true;
    } else {
        // A character outside kFilterCharacters is reported as not handled and leaves filter and
        // selection unchanged.
        if (character == 0 || std::wstring_view(kFilterCharacters).find(static_cast<wchar_t>(character)) == std::wstring_view::npos)
            return false;
        m_filterText.push_back(static_cast<wchar_t>(character));
    }
    refilter();
    StepListHost::current().refreshDesktopParts();
    return true;
}

// Tells whether the cell carries a lock mark and where; left, top and side are set only when the
// answer is true.
bool TestManager::lockMarkBox(int column, int row, int cellTop, int cellRight, int& left, int& top, int& side) {
    if (!m_filterText.empty() || column != 0)
        return false;
    const TestPtr record = testOfRow(row);
    if (!record)
        return false;
    const std::wstring locked = record->fieldText(L"IsLocked");
    wchar_t* end = nullptr;
    const long value = std::wcstol(locked.c_str(), &end, 10);
    // `end` still at the start means no digits were read, so an empty or non-numeric text counts
    // as unlocked, as "0" does.
    if (end == locked.c_str() || value == 0)
        return false;
    side = Services().listIconSize();
    // At a side of 48 the last term is zero: with cellRight 500 the icon reaches from 450 to 498.
    left = cellRight - 50 - (48 - side) / 2;
    top = cellTop;
    return true;
}

int TestManager::drawCell(DeviceContext dc, int columnCount, int column, int pixelOffset, int row, int left, int top,
                          int right, int bottom, Style style, double scale) {
    int x = 0;
    int y = 0;
    int side = 0;
    // The mark needs a device context, a locked test and an existing picture; without one of them
    // the base class still draws the cell.
    if (dc && lockMarkBox(column, row, top, right, x, y, side))
        if (const SmartCountedPtr<NimbralOSIcon> icon = Services().programIcon(kLockIcon, side))
            dc->drawIcon(icon, x, y, side, side);
    return ZendalListView::drawCell(dc, columnCount, column, pixelOffset, row, left, top, right, bottom, style, scale);
}

// The row passed in is not used: the editor is for the first selected test, and only in rename
// mode. m_editedRow keeps that test's position for endRename(), with -1 for none.
SmartCountedPtr<ZendalEditing> TestManager::beginRename(int column, int) {
    if (!m_filterText.empty() || column != 0)
        return {};
    m_editedRow = -1;
    if (!m_renameMode)
        return {};
    for (std::int32_t i = 0; i < size(); ++i) {
        if (!at(i)->isSelected())
            continue;
        auto* editor = new ZendalEditingFileName(ZendalDataGuid(L"RenamingTestName"));
        // m_editor holds the editor from here on, which keeps the raw pointer usable for the calls
        // below.
        m_editor = SmartCountedPtr<ZendalEditing>(editor);
        editor->setText(NameOf(at(i)));
        editor->setMaxLength(24);
        m_editedRow = i;
        return m_editor;
    }
    return {};
}

// The new name is applied only without a filter and with an edited row. Rename mode, editor and
// row are reset in any case, so a refused name ends the edit too.
void TestManager::endRename() {
    if (m_filterText.empty() && m_editedRow >= 0 && m_editor)
        renameTest(m_editedRow, m_editor->text());
    m_renameMode = false;
    m_editor = SmartCountedPtr<ZendalEditing>();
    m_editedRow = -1;
}

// ---- The main screen's commands on the list ----

void TestManager::selectByName(const std::wstring& name) {
    const std::int32_t index = indexOfName(name);
    // Other selected tests stay selected, and an unknown name changes nothing.
    if (index >= 0)
        at(index)->setSelected(true);
}

void TestManager::refreshList() {
    refresh({});
    sortRecents();
}

// True only when an edit box was requested; switching the mode off also answers false.
bool TestManager::toggleRenameEditBox() {
    if (!m_filterText.empty() || m_markMode)
        return false;
    if (m_renameMode) {
        m_renameMode = false;
        PostApplicationMessage(L"RemoveEditBoxNow");
        return false;
    }
    // Set before the box is requested, because beginRename() gives no editor outside rename mode.
    m_renameMode = true;
    for (std::int32_t row = 0; row < size(); ++row) {
        if (!at(row)->isSelected())
            continue;
        const KvTestPtr test = Services().loadTest(NameOf(at(row)));
        if (test && !Services().checkTestEditAllowed(test, true))
            return false;
        PostApplicationMessage(L"AddEditBoxNow", L"0", std::to_wstring(row), L"32");
        return true;
    }
    return false;
}

void TestManager::toggleMarkMode() {
    if (m_markedNames.empty())
        return;
    m_markMode = !m_markMode;
    if (m_markMode)
        m_markedNames.clear();
}

// ---- Dates and the last run ----

std::wstring FormatDateByMode(const std::wstring& storedTime) {
    const std::time_t time = static_cast<std::time_t>(ParseDateFields(storedTime));
    std::tm local{};
    // A time that has no calendar form gives an empty text.
    if (!::localtime_r(&time, &local))
        return {};
    const bool monthFirst = DisplayFormatSource::current().itemText(ZendalDataGuid(L"DateMode")) == L"DateEnglish";
    // tm_mon counts from 0 and tm_year from 1900. Month 3, day 5 is written "5/3/" plus the year,
    // or "3/5/" plus the year when the mode is "DateEnglish".
    const int month = local.tm_mon + 1;
    const int day = local.tm_mday;
    wchar_t text[40];
    std::swprintf(text, 40, L"%d/%d/%04d", monthFirst ? month : day, monthFirst ? day : month, local.tm_year + 1900);
    return text;
}

// A test without runs keeps its step selection, because the return comes before the steps are
// deselected. Otherwise the last run in the list is selected in their place.
void SelectLastRun(KvTest& test) {
    if (test.runs().empty())
        return;
    for (const KvTestStepPtr& step : test.steps())
        step->setSelected(false);
    test.runs().back()->setSelected(1);
}

VANTREL_RECORD_LIST_TEMPLATES(, Test);
