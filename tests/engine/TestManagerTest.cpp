/*
 * Checks the library of tests that TestManager keeps: listing, sorting, filtering, opening,
 * copying, deleting and renaming. The fixture pairs real files in a data folder, which the manager
 * finds, with the map `stored`, from which the fake loader makes each KvTest; a file without an
 * entry there is one that does not load. Results show in the records, in the global gKvTestPtr
 * that holds the opened test, in posted messages and in the counters of the fake services.
 * Settings and services reach the manager through seams, which stand before it is built.
 */
#include "RunListFixture.h"
#include "IniSettings.h"
#include "LocalDaySupport.h"
#include "MainLog.h"
#include "MassChannelSetting.h"
#include "StoredTime.h"
#include "TestLibraryServices.h"
#include "TestManager.h"
#include "TestsSettingsManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// What a test file of the library holds, as the fake loader gives it back.
struct StoredTest {
    std::wstring lastRun;
    int runs = 0;
    bool locked = false;
    bool valid = true;
};

class FakeLibraryServices : public TestLibraryServices {
public:
    KvTestPtr loadTest(const std::wstring& name) override {
        ++loads;
        return loader(name);
    }
    // Only notes the name and path and writes no file, so a test can see that a save was asked for
    // and where it would go.
    bool saveTest(KvTest& test, const std::wstring& path) override {
        saved.push_back(test.testName() + L"@" + path);
        return true;
    }
    bool checkTestEditAllowed(const KvTestPtr&, bool) override { return allowEdit; }
    int listIconSize() const override { return iconSize; }
    void raiseRunTemplateListChangeCounter() override { ++templateListChanges; }

    std::function<KvTestPtr(const std::wstring&)> loader;
    std::vector<std::wstring> saved;
    bool allowEdit = true;
    int iconSize = 48;
    int loads = 0;
    int templateListChanges = 0;
};

// A data folder whose tests folder holds a file for each stored test, the tests settings sorting by
// name, and a loader that reads each test from `stored`.
class TestLibraryTest : public RunListTest {
protected:
    void SetUp() override {
        RunListTest::SetUp();
        // The opened test is a global and would otherwise carry over from the test before.
        gKvTestPtr.reset();
        m_services.loader = [this](const std::wstring& name) { return load(name); };
    }
    void TearDown() override {
        // The mass channel setting sits in the ini file, outside this object, so a test that
        // turned it on has to turn it off for the next one. The remembered value is dropped after
        // the write, so that the next reading comes from the file.
        if (m_massChannel) {
            WriteIniString(IniFileName, L"MassChannel", L"Enabled", L"0");
            ForgetMassChannelSetting();
        }
        RunListTest::TearDown();
    }

    // Gives null for a name that is not in `stored`, which is how a test file that cannot be read
    // is played. Each call makes a new KvTest, so a change to one does not show in the next.
    KvTestPtr load(const std::wstring& name) {
        const auto found = stored.find(name);
        if (found == stored.end())
            return {};
        const KvTestPtr test = MakeCounted<KvTest>();
        test->setFilePath(L"Tests\\" + name + L".vnttestdef");
        const auto preTest = MakeStep(L"PreTest", {{L"CoefLockTest", found->second.locked ? L"Yes" : L"No"}});
        preTest->valid = found->second.valid;
        test->steps() = {preTest, MakeStep(L"PostTest")};
        for (int r = 1; r <= found->second.runs; ++r)
            test->runs().push_back(makeNumberedRun(r));
        test->setLastRunOn(found->second.lastRun);
        return test;
    }
    // The test files, then the library rebuilt from them.
    TestManager& library(std::initializer_list<std::pair<const wchar_t*, StoredTest>> tests) {
        for (const auto& [name, test] : tests) {
            stored[name] = test;
            writeDataFile("Tests/" + Vantrel::Text::ToUtf8(name) + ".vnttestdef", "test");
        }
        // The manager lists the folder as it is constructed, so the files and `stored` have to be
        // ready before, and so do sort order and mass channel if a test needs them. A second call
        // would destroy the manager behind the reference returned by the first.
        m_library.emplace();
        return *m_library;
    }
    // Goes through all records and pays no heed to the filter, unlike rows, which sees what the
    // list displays. A star marks a selected one in both.
    std::vector<std::wstring> names(TestManager& tests) {
        std::vector<std::wstring> list;
        for (int i = 0; i < tests.size(); ++i)
            list.push_back(tests.at(i)->fieldText(L"cName") + (tests.at(i)->isSelected() ? L"*" : L""));
        return list;
    }
    std::vector<std::wstring> rows(TestManager& tests) {
        std::vector<std::wstring> list;
        for (int r = 0; r < tests.rowCount(); ++r)
            list.push_back(tests.cellText(0, r, 0) + (tests.isRowSelected(r) ? L"*" : L""));
        return list;
    }
    // Changes the setting alone. The list takes the new order at its next sort, or when it is
    // built.
    void sortBy(const wchar_t* order) {
        m_settings.firstRecord("TestsSettings")->setFieldText(L"SortRecentsList", order);
    }
    void enableMassChannel() {
        WriteIniString(IniFileName, L"MassChannel", L"Enabled", L"1");
        ForgetMassChannelSetting();
        m_massChannel = true;
    }
    std::vector<std::wstring>& posted() { return m_messages.posted; }

