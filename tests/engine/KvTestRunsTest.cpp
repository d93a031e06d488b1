/*
 * Exercises the run list of a test through storing, halting, deleting, hiding, collapsing, looping
 * and importing. A typical case lists runs with files in the Runs folder, makes one call on the
 * test, then compares the numbers left in the list with the files found under Archives. Worker
 * requests, posted messages, controller commands and change counters are recorded by fixture
 * members and read back afterwards. The table-driven tests run their cases against one fixture, so
 * each loop sets up again what the next case depends on, except where cases deliberately build on
 * each other.
 */
#include "RunListFixture.h"

#include "IniSettings.h"
#include "LocalDaySupport.h"
#include "PasswordHash.h"
#include "RunExportServices.h"
#include "StoredTime.h"
#include "ZendalSecurityManager.h"
#include "ZendiTextManager.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Adds a logged-in user and file helpers to the run list fixture. The helpers agree on one naming
// scheme, so a listed run can be followed from Runs to Archives by name alone.
class KvTestRunsTest : public RunListTest {
protected:
    // "Ann" is logged in: flags and notes name her.
    void SetUp() override {
        RunListTest::SetUp();
        // The strength is lowered only while the user manager is built, so a password hashed there
        // costs the minimum. It is set through a static call and would otherwise carry over into
        // later tests.
        PasswordHash::setStrength(PasswordHash::Strength::kMinimum);
        m_users = std::make_unique<ZendalSecurityManager>();
        PasswordHash::setStrength(PasswordHash::Strength::kInteractive);
        // The seam holds a plain pointer, so m_users has to outlive it.
        m_useUsers = std::make_unique<ZendalInstanceSeam<ZendalSecurityManager>::Scoped>(m_users.get());
        // A failed assertion here leaves SetUp before the null user is used, and GoogleTest then
        // skips the test body but still calls TearDown.
        const ZendalSecurityManager::UserPtr user = m_users->findUser(ZendalDataGuid(L"User1"));
        ASSERT_TRUE(user);
        user->setFieldText(ZendalDataGuid(L"UserDisplayName"), L"Ann");
        m_users->setCurrentUser(user);
    }
    void TearDown() override {
        // Reverse order of SetUp: the seam lets go of the manager before the manager is destroyed.
        m_useUsers.reset();
        m_users.reset();
        RunListTest::TearDown();
    }
    // Both folders go as a whole, so a file moved in one case cannot satisfy the archive check of
    // the next.
    void clearFolders() {
        RemoveTree(dataDir() + "/Archives");
        RemoveTree(dataDir() + "/Runs");
    }
    // Listed runs with their files in the runs folder.
    void listRuns(const std::vector<std::pair<std::int32_t, const wchar_t*>>& runs) {
        // A null batch pointer lists a run without a material batch. Runs are appended in the
        // order given, which need not be number order.
        for (const auto& [runNo, batch] : runs) {
            const KvRunPtr run = addRun(runNo, batch);
            // The deletion tests read this coefficient without a null check, so each listed run
            // needs one, even though it starts empty.
            run->coefficients().push_back(ValueCoefficient(L"CoefComment", L""));
            // Unnumbered (0) and imported (negative) runs get no files, as storing such runs
            // requests none either.
            if (runNo >= 1)
                writeRunFiles(run, fileName(run));
        }
    }
    // The batch is part of the name only when there is one: run 1 is "Spring_000001" without a
    // batch and "Spring_B1_000001" in batch B1.
    static std::string fileName(const KvRunPtr& run) {
        return Vantrel::Text::ToUtf8(
            *BuildRunFileName(L"Spring", run->getMaterialBatchName(), run->getRunNo()));
    }
    // The run becomes current but is not listed. It enters the list only when the test stores it.
    KvRunPtr newCurrentRun(const wchar_t* batch = nullptr) {
        const KvRunPtr run = makeNumberedRun(0, batch);
        test().setCurrentRun(run);
        return run;
    }
    // A run counts as archived only if its files are in Archives and its data file has left Runs,
    // so a copy without removal is not enough. Candidate order is kept, which lets callers compare
    // the result directly with an expected list.
    Names archived(const Names& candidates) const {
        Names found;
        for (const std::string& name : candidates)
            if (hasRunFiles("Archives", name) && !hasFile("Runs/" + name + ".vntrundata"))
                found.push_back(name);
        return found;
    }
    std::unique_ptr<ZendalSecurityManager> m_users;
    // Declared after m_users so that it is also destroyed first if the members are torn down
    // without TearDown.
    std::unique_ptr<ZendalInstanceSeam<ZendalSecurityManager>::Scoped> m_useUsers;

