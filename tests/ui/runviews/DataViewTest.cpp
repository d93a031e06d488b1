/*
 * Checks the data view's table of runs through the answers a list window would ask of it: cell
 * texts, colours, row order, columns, editing and units. The tests build a current test with the
 * fixture's columns and addRun, drive the RunTemplateManager with clicks and requests, and then
 * read back both the view's answers and the state of the runs. Runs, columns and the edited
 * coefficient are reached through globals that the view reads as well, so a test that changes the
 * run list without addRun has to get the shown rows rebuilt itself. LiteralSort is a plain model
 * against which the real sort is compared on generated rows. The last tests go through the
 * installed seams, where a click or a Coordinator call ends in posted messages or a stored
 * comment.
 */
#include "AnnotationEditingSeams.h"
#include "DataViewFixture.h"
#include "DisplayFormatManager.h"
#include "EditingHelpers.h"
#include "GraphToolState.h"
#include "InstallRunViews.h"
#include "LayoutCodes.h"
#include "TestsSettingsManager.h"
#include "ZendalEditing.h"
#include "ZendalInstanceSeam.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalLayoutListWindow.h"

#include <algorithm>
#include <cwctype>
#include <random>

namespace {

// The three runs stand for three states of a result: run -3 has a Peak, run 2 has one that is
// unset, and run 7 has no Peak coefficient at all. The expected texts keep unset and absent apart,
// in the limits column too: run 2 still shows its own limit 0, run 7 shows dots.
TEST_F(DataViewTest, CellsShowValuesLimitsRunNumbersAndWhatIsMissing) {
    const KvRunPtr first = addRun(-3, L"4.5", L"", L"dented");
    addRun(2, L"");
    addRun(7, L"-");
    struct Case {
        const wchar_t* failOnUndefined;
        std::vector<std::wstring> runNumbers, peaks, lowerLimits, comments;
    };
    // FailOnUndefined changes a single cell between the two cases: the unset Peak of run 2 reads
    // XX.XXX with 1 and is blank with 0. The missing Peak of run 7 reads the same under both.
    const std::vector<Case> cases = {
        {L"1",
         {L"T-3", L"2", L"7"},
         {formatted(L"4.5"), L"XX.XXX", L"..."},
         {formatted(L"0"), formatted(L"0"), L"..."},
         {L"dented", L"", L""}},
        {L"0",
         {L"T-3", L"2", L"7"},
         {formatted(L"4.5"), L"", L"..."},
         {formatted(L"0"), formatted(L"0"), L"..."},
         {L"dented", L"", L""}},
    };
    for (const Case& c : cases) {
        // Writes the ini value and drops the remembered tolerance settings, so the queries below
        // see the new value with the same view and runs.
        setFailOnUndefined(c.failOnUndefined);
        EXPECT_EQ(column(1), c.runNumbers);
        EXPECT_EQ(column(2), c.peaks) << "a run lacking the defined result waits for it";
        EXPECT_EQ(column(3, 0), c.lowerLimits);
        EXPECT_EQ(column(3, 1)[0], formatted(L"10"));
        EXPECT_EQ(column(4), c.comments);
    }
    // The flag is a side effect of the cell queries above: asking for a defined result that the
    // run lacks marks the run. Before the first query nothing here has set it.
    EXPECT_TRUE(gKvTestPtr->runs()[2]->needsResults());
    EXPECT_FALSE(first->needsResults());
    first->setError(true, L"", L"", L"broken", __FILE__, __LINE__);
    EXPECT_EQ(m_view.cellText(3, 0, 0), L"") << "no limits for a run in error";

    // A column no step defines shows the run's own value; the row of no run, nothing.
    gKvTestPtr->dataViewColInfos().push_back(
        DataViewColInfo::make(1, L"Extra", true, true, 90, false, 1, 0, -1));
    // The coefficient goes to the first run alone. The other two lack it as run 7 lacks Peak, but
    // since the data step doesn't define Extra, their cells read as undefined instead of waiting
    // with dots.
    first->coefficients().push_back(LabelledValue(L"Extra", L"12", 13));
    setFailOnUndefined(L"1");
    EXPECT_EQ(column(5), (std::vector<std::wstring>{formatted(L"12"), L"XX.XXX", L"XX.XXX"}));
    EXPECT_EQ(m_view.cellText(5, 3, 0), L"");
    // From here on there is no current test. The view must still answer: no rows, no columns,
    // empty texts and a fallback width of 10 instead of a column's own.
    gKvTestPtr.reset();
    EXPECT_EQ(m_view.cellText(1, 0, 0), L"");
    EXPECT_EQ(m_view.rowCount(), 0);
    EXPECT_EQ(m_view.columnCount(), 0);
    EXPECT_EQ(m_view.columnWidth(0), 10);
}

// Without phrases, the run number and the run's time carry one and the same label, so a label no
// longer tells them apart. The run number column has to find its coefficient by id.
TEST_F(DataViewTest, ResultsWhoseLabelsHaveNoPhraseShowInTheirOwnColumns) {
    const TestPhrases none;
    gKvTestPtr->dataViewColInfos() = {
        DataViewColInfo::make(3, L"CoefRunNo", false, false, 100, true, 0, 0, -1),
        DataViewColInfo::make(1, L"PeakLoad", true, true, 90, false, 1, 0, -1),
        DataViewColInfo::make(1, L"BreakLoad", true, true, 90, false, 1, 0, -1),
    };
    // As saved without phrases: the built-in results' labels read "Text Not Found", the run's time last.
    for (const std::int32_t runNo : {1, 2}) {
        const KvRunPtr run = MakeCounted<KvRun>();
        run->coefficients().push_back(CreateCoefficientByClassName(L"KvRunNoCoefficient"));
        run->coefficients().back()->setLabel(ZendiTextManager::kTextNotFound);
        run->setRunNo(runNo);
        run->coefficients().push_back(LabelledValue(L"PeakLoad", std::to_wstring(10 * runNo), 13));
        run->coefficients().push_back(LabelledValue(L"BreakLoad", std::to_wstring(runNo), 13));
        // Placed last on purpose: a label lookup in which the last match wins would put 1766000000
        // into the run number column instead of 1 or 2.
        run->coefficients().push_back(
            LabelledValue(ZendiTextManager::kTextNotFound, L"1766000000", 0, L"CoefTime"));
        gKvTestPtr->runs().push_back(run);
    }
    // These runs were pushed without addRun, so its two closing steps are repeated here: rebuild
    // the shown runs, then make the view forget the rows it had built.
    gKvTestPtr->rebuildShownRuns();
    m_view.clearRowsBuilt();
    // The first round asks single queries. The second asks between rebuildRows and paintFinished,
    // when the view answers from the lookups of a paint; both must find the same coefficients.
    for (const bool painting : {false, true}) {
        if (painting)
            m_view.rebuildRows();
        EXPECT_EQ(column(0), (std::vector<std::wstring>{L"1", L"2"})) << painting;
        EXPECT_EQ(column(1), (std::vector<std::wstring>{formatted(L"10"), formatted(L"20")})) << painting;
        EXPECT_EQ(column(2), (std::vector<std::wstring>{formatted(L"1"), formatted(L"2")})) << painting;
        if (painting)
            m_view.paintFinished();
    }
}

// The column list is emptied after the fixture filled it, which leaves the test as a new one would
// be. Asking for the column count is the first query and fills in the defaults, so it has to come
// before the headers are read.
TEST_F(DataViewTest, ANewTestGetsItsDefaultColumnsAtTheFirstQuery) {
    gKvTestPtr->dataViewColInfos().clear();
    addRun(1, L"3");
    EXPECT_GT(m_view.columnCount(), 0);
    EXPECT_EQ(m_view.columnHeader(0), L"Run No");
    EXPECT_EQ(m_view.columnHeader(m_view.columnCount() - 1), L"Comment");
}

// A request on a column steps its sort: first descending (-1), then ascending, then unsorted (0).
// With Peaks 5, none, 9 and 1 the rows show runs 3, 1, 4 and then 2; run 2 has no key and stays
// last in both directions.
TEST_F(DataViewTest, SortingACycleGoesDescendingAscendingAndBackToTheShownOrder) {
    addRun(1, L"5");
    addRun(2, L"-");
    addRun(3, L"9");
    addRun(4, L"1");
    const auto runNumbers = [this] { return column(1); };
    m_view.columnOptionsRequested(2);
    EXPECT_EQ(runNumbers(), (std::vector<std::wstring>{L"3", L"1", L"4", L"2"}))
        << "the run without Peak shows after the sorted rows";
    EXPECT_EQ(m_view.columnSortDirection(2), -1);
    m_view.columnOptionsRequested(2);
    EXPECT_EQ(runNumbers(), (std::vector<std::wstring>{L"4", L"1", L"3", L"2"}));
    m_view.columnOptionsRequested(2);
    EXPECT_EQ(runNumbers(), (std::vector<std::wstring>{L"1", L"2", L"3", L"4"}));
    EXPECT_EQ(m_view.columnSortDirection(2), 0);

    // Column 0 sorts by the run's index, whatever it shows.
    m_view.columnOptionsRequested(0);
    // All four batches are empty, so the displayed text could not order these rows. Descending by
    // index gives runs 4 to 1.
    EXPECT_EQ(runNumbers(), (std::vector<std::wstring>{L"4", L"3", L"2", L"1"}));

    // A click on a row of the sorted view selects the run that row shows.
    m_view.columnOptionsRequested(2);
    // Going to another column starts that column's cycle afresh, so the view is descending by Peak
    // again and row 0 shows run 3. The selection must land on runs()[2]; taking the row for a run
    // index would select run 1.
    m_view.cellClicked(2, 0, 1);
    EXPECT_EQ(gKvTestPtr->runs()[2]->isSelected(), 1);
    EXPECT_EQ(m_view.cellCheckState(2, 0), 1);
    EXPECT_EQ(m_view.isRowSelected(1), 0);
}

TEST_F(DataViewTest, ARunWithFewerResultsThanTheSortColumnFollowsTheSortedRows) {
    addRun(1, L"5");
    // Run 2 holds its run number and Peak only: two results, fewer than the Peak column's index 2 asks.
    const KvRunPtr brief = MakeCounted<KvRun>();
    brief->coefficients().push_back(CreateCoefficientByClassName(L"KvRunNoCoefficient"));
    brief->setRunNo(2);
    brief->coefficients().push_back(LabelledValue(L"Peak", L"9", 13));
    // Pushed directly, without rebuilding the shown runs. The addRun that follows does so for this
    // run too, so another addRun must come before the first query.
    gKvTestPtr->runs().push_back(brief);
    addRun(3, L"7");
    addRun(4, L"-");
    m_view.columnOptionsRequested(2);
    EXPECT_EQ(column(1), (std::vector<std::wstring>{L"3", L"1", L"2", L"4"}));
    // The row order lists run indices of the sorted rows and nothing else: index 2 (Peak 7), then
    // index 0 (Peak 5). Run 2 is left out for its short list although its Peak of 9 would come
    // first, and run 4 for having no Peak. Both are shown afterwards in the order of the runs.
    EXPECT_EQ(m_view.rowOrder(), (std::vector<std::int32_t>{2, 0}));
    m_view.columnOptionsRequested(2);
    EXPECT_EQ(column(1), (std::vector<std::wstring>{L"1", L"3", L"2", L"4"}))
        << "ascending, the same rows left out";
}

TEST_F(DataViewTest, AResetOfTheSelectionAsAListViewClearsEveryRunAndShowsTheRunsAgain) {
    addRun(1, L"5")->setSelected(1);
    addRun(2, L"6")->setMultiSelected(1);
    const KvRunPtr third = addRun(3, L"7");
    // Set after addRun has rebuilt the shown runs, so the run still counts as shown. The count
    // falls from 3 to 2 only when something rebuilds the list, which is how the test tells whether
    // a reset did.
    third->setCollapsed(2);
    ZendalListView& runList = m_runs;
    runList.resetSelection(ZendalDataGuid(L"AnyEvent"));
    EXPECT_EQ(m_runs.selectedRunIndex(), 0) << "the run list's own reset does nothing";
    EXPECT_EQ(gKvTestPtr->shownRunCount(), 3) << "nor are the shown runs rebuilt";
    ZendalListView& dataView = m_view;
    // Called through the base type, like the run list above, so that the same call is seen doing
    // nothing on one view and clearing on the other.
    dataView.resetSelection(ZendalDataGuid(L"AnyEvent"));
    for (const KvRunPtr& run : gKvTestPtr->runs())
        EXPECT_FALSE(run->isAnySelected());
    EXPECT_EQ(gKvTestPtr->shownRunCount(), 2) << "a hidden run stays hidden, the list is rebuilt";
}

TEST_F(DataViewTest, CommentsSortAsTextWithoutCase) {
    // Each run holds more results than the comment column's index, so every run takes part.
    for (const wchar_t* comment : {L"beta", L"Alpha", L"gamma"})
        addRun(static_cast<std::int32_t>(gKvTestPtr->runs().size() + 1), L"1", L"", comment)
            ->coefficients()
            .push_back(LabelledValue(L"Note", L"", 0));
    // Two requests are needed to reach ascending order, as the first one sorts descending.
    m_view.columnOptionsRequested(4);
    m_view.columnOptionsRequested(4);
    EXPECT_EQ(column(4), (std::vector<std::wstring>{L"Alpha", L"beta", L"gamma"}));
}

// Runs recorded under one phrase file keep their run numbers and comments under another: a built-in column
// finds its coefficients by their id, not by a label in the language of the day they were made.
TEST_F(DataViewTest, BuiltInColumnsKeepTheirValuesUnderAnotherPhraseFile) {
    // A further result each, so that the comment column's index is below every run's count of results.
    addRun(-3, L"1", L"", L"beta")->coefficients().push_back(LabelledValue(L"Note", L"", 0));
    addRun(4, L"2", L"", L"Alpha")->coefficients().push_back(LabelledValue(L"Note", L"", 0));
    m_phrases.addGerman(L"CoefRunNo", L"Probennummer");
    m_phrases.addGerman(L"CoefComment", L"Kommentar");
    // The switch comes after the runs were made, so their coefficients keep the labels Run No and
    // Comment while the header already reads Kommentar. A lookup by the current phrase would find
    // neither.
    m_phrases.texts().setCurrentLanguage(L"de");
    EXPECT_EQ(m_view.columnHeader(4), L"Kommentar");
    EXPECT_EQ(column(1), (std::vector<std::wstring>{L"T-3", L"4"}));
    EXPECT_EQ(column(4), (std::vector<std::wstring>{L"beta", L"Alpha"}));
    m_view.columnOptionsRequested(4);
    m_view.columnOptionsRequested(4);
    EXPECT_EQ(column(4), (std::vector<std::wstring>{L"Alpha", L"beta"})) << "and sorts as text";
}

// The sort as written: the rows that take part, ordered by repeated insertion, each after every row whose key
// does not come after its own.
std::vector<std::int32_t> LiteralSort(const std::vector<DataViewSortRow>& rows, bool byText, int direction) {
    // Descending order swaps the operands instead of negating the result. Equal keys therefore
    // count as not before one another in both directions, which the insertion below needs to keep
    // ties in input order.
    const auto before = [byText, direction](const DataViewSortRow& a, const DataViewSortRow& b) {
        if (byText) {
            std::wstring x = a.text;
            std::wstring y = b.text;
            for (wchar_t& c : x)
                c = static_cast<wchar_t>(std::towlower(c));
            for (wchar_t& c : y)
                c = static_cast<wchar_t>(std::towlower(c));
            return direction == -1 ? y < x : x < y;
        }
        return direction == -1 ? b.number < a.number : a.number < b.number;
    };
    std::vector<DataViewSortRow> placed;
    for (const DataViewSortRow& row : rows) {
        std::size_t at = placed.size();
        // Walks left from the end while the new row comes strictly before its neighbour. For
        // ascending keys 3, 1, 2: 1 passes 3 and gives 1, 3; then 2 passes 3, stops at 1 and gives
        // 1, 2, 3. A row with an equal key stops the walk, so the earlier one stays in front.
        while (at > 0 && before(row, placed[at - 1]))
            --at;
        placed.insert(placed.begin() + static_cast<std::ptrdiff_t>(at), row);
    }
    std::vector<std::int32_t> order;
    for (const DataViewSortRow& row : placed)
        order.push_back(row.runIndex);
    return order;
}

// The fixed seed makes the generator give the same numbers in each run of the test, so a reported
// round can be reproduced. The row count runs from 0 to 59, which includes the empty list.
TEST(DataViewSortTest, TheSortGivesTheLiteralOrderOnGeneratedRows) {
    std::mt19937 random(20261217);
    for (int round = 0; round < 200; ++round) {
        std::vector<DataViewSortRow> rows(random() % 60);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Just twelve keys for up to 59 rows, so ties are frequent and the order among equal
            // rows is really put to the test.
            const int key = static_cast<int>(random() % 12);
            // Neighbouring keys become one letter in two cases: key 2 gives 1.0 and B, key 3 gives
            // 1.5 and b. The two differ as numbers but tie as text without case, so a text sort
            // that minded case would give another order than the model.
            rows[i] = {static_cast<std::int32_t>(i), key * 0.5,
                       std::wstring(1, static_cast<wchar_t>((key % 2 ? L'a' : L'A') + key / 2))};
        }
        for (const bool byText : {false, true})
            for (const int direction : {-1, 1})
                ASSERT_EQ(SortDataViewRows(rows, byText, direction), LiteralSort(rows, byText, direction))
                    << "round " << round << " text " << byText << " direction " << direction;
    }
}