    std::map<std::wstring, StoredTest> stored;
    FakeLibraryServices m_services;
    TestsSettingsManager m_settings;
    std::optional<TestManager> m_library;

private:
    bool m_massChannel = false;
    // The seams come after the fakes they point to and so are released before those are destroyed.
    ZendalInstanceSeam<TestLibraryServices>::Scoped m_useServices{&m_services};
    ZendalInstanceSeam<TestsSettingsManager>::Scoped m_useSettings{&m_settings};
};

TEST_F(TestLibraryTest, ARebuildListsTheTestsThatLoadWithTheBangNameSelected) {
    writeDataFile("Tests/.vnttestdef", "only the extension");
    writeDataFile("Tests/Broken.vnttestdef", "does not load");
    writeDataFile("Tests/notes.txt", "not a test");
    // Of the files written here, the bare extension and the text file are passed over without a
    // word. Only Broken, which has the right extension but no entry in `stored`, causes a notice.
    TestManager& tests = library({{L"C", {}}, {L"B!", {L"5,0,", 2, true}}, {L"A", {}}});

    EXPECT_EQ(names(tests), (std::vector<std::wstring>{L"A", L"B!*", L"C"}));
    const TestPtr bang = tests.at(1);
    EXPECT_EQ(bang->fieldText(L"cId"), L"B!");
    EXPECT_EQ(bang->fieldText(L"NumRuns"), L"2");
    EXPECT_EQ(bang->fieldText(L"LastRun"), L"5,0,");
    EXPECT_EQ(bang->fieldText(L"IsLocked"), L"1");
    EXPECT_EQ(tests.at(0)->fieldText(L"IsLocked"), L"0");

    // The file that does not load is named in a notice and in the main log, once, however often the list
    // is rebuilt.
    ASSERT_EQ(posted().size(), 1u);
    EXPECT_EQ(posted()[0].rfind(L"PermanentError|", 0), 0u) << Vantrel::Text::ToUtf8(posted()[0]);
    EXPECT_NE(posted()[0].find(L" Broken.vnttestdef|"), std::wstring::npos);
    FlushMainLog();
    EXPECT_NE(Vantrel::Text::FromUtf16LeBytes(readDataFile("mainlog.txt")).find(L"Broken.vnttestdef"),
              std::wstring::npos);
    tests.refresh({});
    EXPECT_EQ(posted().size(), 1u);
}

TEST_F(TestLibraryTest, AnEmptyFolderGivesAnEmptyLibraryThatOpensNothing) {
    TestManager& tests = library({});
    EXPECT_EQ(tests.size(), 0);
    EXPECT_FALSE(tests.openSelectedTest());
    EXPECT_FALSE(tests.copySelectedTest());
    tests.deleteSelectedTests(true);
    EXPECT_TRUE(posted().empty());
}

TEST_F(TestLibraryTest, SortsByNameInUnitsOrByLastRunNewestFirst) {
    const std::wstring now = L"no comma"; // reads as the clock's present moment
    TestManager& tests = library({{L"b", {FormatStoredTime(1000)}},
                                  {L"B", {FormatStoredTime(3000)}},
                                  {L"Ba", {now}},
                                  {L"a0", {FormatStoredTime(2000)}}});
    // Names compare by character code, so capitals come first: B, Ba, a0, b. By date the order is
    // the present moment, 3000, 2000, 1000, and an empty setting sorts by date as well.
    EXPECT_EQ(names(tests), (std::vector<std::wstring>{L"B", L"Ba", L"a0", L"b"}));
    for (const wchar_t* order : {L"RecentsByDate", L""}) {
        sortBy(order);
        tests.sortRecents();
        EXPECT_EQ(names(tests), (std::vector<std::wstring>{L"Ba", L"B", L"a0", L"b"})) << order;
    }
}