    // Picks the file-writing jobs out of all recorded worker requests and returns copies, so a
    // later clear of the recording does not affect them.
    std::vector<RunWorkers::Request> writerRequests() {
        std::vector<RunWorkers::Request> writes;
        for (const RunWorkers::Request& request : m_workers.requests())
            if (request.kind == RunWorkers::Kind::RunFileWriter)
                writes.push_back(request);
        return writes;
    }
};

// Pads to six digits as the run file names do: prefix "Spring_" with {1, 3} gives "Spring_000001"
// and "Spring_000003". The buffer holds the longest int, 11 characters with its sign, and the
// terminator.
Names Numbered(const char* prefix, std::initializer_list<int> numbers) {
    Names names;
    for (const int number : numbers) {
        char text[16];
        std::snprintf(text, sizeof text, "%06d", number);
        names.push_back(std::string(prefix) + text);
    }
    return names;
}

TEST_F(KvTestRunsTest, StoringANumberedRunKeepsTheLimit) {
    struct Case {
        const char* name;
        std::int32_t maxRuns;
        // Run number and batch, in list order. The order matters, because the first row is the one
        // selected before the store.
        std::vector<std::pair<std::int32_t, const wchar_t*>> listed;
        std::int32_t storing;
        // Expected list order, not just membership: imported and unnumbered rows end up behind the
        // numbered ones.
        std::vector<std::int32_t> numbersAfter;
        Names archivedAfter;
        std::int32_t maxRunsAfter;
    };
    // A list filled exactly to its limit: 25 runs at a limit of 25, so storing run 26 pushes out
    // run 1 and leaves 2 to 26.
    std::vector<std::pair<std::int32_t, const wchar_t*>> twentyFive;
    std::vector<std::int32_t> twoToTwentySix;
    for (std::int32_t runNo = 1; runNo <= 25; ++runNo)
        twentyFive.emplace_back(runNo, nullptr), twoToTwentySix.push_back(runNo + 1);
    // In the batch case run 7 makes seven runs against a limit of 6. The oldest, run 1, belongs to
    // B1, so runs 1 to 5 leave together and only 6 and 7 stay. In the imported case runs 1, 2 and
    // 3 count against a limit of 2 while -1 does not, so run 1 leaves and -1 moves to the end. In
    // the run 0 case 0, 1 and 2 count as three, yet run 1 leaves, not 0.
    const std::vector<Case> cases{
        {"run 26 archives the oldest", 25, twentyFive, 26, twoToTwentySix, Numbered("Spring_", {1}), 25},
        {"a limit of 0 becomes 1000", 0, {{1, nullptr}, {2, nullptr}}, 3, {1, 2, 3}, {}, 1000},
        {"a limit of 5000 becomes 1000", 5000, {{1, nullptr}}, 2, {1, 2}, {}, 1000},
        {"the oldest run's batch leaves whole",
         6,
         {{1, L"B1"}, {2, L"B1"}, {3, L"B1"}, {4, L"B1"}, {5, L"B1"}, {6, L"B2"}},
         7,
         {6, 7},
         Numbered("Spring_B1_", {1, 2, 3, 4, 5}),
         6},
        {"imported runs neither count nor leave, and stand last",
         2,
         {{1, nullptr}, {-1, nullptr}, {2, nullptr}},
         3,
         {2, 3, -1},
         Numbered("Spring_", {1}),
         2},
        {"a run numbered 0 counts but stays",
         2,
         {{0, nullptr}, {1, nullptr}},
         2,
         {2, 0},
         Numbered("Spring_", {1}),
         2},
        {"below the limit nothing leaves", 3, {{1, nullptr}}, 2, {1, 2}, {}, 3},
    };
    for (const Case& c : cases) {
        test().runs().clear();
        clearFolders();
        m_workers.requests().clear();
        // Zeroed for each case because every store must report exactly one list change and one
        // library update.
        m_views.runListChanges = m_library.updates = 0;
        listRuns(c.listed);
        test().setMaxRuns(c.maxRuns);
        const KvRunPtr current = newCurrentRun();
        // Gives the store an old selection to clear. Without it the check for a single selected
        // row would prove less.
        test().runs().front()->setSelected(1);

        test().saveRun(c.storing);
        EXPECT_EQ(runNumbers(), c.numbersAfter) << c.name;
        // Counts over all candidate names of both prefixes, so an archived run the case does not
        // expect shows up here. The next check then confirms the expected names themselves.
        EXPECT_EQ(archived(Numbered("Spring_", {1})).size() +
                      archived(Numbered("Spring_B1_", {1, 2, 3, 4, 5})).size(),
                  c.archivedAfter.size())
            << c.name;
        EXPECT_EQ(archived(c.archivedAfter), c.archivedAfter) << c.name;
        EXPECT_EQ(test().maxRuns(), c.maxRunsAfter) << c.name;
        // The stored run is the one selected row, dated, written, counted and shown.
        for (const KvRunPtr& run : test().runs())
            EXPECT_EQ(run->isSelected(), run == current ? 1 : 0) << c.name;
        EXPECT_EQ(current->runDate(), 1700000000) << c.name;
        EXPECT_EQ(test().lastRunOn(), FormatStoredTime(1700000000)) << c.name;
        // Fatal on purpose: the checks below index the first request.
        ASSERT_EQ(writerRequests().size(), 1u) << c.name;
        EXPECT_EQ(writerRequests()[0].run, current) << c.name;
        EXPECT_EQ(writerRequests()[0].testName, L"Spring") << c.name;
        EXPECT_EQ(writerRequests()[0].label,
                  ZendiTextManager::instance().phraseText(ZendalDataGuid(L"SavingRun")));
        EXPECT_EQ(m_views.runListChanges, 1) << c.name;
        EXPECT_EQ(m_library.updates, 1) << c.name;
        EXPECT_EQ(test().shownRuns().size(), test().runs().size()) << c.name;
    }
}