// The limits column at position 3 is made unmovable, so moving Peak from 2 to 3 can't end there.
// Peak goes on to 4 and changes places with the comment, while the limits column keeps its
// position.
TEST_F(DataViewTest, AMoveJumpsOverUnmovableColumnsAndWidthsStayWithPositions) {
    gKvTestPtr->dataViewColInfos()[3].canBeMoved = false;
    addRun(1, L"3");
    const auto labels = [] {
        std::vector<std::wstring> texts;
        for (const DataViewColInfo& info : gKvTestPtr->dataViewColInfos())
            texts.push_back(info.label + (info.type == 2 ? L"#" : L""));
        return texts;
    };
    EXPECT_TRUE(m_view.columnMovable(2));
    EXPECT_FALSE(m_view.columnMovable(1));
    EXPECT_EQ(m_view.moveColumn(2, 3), 4) << "over the unmovable limits column onto the comment";
    EXPECT_TRUE(m_view.columnHighlighting());
    EXPECT_EQ(labels(), (std::vector<std::wstring>{L"CoefMaterialBatch", L"CoefRunNo", L"CoefComment",
                                                   L"Peak#", L"Peak"}));
    // During the move a width belongs to the position, so Peak at position 4 is still 200 wide
    // like the comment that stood there. Only endColumnMove gives it back its own 90.
    EXPECT_EQ(m_view.columnWidth(4), 200) << "the width of the position as the move began";
    EXPECT_TRUE(m_view.isHighlighted(4, -1));
    EXPECT_FALSE(m_view.isHighlighted(2, -1));
    EXPECT_EQ(Rgb(m_view.highlightColour(4, 0)), (std::vector<std::int32_t>{128, 255, 128}));
    // Both targets lie outside the columns, one past the end and one before the start. The move is
    // refused and the answer is the column's present position.
    EXPECT_EQ(m_view.moveColumn(4, ZendalListView::kAfterLastColumn), 4) << "past the last column it stays";
    EXPECT_EQ(m_view.moveColumn(4, -1), 4);
    m_view.endColumnMove();
    EXPECT_FALSE(m_view.columnHighlighting());
    EXPECT_EQ(m_view.columnWidth(4), 90) << "after the move the column keeps its own width";
}