TEST_F(TestLibraryTest, ALastRunBeforeNineteenSeventyIsEqualToEveryOther) {
    sortBy(L"RecentsByDate");
    TestManager& tests = library({{L"A", {FormatStoredTime(-5)}},
                                  {L"B", {FormatStoredTime(1000)}},
                                  {L"C", {FormatStoredTime(2000)}}});
    // Being equal to both others, A may end up anywhere in the list. It is left out, and only C
    // with 2000 before B with 1000 is checked.
    std::vector<std::wstring> dated;
    for (const std::wstring& name : names(tests))
        if (name != L"A")
            dated.push_back(name);
    EXPECT_EQ(tests.size(), 3);
    EXPECT_EQ(dated, (std::vector<std::wstring>{L"C", L"B"}));
}

TEST_F(TestLibraryTest, WithTheMassChannelTheOrderStaysAndARunChangesNoRecord) {
    enableMassChannel();
    sortBy(L"RecentsByDate");
    TestManager& tests = library({{L"A", {FormatStoredTime(1000)}}, {L"B", {FormatStoredTime(2000)}}});
    // By date B would come first with its 2000, so this order shows that no sort took place.
    EXPECT_EQ(names(tests), (std::vector<std::wstring>{L"A", L"B"}));
    const KvTestPtr a = load(L"A");
    a->setLastRunOn(FormatStoredTime(9000));
    tests.updateTestRecord(*a);
    EXPECT_EQ(tests.at(0)->fieldText(L"LastRun"), FormatStoredTime(1000));
    EXPECT_TRUE(m_services.saved.empty());
}

TEST_F(TestLibraryTest, ARecordAfterRunsTakesTheTestsRunsSavesItAndSorts) {
    sortBy(L"RecentsByDate");
    TestManager& tests = library({{L"A", {FormatStoredTime(1000)}}, {L"B", {FormatStoredTime(2000)}}});
    const KvTestPtr a = load(L"A");
    a->runs().push_back(makeNumberedRun(1));
    a->setLastRunOn(FormatStoredTime(9000));
    // The new time of 9000 lifts A above B, which led with 2000 until now. The record's run count
    // comes from the test passed in, not from its file.
    tests.updateTestRecord(*a);
    EXPECT_EQ(names(tests), (std::vector<std::wstring>{L"A", L"B"}));
    EXPECT_EQ(tests.at(0)->fieldText(L"NumRuns"), L"1");
    EXPECT_EQ(m_services.saved, (std::vector<std::wstring>{L"A@Tests\\A.vnttestdef"}));
    const KvTestPtr other = load(L"B");
    // No record has this path, so the call changes nothing and saves nothing.
    other->setFilePath(L"Tests\\Unknown.vnttestdef");
    tests.updateTestRecord(*other);
    EXPECT_EQ(m_services.saved.size(), 1u);
}

TEST_F(TestLibraryTest, RefreshByNameSelectsTheRecordOrAddsTheTest) {
    TestManager& tests = library({{L"A", {}}, {L"B", {}}});
    tests.refresh(L"A");
    tests.refresh(L"B");
    EXPECT_EQ(names(tests), (std::vector<std::wstring>{L"A*", L"B*"}));
    // No file is written for C: the loader alone supplies it. Selecting a known name adds to the
    // selection, as A and B show, whereas an added test becomes the only one selected. A name that
    // does not load just clears the selection.
    stored[L"C"] = {};
    tests.refresh(L"C");
    EXPECT_EQ(names(tests), (std::vector<std::wstring>{L"A", L"B", L"C*"}));
    tests.refresh(L"Nowhere");
    EXPECT_EQ(names(tests), (std::vector<std::wstring>{L"A", L"B", L"C"}));
}