TEST_F(KvTestRunsTest, AnUnnumberedRunHasNoFilesNoDateAndNoLimit) {
    listRuns({{1, nullptr}, {2, nullptr}});
    // Two runs already exceed a limit of 1, so applying the limit to an unnumbered store would
    // visibly remove a run.
    test().setMaxRuns(1);
    const KvRunPtr current = newCurrentRun();
    test().saveRun(0);
    EXPECT_EQ(runNumbers(), (std::vector<std::int32_t>{1, 2, 0}));
    // A date of 0 means the run was never dated.
    EXPECT_EQ(current->runDate(), 0);
    EXPECT_TRUE(writerRequests().empty());

    // From outside: numbered by the negated magnitude, dated afterwards, its batch and revisions cleared.
    const KvRunPtr imported = makeNumberedRun(0, L"B9");
    // Placeholder texts, so that the check below can tell a written date from an untouched value.
    imported->coefficients().push_back(ValueCoefficient(L"CoefDate", L"x"));
    imported->coefficients().push_back(ValueCoefficient(L"CoefTime", L"y"));
    // back() is CoefTime here. Its revision 4 must return to 0 when the imported run is dated.
    imported->coefficients().back()->setRevisionNo(4);
    // One call makes the run current, lists it as -7 and then dates it. The listing comes first,
    // which is why the last-run text still shows time 0.
    test().setRunDateTime(imported, 7, 1234);
    EXPECT_EQ(test().currentRun(), imported);
    EXPECT_EQ(imported->getRunNo(), -7);
    EXPECT_EQ(runNumbers(), (std::vector<std::int32_t>{1, 2, 0, -7}));
    EXPECT_EQ(test().lastRunOn(), FormatStoredTime(0)) << "the date as it stood when stored";
    EXPECT_EQ(imported->runDate(), 1234);
    EXPECT_EQ(imported->getMaterialBatchName(), L"");
    // Both coefficients receive the same complete date and time text, not a date part and a time
    // part.
    EXPECT_EQ(imported->findCoefficientById(L"CoefDate")->valueHolder()->toWideString(),
              FormatStoredTime(1234));
    EXPECT_EQ(imported->findCoefficientById(L"CoefTime")->valueHolder()->toWideString(),
              FormatStoredTime(1234));
    EXPECT_EQ(imported->findCoefficientById(L"CoefTime")->getRevisionNo(), 0);
    EXPECT_TRUE(imported->needsResults());
    EXPECT_TRUE(writerRequests().empty());
}