// One call of collapseBatch on a run folds its batch into that run, and a second call on the same
// run unfolds it. Each case goes through both, so the state left by collapsing is what expanding
// has to undo.
TEST_F(DataViewTest, ABatchCollapsesIntoAverageAndCommonTextsAndExpandsWithoutSelection) {
    struct Case {
        const char* name;
        // Run peaks ("-" none, "" unset), batches and comments, in the test's order.
        std::vector<std::wstring> peaks, batches, comments;
        double average;
        std::wstring comment, range;
    };
    // The average divides by the members that have a value, not by the size of the batch: 1,
    // unset, 2 and 6 give 9 / 3 = 3. Comments that agree are kept, and differing ones become three
    // asterisks. The range runs from the first member's number to the last one's, so members 1, 3
    // and 4 read 1 .. 4 although run 2 is of another batch.
    const std::vector<Case> cases = {
        {"batch of three",
         {L"1", L"2", L"6"},
         {L"B", L"B", L"B"},
         {L"x", L"y", L"x"},
         3.0,
         L"***",
         L"1 .. 3"},
        {"an undefined member adds nothing",
         {L"1", L"", L"2", L"6"},
         {L"B", L"B", L"B", L"B"},
         {L"x", L"x", L"x", L"x"},
         3.0,
         L"x",
         L"1 .. 4"},
        {"a member without the result adds nothing",
         {L"6", L"-", L"1", L"2"},
         {L"B", L"B", L"B", L"B"},
         {L"", L"", L"", L""},
         3.0,
         L"",
         L"1 .. 4"},
        {"members among other runs",
         {L"7", L"2", L"9", L"1", L"6"},
         {L"B", L"C", L"B", L"B", L"C"},
         {L"a", L"", L"a", L"a", L""},
         17.0 / 3.0,
         L"a",
         L"1 .. 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gKvTestPtr->runs().clear();
        for (std::size_t i = 0; i < c.peaks.size(); ++i)
            addRun(static_cast<std::int32_t>(i + 1), c.peaks[i], c.batches[i], c.comments[i]);
        const KvRunPtr summary = gKvTestPtr->runs()[0];
        // Selected beforehand so that the check after the collapse shows a selection being
        // cleared, and not one that was never there.
        summary->setSelected(1);
        const std::int32_t changes = m_view.changeMarker();
        ASSERT_TRUE(m_view.collapseBatch(summary));
        EXPECT_EQ(summary->collapsed(), 1);
        EXPECT_EQ(m_view.changeMarker(), changes + 1);
        EXPECT_FALSE(summary->isAnySelected());
        double average = 0.0;
        ASSERT_TRUE(summary->collapsedAverage(L"Peak", average));
        EXPECT_DOUBLE_EQ(average, c.average);
        std::wstring comment;
        EXPECT_TRUE(summary->collapsedText(L"CoefComment", comment));
        EXPECT_EQ(comment, c.comment);
        EXPECT_EQ(m_view.cellText(1, 0, 0), c.range);
        EXPECT_EQ(m_view.cellText(4, 0, 0), L"...") << "a summary row's comment";
        EXPECT_EQ(Rgb(m_view.highlightColour(2, 0)), (std::vector<std::int32_t>{208, 208, 208}));

        // Expanding brings every member back, none selected.
        gKvTestPtr->runs()[2]->setMultiSelected(1);
        ASSERT_TRUE(m_view.collapseBatch(summary));
        for (const KvRunPtr& run : gKvTestPtr->runs()) {
            EXPECT_EQ(run->collapsed(), 0);
            EXPECT_FALSE(run->isAnySelected());
        }
        EXPECT_FALSE(summary->collapsedAverage(L"Peak", average));
        EXPECT_EQ(m_view.rowCount(), static_cast<int>(c.peaks.size()));
    }
}

// Collapsing changes the summary at once but takes the members away gradually: paintFinished
// advances their states, and a member leaves the rows when its turn comes. The six rows thus go to
// five and then four, the summary and the three runs of batch C.
TEST_F(DataViewTest, ABatchOfOneDoesNotCollapseAndMembersHideOnePaintApart) {
    addRun(1, L"1", L"A");
    EXPECT_FALSE(m_view.collapseBatch(gKvTestPtr->runs()[0]));
    EXPECT_EQ(gKvTestPtr->runs()[0]->collapsed(), 0);
    gKvTestPtr->runs().clear();
    for (std::int32_t runNo = 4; runNo <= 9; ++runNo)
        addRun(runNo, L"1", runNo <= 6 ? L"B" : L"C");
    // A click on the batch cell collapses it; the click goes no further.
    m_view.cellClicked(0, 0, 1);
    // A click on other cells selects the run, so a selection here would mean that the batch cell
    // had passed its click on.
    EXPECT_FALSE(gKvTestPtr->runs()[0]->isAnySelected());
    EXPECT_EQ(m_view.cellText(1, 0, 0), L"4 .. 6");
    EXPECT_EQ(m_view.rowCount(), 6);
    EXPECT_EQ(Rgb(m_view.highlightColour(2, 1)), (std::vector<std::int32_t>{224, 224, 224}));
    // The summary run took the first state itself: its members of states 4 and 5 go after 2 and 3 paints.
    const std::vector<int> rowsAfterPaints = {6, 5, 4, 4};
    for (const int rows : rowsAfterPaints) {
        m_view.paintFinished();
        EXPECT_EQ(m_view.rowCount(), rows);
    }
}

TEST_F(DataViewTest, ALockedTestEditsOnlyTheLastRowsCommentUnlessAllowed) {
    // The pre-test input with this id and the value Yes is what locks the test; the label is not
    // what the check is after. It must be in place before the comments are clicked.
    const KvCoefficientPtr lock = LabelledValue(L"Lock", L"Yes", 0, L"CoefLockTest");
    m_preTest->inputCoefficients().push_back(lock);
    addRun(1, L"1", L"", L"old");
    addRun(2, L"1");
    ASSERT_TRUE(gKvTestPtr->isLocked());
    TestsSettingsManager settings;
    ZendalInstanceSeam<TestsSettingsManager>::Scoped useSettings(&settings);
    struct Case {
        const wchar_t* allowLocked;
        int row;
        bool opens;
    };
    // With the setting at No, row 0 is refused and row 1, the last, opens. With Yes, row 0 opens
    // too. The order matters little, as an opened editor is released before the next case.
    for (const Case& c : {Case{L"No", 0, false}, Case{L"No", 1, true}, Case{L"Yes", 0, true}}) {
        settings.firstRecord("TestsSettings")
            ->setFieldText(ZendalDataGuid(L"AllowLockedTestsEdited"), c.allowLocked);
        m_view.cellClicked(4, c.row, 1);
        const SmartCountedPtr<ZendalEditing> editor = m_view.cellEditor(4, c.row);
        EXPECT_EQ(static_cast<bool>(editor), c.opens) << c.row << " allowed " << c.allowLocked;
        if (editor) {
            EXPECT_EQ(editor->key().text(), L"DVCellId");
            EXPECT_EQ(editor->maxLength(), 60);
            EXPECT_EQ(editor->text(), c.row == 0 ? L"old" : L"");
            // Taking the box away stores the text and releases the editor. Without this the next
            // case could find the editor left by this one.
            m_view.editBoxRemoved();
        }
        EXPECT_FALSE(m_view.cellEditor(4, c.row));
    }
}

// editBoxRemoved is where an edit ends: it writes the editor's text into the run's comment and
// lets the editor go. The second half checks that the editor is let go even when the writing
// throws; otherwise the view would remain stuck in an edit that can't be finished.
TEST_F(DataViewTest, ACommittedCommentIsStoredAndAMissingCoefficientStillReleasesTheEditor) {
    const KvRunPtr run = addRun(1, L"1", L"", L"old");
    m_view.cellClicked(4, 0, 1);
    SmartCountedPtr<ZendalEditing> editor = m_view.cellEditor(4, 0);
    ASSERT_TRUE(editor);
    EXPECT_EQ(gKvTestPtr->runs()[0]->isSelected(), 1) << "the click also selects the run";
    editor->setText(L"new");
    m_view.editBoxRemoved();
    EXPECT_EQ(run->findCoefficientById(L"CoefComment")->valueHolder()->toWideString(), L"new");
    EXPECT_FALSE(m_view.cellEditor(4, 0));

    m_view.cellClicked(4, 0, 1);
    ASSERT_TRUE(m_view.cellEditor(4, 0));
    // Removes the comment's coefficient while its editor is open, so the store has no place to
    // write to. Doing it before the click would test the opening instead.
    std::erase_if(run->coefficients(),
                  [](const KvCoefficientPtr& c) { return c->getCoefficientId().text() == L"CoefComment"; });
    EXPECT_THROW(m_view.editBoxRemoved(), BaseException);
    EXPECT_FALSE(m_view.cellEditor(4, 0));
}

// The Coordinator ends the cell edit (a desktop change) through the host the run views installed: the
// shown comment box closes and what was typed is stored; with none open, nothing is stored. A list window
// of another view keeps its box.
TEST_F(DataViewTest, EndingTheCellEditClosesTheShownCommentBoxAndStoresWhatWasTyped) {
    ZendalInstanceSeam<RunTemplateManager>::Scoped useView(&m_view);
    ZendalInstanceSeam<LayoutHost>::Scoped useHost(&m_product);
    InstallRunViews();
    const KvRunPtr run = addRun(1, L"1", L"", L"old");
    const auto comment = [&] {
        return run->findCoefficientById(L"CoefComment")->valueHolder()->toWideString();
    };
    const SmartCountedPtr<ZendalLayoutListWindow> list(new ZendalLayoutListWindow(0, 0, 600, 300, &m_view));
    RunTemplateManager otherView;
    const SmartCountedPtr<ZendalLayoutListWindow> other(
        new ZendalLayoutListWindow(0, 0, 600, 300, &otherView));
    const ZendalLayoutWindow::Window top(new ZendalLayoutWindow(0, 0, 640, 400, L""));
    top->addChild(list);
    top->addChild(other);
    m_product.setTopWindow(top);
    CoordinatorHost productHost;

    // Ends an edit while no box is open. The stored comment must come through untouched.
    productHost.endCellEdit();
    EXPECT_EQ(comment(), L"old");

    m_view.cellClicked(4, 0, 1);
    ASSERT_TRUE(m_view.cellEditor(4, 0));
    // The click makes the view hold an editor, but the window shows no box until this event
    // arrives for column 4 and row 0. Both are needed: the Coordinator closes the window's box,
    // and the view then stores the editor's text.
    list->handleEvent(ZendalDataGuid(L"AddEditBoxNow"), LayoutCode::kEvent, L"4", L"0", L"16", L"", L"");
    ASSERT_TRUE(list->editBox());
    m_view.cellEditor(4, 0)->setText(L"typed");
    otherView.cellClicked(4, 0, 1);
    other->handleEvent(ZendalDataGuid(L"AddEditBoxNow"), LayoutCode::kEvent, L"4", L"0", L"16", L"", L"");
    // Whether the second window opened its box is recorded rather than assumed, as the point is
    // that endCellEdit leaves it in the state it had.
    const bool otherOpened = static_cast<bool>(other->editBox());

    productHost.endCellEdit();
    EXPECT_FALSE(list->editBox());
    EXPECT_FALSE(m_view.cellEditor(4, 0));
    EXPECT_EQ(comment(), L"typed");
    EXPECT_EQ(static_cast<bool>(other->editBox()), otherOpened) << "another view's box stays";
    // The fixture's host would otherwise hold on to the windows after this test, and one of them
    // points to the local otherView.
    m_product.setTopWindow({});
}

// The unit is kept on the data step's Peak, not on the runs: a switch changes how the column's
// values are formatted while the stored 1000 stays as it is. Load units go round N, LBF, KGF, GF,
// OZF and back to N; the first switch is made before the loop and the other four in it. A stress
// column ignores the request.
TEST_F(DataViewTest, SwitchingUnitsStepsTheHeadersUnitAndTheValuesFollowIt) {
    DisplayFormatManager formats;
    ZendalInstanceSeam<DisplayFormatManager>::Scoped useFormats(&formats);
    formats.currentNotation()->setFieldText(ZendalDataGuid(L"LoadFlag"), L"LoadN");
    m_peak->valueHolder()->setTextType(1);
    const KvCoefficientPtr stress = LabelledValue(L"Stress", L"5", 4);
    m_dataStep->dataCoefficients()->push_back(stress);
    gKvTestPtr->dataViewColInfos().push_back(
        DataViewColInfo::make(1, L"Stress", true, true, 90, false, 1, 0, -1));
    const KvRunPtr run = addRun(1, L"1000");
    run->coefficients().back()->valueHolder()->setTextType(1);
    EXPECT_TRUE(m_view.columnUnitsSwitchable(2));
    EXPECT_FALSE(m_view.columnUnitsSwitchable(5)) << "a stress column";
    EXPECT_FALSE(m_view.columnUnitsSwitchable(0));
    const std::wstring inNewtons = m_view.cellText(2, 0, 0);
    m_view.switchColumnUnits(2);
    EXPECT_EQ(m_peak->getDesiredUnits(), L"LoadLBF");
    EXPECT_EQ(m_view.cellText(2, 0, 0),
              ZendalDisplayFormatManager::instance().formatLoad(1000, L"LoadLBF", -1, true));
    EXPECT_NE(m_view.cellText(2, 0, 0), inNewtons);
    EXPECT_EQ(run->coefficients().back()->valueHolder()->toWideString(), L"1000") << "the stored value stays";
    for (const wchar_t* next : {L"LoadKGF", L"LoadGF", L"LoadOZF", L"LoadN"}) {
        m_view.switchColumnUnits(2);
        EXPECT_EQ(m_peak->getDesiredUnits(), next);
    }
    stress->setDesiredUnits(L"StressMPa");
    m_view.switchColumnUnits(5);
    EXPECT_EQ(stress->getDesiredUnits(), L"StressMPa");
}

// Text colour follows the result's verdict and the background follows the run's selection, so a
// failed and selected run shows both at once. The limits cell keeps its grey whatever the Peak
// column shows.
TEST_F(DataViewTest, ColoursFollowTheRunsStateAndTheResultsVerdict) {
    const KvRunPtr plain = addRun(1, L"1");
    const KvRunPtr failed = addRun(2, L"1");
    const KvRunPtr warned = addRun(3, L"1");
    failed->coefficients().back()->setPassTolerances(false);
    failed->setSelected(1);
    warned->coefficients().back()->setWarnTolerances(true);
    warned->setMultiSelected(1);
    EXPECT_EQ(Rgb(m_view.cellTextColour(2, 0)), (std::vector<std::int32_t>{0, 0, 0}));
    EXPECT_EQ(Rgb(m_view.cellTextColour(3, 0)), (std::vector<std::int32_t>{128, 128, 128}));
    EXPECT_EQ(Rgb(m_view.cellTextColour(2, 1)), (std::vector<std::int32_t>{255, 128, 128}));
    EXPECT_EQ(Rgb(m_view.cellTextColour(2, 2)), (std::vector<std::int32_t>{255, 126, 0}));
    EXPECT_EQ(Rgb(m_view.highlightColour(2, 1)), (std::vector<std::int32_t>{166, 166, 255}));
    EXPECT_EQ(Rgb(m_view.highlightColour(2, 2)), (std::vector<std::int32_t>{192, 192, 255}));
    EXPECT_EQ(Rgb(m_view.highlightColour(2, 0)), (std::vector<std::int32_t>{255, 255, 255}));
    plain->setNeedsResults(true);
    // Waiting for results is not enough to grey a cell: while the result's revision agrees, the
    // text stays black. Once the revision is set to 4 and no longer agrees, the same cell turns
    // light grey.
    EXPECT_EQ(Rgb(m_view.cellTextColour(2, 0)), (std::vector<std::int32_t>{0, 0, 0})) << "same revision";
    plain->coefficients().back()->setRevisionNo(4);
    EXPECT_EQ(Rgb(m_view.cellTextColour(2, 0)), (std::vector<std::int32_t>{224, 224, 224}));

    // The column of the coefficient being defined is highlighted.
    m_coordinator.setView(ZendalDataGuid(L"Zodi-CoefDefinition"));
    gEditedCoefficient = m_peak;
    EXPECT_TRUE(m_view.matchesDefinition(2));
    EXPECT_FALSE(m_view.matchesDefinition(1));
    EXPECT_EQ(Rgb(m_view.highlightColour(2, -1)), (std::vector<std::int32_t>{176, 196, 222}));
    // The edited coefficient is a global and would otherwise still be set for the tests that
    // follow.
    gEditedCoefficient.reset();
}

// The same header click has two outcomes, chosen by the installed test-editing predicate: without
// one it opens the coefficient's definition, and when the predicate says yes it offers the label
// for use in the edit. The marks confine each check to the messages posted after it.
TEST_F(DataViewTest, AHeaderClickOpensTheDefinitionOrOffersTheCoefficient) {
    addRun(1, L"1")->setSelected(1);
    EXPECT_TRUE(m_view.columnSelectable(2));
    EXPECT_FALSE(m_view.columnSelectable(4)) << "no data-step result of that label";
    std::size_t mark = postMark();
    m_view.selectColumn(2);
    ASSERT_EQ(postedSince(mark), (std::vector<std::wstring>{L"SwitchToCoefficientDefinitionView"}));
    EXPECT_EQ(m_product.messages().back()->text(2), L"Peak");
    EXPECT_EQ(m_product.messages().back()->text(3), L"1");
    InstallIsTestEditingActive([] { return true; });
    mark = postMark();
    m_view.selectColumn(2);
    // The predicate is installed globally, so it is taken out before the checks. A failing check
    // then can't leave it behind for other tests.
    InstallIsTestEditingActive(nullptr);
    EXPECT_EQ(postedSince(mark), (std::vector<std::wstring>{L"UseCoefChoiceForSomething"}));
    EXPECT_EQ(m_product.messages().back()->text(0), L"Peak");
    mark = postMark();
    m_view.trailingActionRequested();
    EXPECT_EQ(postedSince(mark), (std::vector<std::wstring>{L"ShowAvailableDataViewColumns"}));
}

TEST_F(DataViewTest, WithADeltaToolArmedAHeaderClickOffersTheCoefficientToTheTool) {
    addRun(1, L"1")->setSelected(1);
    GraphToolState tools;
    const ZendalInstanceSeam<GraphToolState>::Scoped useTools(&tools);
    // Here the real predicate is installed, not one that always says yes as in the test above. Its
    // answer comes from the scoped tool state, so arming the tool alone switches the click to
    // offering the coefficient, and disarming it switches back.
    InstallIsTestEditingActive(TestEditingIsActive);
    tools.setGraphToolKind(13); // Delta
    std::size_t mark = postMark();
    m_view.selectColumn(2);
    EXPECT_EQ(postedSince(mark), (std::vector<std::wstring>{L"UseCoefChoiceForSomething"}));
    EXPECT_EQ(m_product.messages().back()->text(0), L"Peak");
    tools.setGraphToolKind(0);
    mark = postMark();
    m_view.selectColumn(2);
    InstallIsTestEditingActive(nullptr);
    EXPECT_EQ(postedSince(mark), (std::vector<std::wstring>{L"SwitchToCoefficientDefinitionView"}))
        << "no tool armed: the definition opens";
}

TEST_F(DataViewTest, TheInstalledDataViewAnswersTheSeamsBelow) {
    ZendalInstanceSeam<RunTemplateManager>::Scoped useView(&m_view);
    InstallRunViews();
    addRun(1, L"1", L"B");
    addRun(2, L"2", L"B");
    RunViewsAccess& views = RunViewsAccess::current();
    EXPECT_EQ(&views.dataListView(), static_cast<ZendalListView*>(&m_view));
    EXPECT_EQ(views.dataViewColumnCount(), 5);
    EXPECT_EQ(views.dataViewCellText(1, 1, 0), L"2");
    // The limits cell has two lines, the lower and the upper limit.
    EXPECT_EQ(views.dataViewCellLineCount(3, 0), 2);
    const std::int32_t changes = m_view.changeMarker();
    views.raiseDataViewChangeCounter();
    EXPECT_EQ(m_view.changeMarker(), changes + 1);
    // The seam reaches the same collapse as a click on the batch cell, with the first run of batch
    // B becoming the summary.
    EXPECT_TRUE(views.toggleBatchRow(gKvTestPtr->runs()[0]));
    EXPECT_EQ(gKvTestPtr->runs()[0]->collapsed(), 1);
}

} // namespace