TEST_F(TestLibraryTest, TheTypeAheadFilterNarrowsSelectsTheOneMatchAndEnterOpensIt) {
    TestManager& tests = library({{L"Abc", {}}, {L"abd", {}}, {L"xab", {}}});
    tests.at(2)->setSelected(true);
    struct Key {
        char16_t key;
        bool used;
        std::vector<std::wstring> rows;
    };
    // A name has to begin with the typed text, so xab never shows. After a, B and c one row is
    // left and is selected at once. Backspace, key 8, brings back both rows and takes that
    // selection away. Keys that are not used leave the filter as it was.
    const Key keys[] = {
        {u'a', true, {L"Abc", L"abd"}},      // the earlier selection goes
        {u'B', true, {L"Abc", L"abd"}},      // case does not count
        {u'!', false, {L"Abc", L"abd"}},     // outside the 65
        {u'\u00e9', false, {L"Abc", L"abd"}},
        {u'c', true, {L"Abc*"}},
        {8, true, {L"Abc", L"abd"}},
        {u'c', true, {L"Abc*"}},
    };
    for (const Key& k : keys) {
        EXPECT_EQ(tests.handleFilterKey(k.key), k.used) << static_cast<int>(k.key);
        EXPECT_EQ(rows(tests), k.rows) << static_cast<int>(k.key);
        EXPECT_TRUE(tests.isFiltering(0, 0));
    }
    // Enter, key 13, opens the one match and ends the filter. The opening also posts the view
    // change and raises both list counters.
    EXPECT_TRUE(tests.handleFilterKey(13));
    EXPECT_EQ(tests.filterText(), L"");
    ASSERT_TRUE(gKvTestPtr);
    EXPECT_EQ(gKvTestPtr->testName(), L"Abc");
    EXPECT_EQ(posted(), (std::vector<std::wstring>{L"Zodi-LEView||"}));
    EXPECT_EQ(m_services.templateListChanges, 1);
    EXPECT_EQ(m_views.runListChanges, 1);
}

TEST_F(TestLibraryTest, BackspaceOnAnEmptyFilterKeepsTheListWhole) {
    TestManager& tests = library({{L"A", {}}, {L"B", {}}});
    // The key counts as used although there is nothing to delete, and it does not start a filter.
    EXPECT_TRUE(tests.handleFilterKey(8));
    EXPECT_FALSE(tests.isFiltering(0, 0));
    EXPECT_EQ(rows(tests), (std::vector<std::wstring>{L"A", L"B"}));
    EXPECT_FALSE(tests.enterPressed());
}

TEST_F(TestLibraryTest, AFilteredRowIsGreyUnlessItsTestIsSelectedAndShowsNoLock) {
    TestManager& tests = library({{L"Ab", {L"", 0, true}}, {L"Ac", {}}});
    int left = 0, top = 0, side = 0;
    EXPECT_TRUE(tests.lockMarkBox(0, 0, 10, 500, left, top, side));
    // The right edge is 500 and the mark starts 50 pixels before it. With an icon of 41 instead of
    // 48 the start moves further left, from 450 to 447.
    EXPECT_EQ(std::vector<int>({left, top, side}), std::vector<int>({450, 10, 48}));
    m_services.iconSize = 41;
    EXPECT_TRUE(tests.lockMarkBox(0, 0, 10, 500, left, top, side));
    EXPECT_EQ(left, 500 - 50 - 3);
    EXPECT_FALSE(tests.lockMarkBox(0, 1, 10, 500, left, top, side));

    tests.handleFilterKey(u'a');
    tests.selectRow(0, 1, true); // a filtered row's press opens it: the filter goes
    EXPECT_FALSE(tests.isFiltering(0, 0));
    tests.handleFilterKey(u'a');
    // Selected directly on the record, since a press on the row would end the filter. This has to
    // follow the key, because the first key of a filter clears the selection.
    tests.at(1)->setSelected(true);
    EXPECT_EQ(tests.highlightColour(0, 0).m_red, 64);
    EXPECT_EQ(tests.highlightColour(0, 1).m_blue, 255);
    EXPECT_EQ(tests.highlightColour(0, 1).m_red, 0);
    EXPECT_FALSE(tests.lockMarkBox(0, 0, 10, 500, left, top, side));
}