TEST_F(KvTestRunsTest, HaltAndResumeGiveTheNumberBackAndArchiveThePartialFiles) {
    listRuns({{1, nullptr}, {2, nullptr}});
    test().setNextRunNo(3);
    const KvCoefficientPtr result = Result(L"Peak", 1, L"0");
    // A starting value other than 0 shows that revisions are raised, not set: each halt and resume
    // adds one, so two rounds turn 5 into 7.
    result->setRevisionNo(5);
    m_dataStep->results = {result};
    const KvRunPtr current = newCurrentRun();

    // Two rounds, because the second meets an archive that already holds this run's files from the
    // first.
    for (int halt = 0; halt < 2; ++halt) {
        // Takes number 3 for the running run, lists it and moves the next number on to 4.
        test().saveRunAtPause();
        EXPECT_EQ(runNumbers(), (std::vector<std::int32_t>{1, 2, 3}));
        EXPECT_EQ(test().nextRunNo(), 4);
        EXPECT_FALSE(current->needsResults());
        writeRunFiles(current, "Spring_000003"); // what the writer leaves

        // Undoes the pause: the row goes, the next number falls back to 3 and the partial files
        // move to the archive.
        test().discardLastRun();
        EXPECT_EQ(runNumbers(), (std::vector<std::int32_t>{1, 2}));
        EXPECT_EQ(test().nextRunNo(), 3);
        EXPECT_EQ(archived({"Spring_000003"}), Names{"Spring_000003"});
        // The second halt's copy replaces the first: both are this run's.
        EXPECT_FALSE(hasFile("Archives/Spring_000003_2.vntrundata")) << halt;
    }
    EXPECT_EQ(result->getRevisionNo(), 7);
    // After both rounds the run still gets the number it had at the first halt.
    EXPECT_EQ(test().takeNextRunNo(), 3);
}

TEST_F(KvTestRunsTest, ArchivingKeepsAnotherRunsFilesAndAFailedCopyKeepsTheRun) {
    listRuns({{1, nullptr}, {2, nullptr}});
    // Run 1 of an older test of the same name is in the archive already.
    writeRunFiles("Archives", "Spring_000001", L"OLDER");
    // With the plain name and "_2" both taken, the newly archived run has to move on to "_3".
    writeRunFiles("Archives", "Spring_000001_2", L"OLDER-TOO");
    test().runs()[0]->setSelected(1);
    test().deleteSelectedRun();
    EXPECT_EQ(runNumbers(), (std::vector<std::int32_t>{2}));
    // The "<" after the marker keeps the search from matching OLDER-TOO, so this proves the plain
    // name still holds its first content. The file is searched as raw UTF-16 little-endian bytes.
    EXPECT_NE(readDataFile("Archives/Spring_000001.vntcoefs").find(Vantrel::Text::ToUtf16LeBytes(L"OLDER<")),
              std::string::npos);
    EXPECT_TRUE(hasRunFiles("Archives", "Spring_000001_3"));
    EXPECT_FALSE(hasFile("Runs/Spring_000001.vntrundata"));

    // An archive that cannot take the files: the run stays listed and its files stay where they are.
    RemoveTree(dataDir() + "/Archives");
    // A plain file takes the folder's name, so the archive folder cannot be created and the copy
    // fails.
    writeDataFile("Archives", "not a folder");
    // Run 1 is gone by now, so the first row is run 2.
    test().runs()[0]->setSelected(1);
    test().deleteSelectedRun();
    EXPECT_EQ(runNumbers(), (std::vector<std::int32_t>{2}));
    EXPECT_TRUE(hasRunFiles("Runs", "Spring_000002"));
    EXPECT_NE(readDataFile("mainlog.txt")
                  .find(Vantrel::Text::ToUtf16LeBytes(L"Spring_000002.vntrundata could not be copied")),
              std::string::npos);
}