TEST_F(TestLibraryTest, APressOpensTheTestExceptInTheLastHundredPixels) {
    TestManager& tests = library({{L"Good", {}}, {L"Invalid", {L"", 0, false, false}}});
    struct Press {
        int row;
        bool toggle;
        int x;
        std::vector<std::wstring> names;
        const wchar_t* current;
    };
    // With a right edge of 500 the strip begins at 400: a press at 399 opens the test, while those
    // at 400, 450 and 499 only change the selection. The last argument of rowPressed, 7, comes
    // back unchanged each time.
    const Press presses[] = {
        {0, true, 400, {L"Good*", L"Invalid"}, nullptr}, // selects without opening
        {0, false, 499, {L"Good", L"Invalid"}, nullptr}, // the second press clears it
        {1, true, 450, {L"Good", L"Invalid*"}, nullptr},
        {0, false, 399, {L"Good*", L"Invalid"}, L"Good"},
    };
    for (const Press& p : presses) {
        gKvTestPtr.reset();
        EXPECT_EQ(tests.rowPressed(0, p.row, p.toggle, p.x, 7), 7);
        EXPECT_EQ(names(tests), p.names) << p.x;
        EXPECT_EQ(gKvTestPtr ? gKvTestPtr->testName() : L"", p.current ? p.current : L"") << p.x;
    }
    EXPECT_EQ(posted(), (std::vector<std::wstring>{L"Zodi-LEView||"}));

    posted().clear();
    tests.rowPressed(0, 1, false, 10, 0);
    // The last press of the loop left Good open. A test whose first step is not valid is refused
    // with an error, and no test is open afterwards.
    EXPECT_FALSE(gKvTestPtr);
    ASSERT_EQ(posted().size(), 1u);
    EXPECT_TRUE(posted()[0].starts_with(L"PermanentError|")) << posted()[0];
}

TEST_F(TestLibraryTest, OpeningATestWhoseFileNoLongerLoadsDropsItsRecord) {
    TestManager& tests = library({{L"A", {}}, {L"B", {}}});
    // The file stays on disk and only its entry goes, so the load fails at the moment of opening
    // and the stale record is dropped.
    stored.erase(L"A");
    tests.at(0)->setSelected(true);
    EXPECT_FALSE(tests.openSelectedTestForEditing());
    EXPECT_EQ(names(tests), (std::vector<std::wstring>{L"B"}));
}

TEST_F(TestLibraryTest, EditAndCopyNeedTheRightAndACopyStartsWithoutRuns) {
    TestManager& tests = library({{L"A", {L"", 2}}});
    tests.at(0)->setSelected(true);
    m_services.allowEdit = false;
    EXPECT_FALSE(tests.openSelectedTestForEditing());
    EXPECT_FALSE(tests.copySelectedTest());
    EXPECT_FALSE(gKvTestPtr);
    m_services.allowEdit = true;
    ASSERT_TRUE(tests.openSelectedTestForEditing());
    // Opening for editing selects the newest of the two runs.
    EXPECT_EQ(gKvTestPtr->runs().back()->isSelected(), 1);
    ASSERT_TRUE(tests.copySelectedTest());
    EXPECT_TRUE(gKvTestPtr->runs().empty());
    EXPECT_EQ(gKvTestPtr->nextRunNo(), 1);
}

TEST_F(TestLibraryTest, DeletingTwoSelectedTestsAsksOnceThenRemovesBothWithTheirFiles) {
    TestManager& tests = library({{L"A", {L"", 1}}, {L"B", {}}, {L"C", {}}});
    writeRunFiles("Runs", "A_000001", L"id");
    tests.at(0)->setSelected(true);
    tests.at(2)->setSelected(true);
    // With true the call only posts the question and removes nothing. The deletion comes with
    // false, as after a yes, and even then the edit right is checked: without it all three tests
    // stay. The run files named after a deleted test go too.
    tests.deleteSelectedTests(true);
    EXPECT_EQ(posted(), (std::vector<std::wstring>{L"YesNo|DeleteTestWarning|"}));
    EXPECT_EQ(tests.size(), 3);

    m_services.allowEdit = false;
    tests.deleteSelectedTests(false);
    EXPECT_EQ(tests.size(), 3);

    m_services.allowEdit = true;
    tests.deleteSelectedTests(false);
    EXPECT_EQ(names(tests), (std::vector<std::wstring>{L"B"}));
    EXPECT_FALSE(hasFile("Tests/A.vnttestdef"));
    EXPECT_FALSE(hasFile("Tests/C.vnttestdef"));
    EXPECT_TRUE(hasFile("Tests/B.vnttestdef"));
    EXPECT_FALSE(hasFile("Runs/A_000001.vntrundata"));
}