TEST_F(KvTestRunsTest, DeletionsFollowTheRules) {
    enum Operation { All, Selected };
    struct Case {
        const char* name;
        Operation operation;
        const wchar_t* rule; // DeleteRunOrMarkDeleted
        const wchar_t* onlyLast;
        bool allowed;
        bool leaveRuns;
        // Left empty in the cases that delete all runs, where no selection is needed.
        std::vector<int> selection; // per run: 0 none, 1 selected, 2 multi-selected
        std::vector<std::int32_t> left;
        // Runs whose error mark is set, including runs no longer listed. Refused deletion still
        // flags them all.
        std::vector<std::int32_t> flagged;
        // The comment is written only when a run is marked and stays listed. Removed runs are
        // flagged without one.
        bool noted;
        Names archivedAfter;
        // Numbering restarts at 1 only when all runs are removed and their files archived. It
        // stays at 4 when the files are left in Runs, or when any run stays listed.
        std::int32_t nextRunNo;
        bool popup;
    };
    // With selection {1, 0, 2} and no only-last rule, runs 1 and 3 go and 2 stays. Under the
    // only-last rule the same selection changes nothing, flags nothing and posts the popup.
    // Deleting all under that rule does not post it but acts on run 3 alone.
    const std::vector<Case> cases{
        {"all removed",
         All,
         L"DOMDelete",
         L"No",
         true,
         false,
         {},
         {},
         {1, 2, 3},
         false,
         Numbered("Spring_", {1, 2, 3}),
         1,
         false},
        {"all removed, files left",
         All,
         L"DOMDelete",
         L"No",
         true,
         true,
         {},
         {},
         {1, 2, 3},
         false,
         {},
         4,
         false},
        {"all marked", All, L"DOMMark", L"No", true, false, {}, {1, 2, 3}, {1, 2, 3}, true, {}, 4, false},
        {"all, deletion not allowed",
         All,
         L"DOMDelete",
         L"No",
         false,
         false,
         {},
         {1, 2, 3},
         {1, 2, 3},
         false,
         {},
         4,
         false},
        {"all in only-last mode takes the last",
         All,
         L"DOMDelete",
         L"Yes",
         true,
         false,
         {},
         {1, 2},
         {3},
         false,
         Numbered("Spring_", {3}),
         4,
         false},
        {"all in only-last mode marks the last",
         All,
         L"DOMMark",
         L"Yes",
         true,
         false,
         {},
         {1, 2, 3},
         {3},
         true,
         {},
         4,
         false},
        {"selected removed",
         Selected,
         L"DOMDelete",
         L"No",
         true,
         false,
         {1, 0, 2},
         {2},
         {1, 3},
         false,
         Numbered("Spring_", {1, 3}),
         4,
         false},
        {"selected marked",
         Selected,
         L"DOMMark",
         L"No",
         true,
         false,
         {0, 1, 0},
         {1, 2, 3},
         {2},
         true,
         {},
         4,
         false},
        {"only the last, selected",
         Selected,
         L"DOMDelete",
         L"Yes",
         true,
         false,
         {0, 0, 1},
         {1, 2},
         {3},
         false,
         Numbered("Spring_", {3}),
         4,
         false},
        {"only the last, multi-selected",
         Selected,
         L"DOMDelete",
         L"Yes",
         true,
         false,
         {1, 0, 2},
         {1, 2, 3},
         {},
         false,
         {},
         4,
         true},
    };
    for (const Case& c : cases) {
        test().runs().clear();
        clearFolders();
        m_messages.posted.clear();
        listRuns({{1, nullptr}, {2, nullptr}, {3, nullptr}});
        // Brings the shown list up to the three new runs first, so the size check at the end
        // depends on the deletion keeping both lists in step.
        test().rebuildShownRuns();
        test().setNextRunNo(4);
        m_rules.at(0)->setFieldText(L"DeleteRunOrMarkDeleted", c.rule);
        m_rules.at(0)->setFieldText(L"AllowDeleteOnlyLastRun", c.onlyLast);
        m_library.allow = c.allowed;
        // Written in both directions for each case, since the setting stays in the file for the
        // cases that follow.
        WriteIniString(IniFileName, L"Options", L"LeaveRunsOnDeleteAll", c.leaveRuns ? L"1" : L"0");
        // A copy of the list, taken before the call, keeps removed runs reachable for the flag and
        // comment checks.
        const std::vector<KvRunPtr> runs = test().runs();
        for (std::size_t i = 0; i < c.selection.size(); ++i) {
            if (c.selection[i] == 1)
                runs[i]->setSelected(1);
            else if (c.selection[i] == 2)
                runs[i]->setMultiSelected(1);
        }

        if (c.operation == All)
            test().deleteAllRuns();
        else
            test().deleteSelectedRun();
        EXPECT_EQ(runNumbers(), c.left) << c.name;
        std::vector<std::int32_t> flagged;
        for (const KvRunPtr& run : runs) {
            if (run->error()) {
                flagged.push_back(run->getRunNo());
                EXPECT_EQ(run->errorBy(), L"Ann") << c.name;
            }
            const std::wstring comment =
                run->findCoefficientById(L"CoefComment")->valueHolder()->toWideString();
            // Compares two conditions: the note must be there exactly when the case expects notes
            // and this run was flagged. Only the beginning is checked, as the date after it is not
            // fixed in this test.
            EXPECT_EQ(comment.starts_with(L"Deleted by Ann on "), c.noted && run->error()) << c.name;
        }
        EXPECT_EQ(flagged, c.flagged) << c.name;
        EXPECT_EQ(archived(Numbered("Spring_", {1, 2, 3})), c.archivedAfter) << c.name;
        EXPECT_EQ(test().nextRunNo(), c.nextRunNo) << c.name;
        EXPECT_EQ(m_messages.posted,
                  c.popup ? std::vector<std::wstring>{L"TemporaryPopup|CanOnlyDeleteLastRun|Pause1"}
                          : std::vector<std::wstring>{})
            << c.name;
        EXPECT_EQ(test().shownRuns().size(), test().runs().size()) << c.name;
    }
    // A number of a run still listed is never given again.
    EXPECT_EQ(test().takeNextRunNo(), 4);
    // The last case leaves runs 1 to 3 listed, so a next number of 1 is skipped forward to 4.
    test().setNextRunNo(1);
    EXPECT_EQ(test().takeNextRunNo(), 4);
}