TEST_F(TestLibraryTest, RenamingInPlaceMovesTheTestAndKeepsTheRecordsKey) {
    TestManager& tests = library({{L"A", {}}, {L"B", {}}});
    EXPECT_FALSE(tests.beginRename(0, 0)); // no rename mode
    tests.setRenameMode(true);
    EXPECT_FALSE(tests.beginRename(0, 0)); // no selected test
    tests.at(1)->setSelected(true);
    const ZendalDataGuid key = tests.at(1)->recordKey();
    // The row comes from the selection and not from the arguments, so the editor opens on row 1
    // with the text B.
    const SmartCountedPtr<ZendalEditing> editor = tests.beginRename(0, 0);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), L"B");
    EXPECT_EQ(tests.editedRow(), 1);
    editor->setText(L"Bee");
    tests.endRename();

    EXPECT_FALSE(tests.renameMode());
    EXPECT_EQ(tests.editedRow(), -1);
    EXPECT_EQ(tests.at(1)->fieldText(L"cName"), L"Bee");
    EXPECT_EQ(tests.at(1)->recordKey(), key);
    EXPECT_TRUE(hasFile("Tests/Bee.vnttestdef"));
    stored[L"Bee"] = {};
    // Bee is found as the renamed record. Had the rename left the old name behind, this would add
    // a third one.
    tests.refresh(L"Bee");
    EXPECT_EQ(tests.size(), 2);
}

TEST_F(TestLibraryTest, ARenameToAnEmptyOrTakenNameChangesNothing) {
    TestManager& tests = library({{L"A", {}}, {L"B", {}}});
    writeDataFile("Tests/Orphan.vnttestdef", "not a test: it does not load");
    // Each name is refused for its own reason: it is empty, it belongs to another record, a file
    // has it though no record does, or it leads out of the folder. Each refusal posts one error.
    for (const wchar_t* name : {L"", L"A", L"Orphan", L"../B"}) {
        posted().clear();
        tests.renameTest(1, name);
        EXPECT_EQ(names(tests), (std::vector<std::wstring>{L"A", L"B"}));
        EXPECT_TRUE(hasFile("Tests/B.vnttestdef"));
        ASSERT_EQ(posted().size(), 1u);
        EXPECT_TRUE(posted()[0].starts_with(L"PermanentError|"));
    }
}

TEST(FormatDateByModeTest, MonthFirstOnlyWithTheEnglishDateMode) {
    DateModeSource source;
    ZendalInstanceSeam<DisplayFormatSource>::Scoped useSource(&source);
    struct Case {
        const wchar_t* mode;
        int year, month, day;
        const wchar_t* text;
    };
    // Any mode but DateEnglish puts the day first, an empty one included. Day and month have no
    // leading zeros, but the year is filled to four digits, so 987 gives 0987.
    const Case cases[] = {
        {L"DateEnglish", 2024, 3, 3, L"3/3/2024"},
        {L"DateEnglish", 2026, 12, 14, L"12/14/2026"},
        {L"DateEuropean", 2026, 12, 14, L"14/12/2026"},
        {L"", 987, 1, 2, L"2/1/0987"},
    };
    for (const Case& c : cases) {
        source.mode = c.mode;
        EXPECT_EQ(FormatDateByMode(StoredLocalNoon(c.year, c.month, c.day)), c.text) << c.text;
    }
}

TEST_F(TestLibraryTest, SelectingTheLastRunClearsTheStepSelection) {
    stored[L"A"] = {L"", 2};
    const KvTestPtr test = load(L"A");
    test->steps()[0]->setSelected(true);
    test->runs()[0]->setSelected(1);
    SelectLastRun(*test);
    EXPECT_FALSE(test->steps()[0]->isSelected());
    EXPECT_EQ(test->runs()[1]->isSelected(), 1);

    // Without runs there is nothing to select, so the step keeps its selection.
    const KvTestPtr empty = MakeCounted<KvTest>();
    empty->steps() = {MakeStep(L"PreTest")};
    empty->steps()[0]->setSelected(true);
    SelectLastRun(*empty);
    EXPECT_TRUE(empty->steps()[0]->isSelected());
}

} // namespace