TEST_F(KvTestRunsTest, ShownRunsAndTheDeletionNoteAreRightStraightAfterEachCall) {
    // Noon in local time keeps the expected day the same in whatever time zone the test runs.
    MomentClock december16(LocalNoon(2026, 12, 16));
    const ZendalInstanceSeam<StoredTimeClock>::Scoped useClock(&december16);
    // The note contains a formatted date, so the display format is pinned along with the clock.
    DateModeSource english;
    const ZendalInstanceSeam<DisplayFormatSource>::Scoped useEnglish(&english);
    const std::wstring note = L"Deleted by Ann on 12/16/2026";

    enum Operation { Hide, Unhide, Delete };
    struct Case {
        const char* name;
        Operation operation;
        std::vector<int> selection; // per listed run: 0 none, 1 selected, 2 multi-selected
        const wchar_t* rule;        // DeleteRunOrMarkDeleted
        // Positions in the full run list, not run numbers: {0, 2} means runs 1 and 3 are shown.
        std::vector<std::int32_t> shown;
        // One entry for each run still listed after the call, hence three in the removal case.
        std::vector<std::wstring> comments;
    };
    // Each call works on what the one before it left: runs 1 to 4 listed.
    const std::vector<Case> cases{
        {"hiding a selected and a multi-selected run", Hide, {0, 1, 0, 2}, L"DOMMark", {0, 2}, {L"", L"", L"", L""}},
        {"showing the hidden run between two marks", Unhide, {1, 0, 1, 0}, L"DOMMark", {0, 1, 2}, {L"", L"", L"", L""}},
        {"marking a run deleted", Delete, {0, 0, 1, 0}, L"DOMMark", {0, 1, 2}, {L"", L"", note, L""}},
        {"removing a run", Delete, {0, 1, 0, 0}, L"DOMDelete", {0, 1}, {L"", note, L""}},
    };

    listRuns({{1, nullptr}, {2, nullptr}, {3, nullptr}, {4, nullptr}});
    ASSERT_TRUE(test().shownRuns().empty());
    EXPECT_EQ(test().shownRunCount(), 4) << "an empty list is rebuilt first";
    EXPECT_EQ(test().shownRunIndex(3), 3);

    // Hiding takes out positions 1 and 3. Marks at 0 and 2 bring back only position 1, as 3 lies
    // outside them. Removing run 2 then leaves runs 1, 3 and 4, so run 3's note moves from the
    // third place to the second and run 4, still hidden, sits at position 2.
    for (const Case& c : cases) {
        m_rules.at(0)->setFieldText(L"DeleteRunOrMarkDeleted", c.rule);
        m_rules.at(0)->setFieldText(L"AllowDeleteOnlyLastRun", L"No");
        const std::vector<KvRunPtr> runs = test().runs();
        for (std::size_t i = 0; i < runs.size(); ++i) {
            // The previous call may leave rows selected, which would widen what this one acts on.
            runs[i]->clearSelection();
            if (c.selection.at(i) == 1)
                runs[i]->setSelected(1);
            else if (c.selection.at(i) == 2)
                runs[i]->setMultiSelected(1);
        }
        if (c.operation == Hide)
            test().hideSelectedRuns();
        else if (c.operation == Unhide)
            test().unhideRunsBetweenSelections();
        else
            test().deleteSelectedRun();

        std::vector<std::int32_t> shown;
        for (std::int32_t k = 0; k < static_cast<std::int32_t>(test().shownRuns().size()); ++k)
            shown.push_back(test().shownRunIndex(k));
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(test().shownRunCount(), static_cast<std::int32_t>(c.shown.size())) << c.name;
        // One past the last shown row gives -1 instead of a list index.
        EXPECT_EQ(test().shownRunIndex(static_cast<std::int32_t>(c.shown.size())), -1) << c.name;
        std::vector<std::wstring> comments;
        for (const KvRunPtr& run : test().runs())
            comments.push_back(run->findCoefficientById(L"CoefComment")->valueHolder()->toWideString());
        EXPECT_EQ(comments, c.comments) << c.name;
    }
}

TEST_F(KvTestRunsTest, ACollapsedHeadRowTakesItsWholeBatch) {
    m_preTest->inputCoefficients().push_back(ValueCoefficient(L"CoefMaterialBatch", L"B1"));
    // B1 is deliberately not contiguous: run 2 of another batch stands between its rows.
    listRuns({{1, L"B1"}, {2, L"B2"}, {3, L"B1"}, {4, L"B1"}, {5, L"B3"}});
    // 1 marks the head row of a collapsed batch and 2 the rows folded under it. Only the head, run
    // 1, is selected, yet runs 3 and 4 must go with it.
    test().runs()[0]->setCollapsed(1);
    test().runs()[0]->setSelected(1);
    test().runs()[2]->setCollapsed(2);
    test().runs()[3]->setCollapsed(2);
    test().runs()[4]->setCollapsed(1);
    EXPECT_TRUE(test().isCollapsedBatchSelected());
    test().deleteSelectedRun();
    EXPECT_EQ(runNumbers(), (std::vector<std::int32_t>{2, 5}));
    EXPECT_EQ(archived(Numbered("Spring_B1_", {1, 3, 4})), Numbered("Spring_B1_", {1, 3, 4}));
    // Row 1 is now run 5, which was set as a head row above.
    EXPECT_EQ(test().runs()[1]->isSelected(), 1) << "the last row is selected";
    EXPECT_TRUE(test().isCollapsedBatchSelected()) << "the last row is a head row";
    // The row stays selected. Only the collapsed state has gone, and that alone turns the answer
    // to false.
    test().runs()[1]->setCollapsed(0);
    EXPECT_FALSE(test().isCollapsedBatchSelected());

    test().clearRuns();
    EXPECT_TRUE(test().runs().empty());
    EXPECT_TRUE(hasRunFiles("Runs", "Spring_B2_000002")) << "clearing moves no file";
}

TEST_F(KvTestRunsTest, TheLoopEndsTheRunAndStartsTheNext) {
    // Stands in as the final step and records the order in which the end of a run calls it.
    struct PostTest : FakeQueryStep {
        PostTest() : FakeQueryStep(L"KvPostTestStep") {}
        void exportRawDataIfSet() override { calls.push_back(L"raw"); }
        void exportResultsIfSet() override { calls.push_back(L"results"); }
        void printAfterRun() override { calls.push_back(L"print"); }
        void resetPhase() override { calls.push_back(L"phase"); }
        std::vector<std::wstring> calls;
    };
    // The step list takes ownership in the next line. This plain pointer only reads the record and
    // is valid while the step stays in the list.
    auto* const postTest = new PostTest;
    test().steps().back() = KvTestStepPtr(postTest);
    const KvRunPtr current = newCurrentRun();
    test().setNextRunNo(5);

    // The test is not running yet, so the call must store nothing.
    test().finishRunAndStartNext(false, L"", "tick.cpp", 1);
    EXPECT_TRUE(runNumbers().empty()) << "only while running";

    test().setRunning(true);
    // Read beforehand, because ending the run sends this number and then raises it by one.
    const std::int32_t testNo = KvTest::controllerTestNo();
    WriteIniString(IniFileName, L"Options", L"SmartDataStream", L"0");
    // Every field gets a value other than zero, so the checks at the end can tell a reset from a
    // field that was never touched.
    test().flowState() = {3, 1234u, 2.5, 4};
    // The first argument flags the finished run as an error, checked through current->error()
    // below.
    test().finishRunAndStartNext(true, L"why", "tick.cpp", 7);
    using Sent = ControllerCommandSink::SentCommand;
    // The order of commands is part of the check. The fourth carries the test number of the run
    // that is ending, not the raised one.
    EXPECT_EQ(m_commands.sent(), (std::vector<Sent>{{1021, 0, 0, 0},
                                                    {1003, 0, 0, 0},
                                                    {1000, 0, 0, 0},
                                                    {1023, static_cast<float>(testNo), 0, 0},
                                                    {1024, 0, 0, 0},
                                                    {1022, 0, 0, 0}}));
    EXPECT_EQ(KvTest::controllerTestNo(), testNo + 1);
    EXPECT_EQ(postTest->calls, (std::vector<std::wstring>{L"raw", L"results", L"print", L"phase"}));
    // The finished run takes the 5 set above, and the next number moves to 6 for the run that
    // follows.
    EXPECT_EQ(runNumbers(), (std::vector<std::int32_t>{5}));
    EXPECT_TRUE(current->error());
    EXPECT_EQ(test().nextRunNo(), 6);
    EXPECT_NE(test().currentRun(), current);
    EXPECT_EQ(current->isSelected(), 0) << "the rows are deselected after the store";
    EXPECT_TRUE(test().collect());
    const KvTest::FlowState& flow = test().flowState();
    EXPECT_EQ(flow.cycleNumber, 0);
    EXPECT_EQ(flow.durationCycleStart, 0u);
    EXPECT_EQ(flow.durationSeconds, 0.0);
    EXPECT_EQ(flow.loopNumber, 0) << "the new run starts with no cycle or loop of its own";
}

} // namespace

namespace {

// After a text import the built-in services deselect the run list through the run views and report the
// import to the test library and both views' change counters.
TEST_F(KvTestRunsTest, AnImportsRunListAndLibraryReportsReachTheirSeams) {
    // Two selected rows, so clearing just one of them would be noticed.
    addRun(1)->setSelected(1);
    addRun(2)->setSelected(1);
    RunExportServices services;
    services.deselectAllRuns(test());
    for (const KvRunPtr& run : test().runs())
        EXPECT_FALSE(run->isAnySelected()) << run->getRunNo();
    services.runsImported(test());
    // Read after both calls, so an extra report from the deselection would push a counter past 1.
    EXPECT_EQ(m_library.updates, 1);
    EXPECT_EQ(m_views.runListChanges, 1);
    EXPECT_EQ(m_views.dataViewChanges, 1);
}

} // namespace
