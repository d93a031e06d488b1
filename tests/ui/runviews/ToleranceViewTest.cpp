/*
 * Checks the tolerance table, with a row for each run's value of a shown result, and the
 * statistics table beneath the data view. The fixture defines Peak with its limits and puts both
 * tables over the data view fixture's test, so runs added by a case appear in them. The tolerance
 * table keeps its rows until clearRowsBuilt is called, which is how the tests begin a new paint;
 * reading it after a change without that call may show the former rows. Two tests compare the kept
 * rows with a plain lookup done from scratch, and others follow verdicts into the run list's
 * colours.
 */
#include "DataViewFixture.h"
#include "EditingHelpers.h"
#include "InstallRunViews.h"
#include "KvStats.h"
#include "ShowNominalsOption.h"
#include "SigmaManager.h"
#include "ToleranceViewManager.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Makes a new field on each call, so changing one limit's text does not reach another made from
// the same text.
CoefficientFieldPtr Limit(const wchar_t* text) {
    return CoefficientFieldPtr(new CoefficientField(L"limit", text, 1, ZendalDataNumber4(500), 13, 0));
}

// The data view's fixture with the tolerance and statistics views of its own; Peak is defined with the
// limits 0 and 10 and the nominal 5.
class ToleranceViewTest : public DataViewTest {
protected:
    void SetUp() override {
        DataViewTest::SetUp();
        m_phrases.addEnglish(L"TolerancePass", L"Pass");
        m_phrases.addEnglish(L"ToleranceFail", L"Fail");
        m_phrases.addEnglish(L"SigmaMax", L"Max");
        // The order counts: the first limit added is the lower one, index 0, and the second the
        // upper one, index 1. Later tests edit them by these indexes.
        m_peak->addTolerance(Limit(L"0"));
        m_peak->addTolerance(Limit(L"10"));
        m_peak->setNominal(Limit(L"5"));
        showNominals(L"0");
    }
    // Forgets the option before the base is taken down, so the value one test wrote is not carried
    // into the next.
    void TearDown() override {
        ForgetShowNominalsOption();
        DataViewTest::TearDown();
    }
    // The option is forgotten after the write, so that its next read takes the new value from the
    // file, and the rows are cleared because the option changes which columns are shown.
    void showNominals(const wchar_t* value) {
        WriteIniString(IniFileName, L"Tests", L"ShowNominals", value);
        ForgetShowNominalsOption();
        m_tolerance.clearRowsBuilt();
    }
    // The tolerance view's texts of a logical column, row by row.
    std::vector<std::wstring> logical(int logicalColumn) {
        // Starts from rebuilt rows, so a change made just before the call is included.
        m_tolerance.clearRowsBuilt();
        std::vector<std::wstring> texts;
        // A column's position shifts when the batch or nominal column comes or goes, so it is
        // found by its logical number. A logical column that is not shown yields an empty list.
        for (int column = 0; column < m_tolerance.columnCount(); ++column)
            if (m_tolerance.logicalColumn(column) == logicalColumn)
                for (int row = 0; row < m_tolerance.rowCount(); ++row)
                    texts.push_back(m_tolerance.cellText(column, row, 0));
        return texts;
    }

    ToleranceViewManager m_tolerance;
    // Declared after the manager it points to: members are destroyed in reverse order, so the seam
    // is released while the manager still exists.
    ZendalInstanceSeam<ToleranceViewManager>::Scoped m_useTolerance{&m_tolerance};
    ZendalInstanceSeam<RunTemplateManager>::Scoped m_useView{&m_view};
    SigmaManager m_sigma;
};

TEST_F(ToleranceViewTest, ShownColumnsMapWithAndWithoutBatchAndNominals) {
    const KvRunPtr run = addRun(1, L"4");
    struct Case {
        const wchar_t* batch;
        const wchar_t* nominals;
        std::vector<int> logical;
    };
    // Logical column 0 is there only with a batch and 5 only with the nominals on. Without a
    // batch, shown column 0 is therefore logical 1, and without nominals the list steps from 4 to
    // 6.
    const std::vector<Case> cases = {
        {L"", L"0", {1, 2, 3, 4, 6, 7, 8, 9, 10}},
        {L"", L"1", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {L"B7", L"0", {0, 1, 2, 3, 4, 6, 7, 8, 9, 10}},
        {L"B7", L"1", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        // The same run is used for every case, and an empty batch text counts as having no batch.
        // showNominals on the next line also clears the rows, which makes the new batch count.
        run->getMaterialBatchCoefficient(true)->valueHolder()->fromWideString(c.batch);
        showNominals(c.nominals);
        std::vector<int> shown;
        for (int column = 0; column < m_tolerance.columnCount(); ++column)
            shown.push_back(m_tolerance.logicalColumn(column));
        EXPECT_EQ(shown, c.logical) << "batch '" << c.batch << "', nominals " << c.nominals;
        EXPECT_EQ(m_tolerance.cellFieldKind(0, 0), c.batch[0] ? 0 : 8) << "the first column is the run number";
        EXPECT_EQ(m_tolerance.cellText(0, 0, 0), c.batch[0] ? L"B7" : L"1");
    }
    // Relies on the last case having left the nominals switched on; otherwise column 5 would not
    // be shown and the list would be empty.
    EXPECT_EQ(logical(5), std::vector<std::wstring>{formatted(L"5")});
    EXPECT_EQ(m_tolerance.columnWidth(0), 100);
    // The rows built just before are not cleared here, yet with the test gone both counts must be
    // 0.
    gKvTestPtr.reset();
    EXPECT_EQ(m_tolerance.columnCount(), 0);
    EXPECT_EQ(m_tolerance.rowCount(), 0);
}

// The six runs give five rows, because the fourth has no Peak. Rows 0 to 2 match the run indexes,
// while row 3 is the run at index 4 and row 4 the one at index 5.
TEST_F(ToleranceViewTest, RowsValuesVerdictsAndColours) {
    const KvRunPtr inside = addRun(-1, L"4.5", L"", L"fine");
    const KvRunPtr unset = addRun(2, L"");
    const KvRunPtr outside = addRun(5, L"12");
    addRun(7, L"-");
    const KvRunPtr oneLimit = addRun(8, L"3");
    // With a lower limit alone no verdict is given: the value 3 is shown, but its verdict cell
    // stays empty.
    oneLimit->findCoefficientByName(L"Peak")->clearTolerances();
    oneLimit->findCoefficientByName(L"Peak")->addTolerance(Limit(L"0"));
    const KvRunPtr failed = addRun(9, L"4");
    // The value 4 lies within the limits, but the run's error leaves the verdict empty and colours
    // the row as a failure.
    failed->setError(true, L"", L"", L"broken", __FILE__, __LINE__);
    m_dataStep->dataCoefficients()->push_back(LabelledValue(L"Hidden", L"1", 13));
    m_dataStep->dataCoefficients()->back()->setDisplayModes(L"Yes", L"No", L"Yes", L"Yes");
    // The run does hold a value for Hidden, so its missing row comes from the definition's display
    // mode and not from a missing value.
    inside->coefficients().push_back(LabelledValue(L"Hidden", L"1", 13));

    EXPECT_EQ(logical(1), (std::vector<std::wstring>{L"T-1", L"2", L"5", L"8", L"9"}))
        << "a run without the result and a result not shown in the data view make no row";
    EXPECT_EQ(logical(10), (std::vector<std::wstring>{L"fine", L"", L"", L"", L""}));
    EXPECT_EQ(logical(6)[0], formatted(L"0"));
    EXPECT_EQ(logical(7)[0], formatted(L"10"));
    struct Case {
        const wchar_t* failOnUndefined;
        std::vector<std::wstring> actual, verdict;
    };
    // The option affects just the run whose value is unset: with "1" it shows the placeholder and
    // fails, with "0" both its cells are empty. The other four rows stay the same.
    const std::vector<Case> cases = {
        {L"1", {formatted(L"4.5"), L"XX.XXX", formatted(L"12"), formatted(L"3"), formatted(L"4")},
         {L"Pass", L"Fail", L"Fail", L"", L""}},
        {L"0", {formatted(L"4.5"), L"", formatted(L"12"), formatted(L"3"), formatted(L"4")},
         {L"Pass", L"", L"Fail", L"", L""}},
    };
    for (const Case& c : cases) {
        setFailOnUndefined(c.failOnUndefined);
        EXPECT_EQ(logical(4), c.actual) << "FailOnUndefined " << c.failOnUndefined;
        EXPECT_EQ(logical(9), c.verdict) << "FailOnUndefined " << c.failOnUndefined;
    }
    EXPECT_EQ(Rgb(m_tolerance.cellTextColour(0, 0)), (std::vector<std::int32_t>{0, 0, 0}));
    EXPECT_EQ(Rgb(m_tolerance.cellTextColour(0, 2)), (std::vector<std::int32_t>{255, 64, 64}));
    EXPECT_EQ(Rgb(m_tolerance.cellTextColour(0, 4)), (std::vector<std::int32_t>{255, 64, 64}));
    // Selecting the run lightens its red, from 64 to 128 in green and blue, so that it stays
    // readable on the blue highlight.
    failed->setSelected(1);
    EXPECT_EQ(Rgb(m_tolerance.cellTextColour(0, 4)), (std::vector<std::int32_t>{255, 128, 128}));
    EXPECT_EQ(Rgb(m_tolerance.highlightColour(0, 4)), (std::vector<std::int32_t>{166, 166, 255}));
    EXPECT_EQ(Rgb(m_tolerance.highlightColour(0, -1)), (std::vector<std::int32_t>{255, 255, 255}));
    EXPECT_EQ(m_tolerance.cellCheckState(0, 4), 1);
    EXPECT_EQ(m_tolerance.rowRunIndex(2), 2) << "a row names its own run by index, run T-1 included";
    EXPECT_EQ(m_tolerance.rowRunIndex(0), 0);
    // A row past the end has no run and gives -1, and its colour below is a plain red; neither
    // call throws.
    EXPECT_EQ(m_tolerance.rowRunIndex(9), -1);
    EXPECT_EQ(Rgb(m_tolerance.cellTextColour(0, 99)), (std::vector<std::int32_t>{255, 0, 0}));

    // The row of the result open in the definition view is highlighted, the header never.
    m_coordinator.setView(ZendalDataGuid(L"Zodi-CoefDefinition"));
    // The edited result is a definition, and row 4 shows a value of it. Its colour takes
    // precedence over the selection's, as the run of that row is still selected.
    gEditedCoefficient = m_peak;
    EXPECT_EQ(Rgb(m_tolerance.highlightColour(0, 4)), (std::vector<std::int32_t>{176, 196, 222}));
    EXPECT_FALSE(m_tolerance.isHighlighted(0, -1));
    // The edited coefficient is global, so it is let go here to keep it out of later tests.
    gEditedCoefficient.reset();
}

// The rows as the rebuild is written down: for every run and shown definition, the run's last coefficient of
// a matching name (KvRun::findCoefficientByName), else the one of the definition's id.
std::vector<ToleranceViewRow> RowsByNameLookups(KvTestStep& dataStep) {
    std::vector<ToleranceViewRow> rows;
    // Runs are the outer loop and definitions the inner one, so one run's rows stand together in
    // the order of the definitions. The comparisons go row by row and depend on this order.
    for (std::size_t index = 0; index < gKvTestPtr->runs().size(); ++index) {
        const KvRunPtr& run = gKvTestPtr->runs()[index];
        for (const KvCoefficientPtr& definition : *dataStep.dataCoefficients()) {
            if (!definition->isModeDataView())
                continue;
            KvCoefficientPtr value = run->findCoefficientByName(definition->label());
            // The id is tried only when the name finds nothing and the definition has one. A
            // definition Width with the id CoefWidth thus finds a run's Breadth of that id.
            if (!value && !definition->getCoefficientId().text().empty())
                value = run->findCoefficientById(definition->getCoefficientId().text());
            // A run lacking the result gets no row, while two definitions of one name give two
            // rows with the same coefficient.
            if (value)
                rows.push_back({definition, value, static_cast<std::int32_t>(index), run});
        }
    }
    return rows;
}

TEST_F(ToleranceViewTest, RowsTakeEachRunsLastCoefficientOfTheDefinitionsName) {
    // Peak twice in one run (the later counts), a definition labelled with a built-in id that a run holds
    // under its phrase, one matched only by its id, two definitions of one name, and runs lacking some.
    m_dataStep->dataCoefficients()->push_back(LabelledValue(L"CoefComment", L"", 0));
    m_dataStep->dataCoefficients()->push_back(LabelledValue(L"Width", L"1", 13, L"CoefWidth"));
    m_dataStep->dataCoefficients()->push_back(LabelledValue(L"Peak", L"1", 13));
    const KvRunPtr twice = addRun(1, L"4");
    twice->coefficients().push_back(LabelledValue(L"Peak", L"7", 13));
    // This run has no Peak but has a batch, so whether the batch column appears depends on its
    // other rows.
    addRun(2, L"-", L"B1");
    const KvRunPtr byId = addRun(3, L"5");
    // The label differs from the definition's Width, which leaves the shared id as the only way to
    // a match.
    byId->coefficients().push_back(LabelledValue(L"Breadth", L"2", 13, L"CoefWidth"));
    addRun(4, L"6")->coefficients().push_back(LabelledValue(L"Width", L"3", 13));

    const std::vector<ToleranceViewRow> expected = RowsByNameLookups(*m_dataStep);
    m_tolerance.clearRowsBuilt();
    const std::vector<ToleranceViewRow>& rows = m_tolerance.rows();
    // The loop indexes both lists by the same number, so a difference in length has to end the
    // test first.
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // Compares the objects themselves, since two coefficients with equal name and text would
        // otherwise pass for each other.
        EXPECT_EQ(rows[row].definition.get(), expected[row].definition.get()) << "row " << row;
        EXPECT_EQ(rows[row].runCoefficient.get(), expected[row].runCoefficient.get()) << "row " << row;
        EXPECT_EQ(rows[row].runIndex, expected[row].runIndex) << "row " << row;
        EXPECT_EQ(rows[row].run.get(), expected[row].run.get()) << "row " << row;
    }
    // Anchors the reference lookup too: of the values 4 and 7 in run 1, the one added later must
    // be found.
    EXPECT_EQ(twice->findCoefficientByName(L"Peak")->valueHolder()->toWideString(), L"7");
    EXPECT_EQ(rows[0].runCoefficient, twice->findCoefficientByName(L"Peak"));
    EXPECT_TRUE(m_tolerance.hasBatchColumn()) << "run 2 has a batch and rows of its comment";
}

// The rows a paint shows are those of a rebuild from scratch after every kind of change, with the verdicts
// of a fresh check: kept rows, kept matches and tolerances checked at the first read stay equal to it.
TEST_F(ToleranceViewTest, KeptRowsEqualAFreshRebuildAfterEachChange) {
    const auto limited = [](const wchar_t* label, const std::wstring& value, const wchar_t* upper) {
        const KvCoefficientPtr coefficient = LabelledValue(label, value, 13);
        coefficient->addTolerance(Limit(L"0"));
        coefficient->addTolerance(Limit(upper));
        return coefficient;
    };
    m_dataStep->dataCoefficients()->push_back(LabelledValue(L"Width", L"1", 13, L"CoefWidth"));
    const KvCoefficientPtr width = m_dataStep->dataCoefficients()->back();
    std::vector<KvRunPtr> made;
    // Runs 4 and 8 get no Peak and the others twice their index, so the seventh gets 12. Width
    // goes to runs 1, 4 and 7 with the values 0, 3 and 6 under the upper limit 4, so the last of
    // these fails. Run 6 alone has a batch.
    for (int i = 0; i < 9; ++i) {
        made.push_back(addRun(i + 1, i % 4 == 3 ? L"-" : std::to_wstring(i * 2), i == 5 ? L"B5" : L""));
        if (i % 3 == 0)
            made.back()->coefficients().push_back(limited(L"Width", std::to_wstring(i), L"4"));
    }
    // Labelled differently from the definition and given its id, so it is matched by id until the
    // definition is relabelled to Breadth further down.
    made[7]->coefficients().push_back(limited(L"Breadth", L"2", L"4"));
    made[7]->coefficients().back()->setCoefficientId(ZendalDataGuid(L"CoefWidth"));
    InstallRunViews();
    // A reference to the test's own list, so erasing and reversing in the steps act on the test
    // itself.
    std::vector<KvRunPtr>& runs = gKvTestPtr->runs();
    const auto peakOf = [](const KvRunPtr& run) { return run->findCoefficientByName(L"Peak"); };

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on each other and their indexes refer to the list as it then is. Once the
    // first run is removed, runs[1] is the one whose Peak was replaced by -3; it failed against 0,
    // and lowering its limit to -5 makes it pass.
    const std::vector<Step> steps = {
        {"as made", [] {}},
        {"a result changed in place", [&] { peakOf(runs[1])->valueHolder()->fromWideString(L"11"); }},
        {"a result replaced", [&] { runs[2]->coefficients().back() = limited(L"Peak", L"-3", L"10"); }},
        {"a result added", [&] { runs[4]->coefficients().push_back(limited(L"Width", L"9", L"4")); }},
        {"a run added", [&] { addRun(20, L"5", L"B9"); }},
        {"a run removed", [&] { runs.erase(runs.begin()); }},
        {"a run's limit edited", [&] { peakOf(runs[1])->getTolerance(0)->fromWideString(L"-5"); }},
        {"the batches cleared",
         [&] {
             // Empties the batches of run 6 and of the added run 20, so the batch column has to
             // disappear from this step on.
             for (const KvRunPtr& run : runs)
                 run->getMaterialBatchCoefficient(true)->valueHolder()->fromWideString(L"");
         }},
        {"runs reordered", [&] { std::reverse(runs.begin(), runs.end()); }},
        {"a definition hidden", [&] { width->setDisplayModes(L"Yes", L"No", L"Yes", L"Yes"); }},
        {"a definition shown and relabelled",
         [&] {
             width->setDisplayModes(L"Yes", L"Yes", L"Yes", L"Yes");
             width->setLabel(L"Breadth");
         }},
        {"a rename in the runs", [&] { gKvTestPtr->renameVariable(L"Peak", L"Top"); }},
    };
    for (const Step& step : steps) {
        step.change();
        gKvTestPtr->rebuildShownRuns();
        m_tolerance.clearRowsBuilt();
        // Read as a paint reads them, before the fresh check below touches the coefficients.
        std::vector<std::vector<std::int32_t>> colours;
        for (int row = 0; row < m_tolerance.rowCount(); ++row)
            colours.push_back(Rgb(m_tolerance.cellTextColour(0, row)));
        const bool batchColumn = m_tolerance.hasBatchColumn();
        // A copy, so the comparison works on the rows as the paint had them.
        const std::vector<ToleranceViewRow> rows = m_tolerance.rows();

        const std::vector<ToleranceViewRow> expected = RowsByNameLookups(*m_dataStep);
        ASSERT_EQ(rows.size(), expected.size()) << step.what;
        bool expectedBatch = false;
        for (std::size_t row = 0; row < rows.size(); ++row) {
            EXPECT_EQ(rows[row].definition.get(), expected[row].definition.get()) << step.what << ", row " << row;
            EXPECT_EQ(rows[row].runCoefficient.get(), expected[row].runCoefficient.get())
                << step.what << ", row " << row;
            EXPECT_EQ(rows[row].runIndex, expected[row].runIndex) << step.what << ", row " << row;
            EXPECT_EQ(rows[row].run.get(), expected[row].run.get()) << step.what << ", row " << row;
            // Renews the pass flag on the very coefficients the table's rows point to. Had the
            // colours been read after this, a stale flag in the table would go unnoticed.
            expected[row].runCoefficient->checkTolerances();
            // No run here is selected or in error, so the pass flag alone decides between black
            // and the unselected red.
            const std::vector<std::int32_t> colour =
                expected[row].runCoefficient->getPassTolerances() ? std::vector<std::int32_t>{0, 0, 0}
                                                                  : std::vector<std::int32_t>{255, 64, 64};
            EXPECT_EQ(colours[row], colour) << step.what << ", row " << row;
            // The column is expected as soon as one row's run has a batch; a run with a batch but
            // no row does not count.
            expectedBatch = expectedBatch || !expected[row].run->getMaterialBatchName().empty();
        }
        EXPECT_EQ(batchColumn, expectedBatch) << step.what;
    }
    // Guards the comparison itself, which would also succeed on two empty lists.
    EXPECT_FALSE(m_tolerance.rows().empty());
}

TEST_F(ToleranceViewTest, ATestWithoutRunsShowsNoneOfThePreviousTestsRows) {
    addRun(1, L"4");
    addRun(2, L"6");
    // Makes the table build and keep two rows, so there is something that could wrongly survive
    // the change of test.
    ASSERT_EQ(m_tolerance.rowCount(), 2);
    // The next test has a result of the same name and no runs yet.
    gKvTestPtr = MakeCounted<KvTest>();
    const SmartCountedPtr<KvDataStep> dataStep(new KvDataStep);
    // The same name as before, so a match kept by name would still seem to fit.
    dataStep->dataCoefficients()->push_back(LabelledValue(L"Peak", kUnsetValueText, 13));
    gKvTestPtr->steps().push_back(dataStep);
    m_tolerance.clearRowsBuilt();
    EXPECT_EQ(m_tolerance.rowCount(), 0);
    EXPECT_TRUE(m_tolerance.rowCoefficients().empty());
    // Row 0 existed a moment ago; now it must give empty text and no run instead of the former
    // values.
    EXPECT_EQ(m_tolerance.cellText(0, 0, 0), L"");
    EXPECT_EQ(m_tolerance.rowRunIndex(0), -1);
}

// The run list colours by the flags the tolerance view's rebuild sets, rows the paint does not show
// included; a limit changed through the run's list for changing is seen at the next rebuild, and so is its
// change back.
TEST_F(ToleranceViewTest, ANewLimitRecoloursTheRunListAtTheNextRebuild) {
    for (int runNo = 1; runNo <= 3; ++runNo)
        addRun(runNo, L"6");
    // Reads the run list, not the tolerance table: its colours depend on the pass flags left in
    // the runs' coefficients.
    const auto runListColours = [this] {
        std::vector<std::vector<std::int32_t>> colours;
        for (int row = 0; row < m_runs.rowCount(); ++row)
            colours.push_back(Rgb(m_runs.cellTextColour(0, row)));
        return colours;
    };
    const std::vector<std::int32_t> black{0, 0, 0};
    const std::vector<std::int32_t> red{255, 64, 64};
    // A paint that shows the first row only.
    const auto paintFirstRow = [this] {
        // Each call stands for a new paint: the rows are dropped, and then only the cells of row 0
        // are asked for.
        m_tolerance.clearRowsBuilt();
        for (int column = 0; column < m_tolerance.columnCount(); ++column)
            m_tolerance.cellText(column, 0, 0);
    };
    paintFirstRow();
    EXPECT_EQ(runListColours(), (std::vector<std::vector<std::int32_t>>{black, black, black}));
    const KvRunPtr third = gKvTestPtr->runs()[2];
    // Goes through the run's coefficients on each call instead of holding on to the limit, so each
    // edit takes the path a change is noticed by. Index 1 is the upper limit.
    const auto upperLimit = [&third] { return third->coefficients().back()->getTolerance(1); };
    // The third run's 6 now lies above 5 and fails, while the first two runs keep their limit of
    // 10.
    upperLimit()->fromWideString(L"5");
    paintFirstRow();
    EXPECT_EQ(runListColours(), (std::vector<std::vector<std::int32_t>>{black, black, red}))
        << "a row not shown is checked with the rest";
    // A rebuild with nothing changed must keep the failure, and not fall back to the flag from
    // before the edit.
    paintFirstRow();
    EXPECT_EQ(runListColours(), (std::vector<std::vector<std::int32_t>>{black, black, red}));
    upperLimit()->fromWideString(L"10");
    paintFirstRow();
    EXPECT_EQ(runListColours(), (std::vector<std::vector<std::int32_t>>{black, black, black}));
}

TEST_F(ToleranceViewTest, AClickSelectsTheRowsRunAndARenameReachesTheRuns) {
    addRun(1, L"4");
    const KvRunPtr second = addRun(2, L"6");
    InstallRunViews();
    // Row 1 belongs to the second run, which the click must select although the click goes to the
    // tolerance table and not to the run list.
    m_tolerance.cellClicked(0, 1, 1);
    EXPECT_EQ(second->isSelected(), 1);
    EXPECT_EQ(&RunViewsAccess::current().toleranceListView(), &m_tolerance);
    EXPECT_EQ(&RunViewsAccess::current().statisticsListView(), &SigmaManager::instance());
    // The new name has to reach the coefficients held by the runs, as rows are matched by name.
    gKvTestPtr->renameVariable(L"Peak", L"Top");
    EXPECT_EQ(second->findCoefficientByName(L"Top")->label(), L"Top");
    EXPECT_FALSE(m_tolerance.rowsBuilt()) << "the rows are built afresh after a rename";
}

// The statistics share the data view's columns: column 0 holds the row names, and a result's six
// figures stand under that result.
TEST_F(ToleranceViewTest, StatisticsShowTheTestsFiguresUnderTheirColumns) {
    const int peak = 2;
    const auto figures = [this] {
        // The figures are kept by the test, so they are marked out of date for the next read to
        // compute them with the runs just added.
        gKvTestPtr->setStatisticsDirty(true);
        std::vector<std::wstring> texts;
        for (int row = 0; row < m_sigma.rowCount(); ++row)
            texts.push_back(m_sigma.cellText(peak, row, 0));
        return texts;
    };
    const auto f = [](double value) { return ZendalDisplayFormatManager::instance().formatByKind(value, 13); };
    addRun(1, L"2");
    // The rows run maximum, minimum, range, mean, standard deviation and six times that deviation.
    // A single value of 2 has no spread, so three of them are 0.
    EXPECT_EQ(figures(), (std::vector<std::wstring>{f(2), f(2), f(0), f(2), f(0), f(0)})) << "one run";
    addRun(2, L"4");
    // For 2 and 4 the mean is 3 and the squared distances add up to 2. Divided by n - 1 = 1 that
    // leaves 2, so the deviation is the square root of 2; dividing by n would give 1.
    EXPECT_EQ(figures(), (std::vector<std::wstring>{f(4), f(2), f(2), f(3), f(std::sqrt(2.0)),
                                                    f(6 * std::sqrt(2.0))}));
    EXPECT_EQ(m_sigma.cellFieldKind(peak, 0), 13);
    EXPECT_EQ(m_sigma.cellText(0, 0, 0), L"Max");
    EXPECT_EQ(m_sigma.cellText(3, 0, 0), L"") << "the tolerance column has no statistics";
    EXPECT_EQ(m_sigma.columnCount(), m_view.columnCount());
    EXPECT_EQ(m_sigma.columnWidth(peak), m_view.columnWidth(peak));

    // A column is tinted under the data view's column being moved.
    EXPECT_EQ(m_view.moveColumn(4, 3), 3);
    // The tint follows the position the move returned, 3, and not the starting column 4. It goes
    // when the move ends.
    EXPECT_EQ(Rgb(m_sigma.highlightColour(3, 0)), (std::vector<std::int32_t>{128, 255, 128}));
    EXPECT_EQ(Rgb(m_sigma.highlightColour(4, 0)), (std::vector<std::int32_t>{255, 255, 255}));
    m_view.endColumnMove();
    EXPECT_EQ(Rgb(m_sigma.highlightColour(3, 0)), (std::vector<std::int32_t>{255, 255, 255}));

    // The run lacking Peak is not skipped: instead of figures over the remaining 2 and 4, all six
    // cells are empty and the field kind changes.
    addRun(3, L"-");
    EXPECT_EQ(figures(), std::vector<std::wstring>(6, L"")) << "a counted run lacking the result empties it";
    EXPECT_EQ(m_sigma.cellFieldKind(peak, 0), 20);
    gKvTestPtr.reset();
    EXPECT_EQ(m_sigma.columnCount(), 0);
    EXPECT_EQ(m_sigma.cellText(0, 0, 0), L"");
}

// A test saved without data-view columns whose first result is added afterwards (a graph tool, the result
// picker): the view leads with the run number, so the statistics' row names stand in its column and the
// result's figures, as the test computes them, under the result's own.
TEST_F(ToleranceViewTest, ResultsAddedToATestWithoutColumnsLeaveTheRowNamesTheRunNumbersColumn) {
    m_phrases.addEnglish(L"SigmaAverage", L"Average");
    // The saved columns and the result definitions are both emptied before Peak is added, so the
    // view's columns come from that addition.
    gKvTestPtr->dataViewColInfos().clear();
    m_dataStep->dataCoefficients()->clear();
    m_dataStep->addResultCoefficient(m_peak, false);
    addRun(1, L"2");
    addRun(2, L"4");
    gKvTestPtr->setStatisticsDirty(true);

    ASSERT_GE(m_view.columnCount(), 2);
    EXPECT_EQ(m_view.columnHeader(0), L"Run No");
    // Row 3 is the mean, whose name must stand in the run number's column.
    EXPECT_EQ(m_sigma.cellText(0, 3, 0), L"Average");
    // Peak's value column (its limits' column follows it).
    int peak = 0;
    // The position is searched for because the columns are not the fixture's usual ones. The bound
    // stops the loop when no header matches, and the check after it turns that case into a
    // failure.
    while (peak < m_view.columnCount() && m_view.columnHeader(peak) != L"Peak")
        ++peak;
    ASSERT_LT(peak, m_view.columnCount());
    EXPECT_GT(peak, 0) << "the row names stand over Peak's figures";
    // The mean of 2 and 4 is 3, formatted in the same way as the result itself.
    EXPECT_EQ(m_sigma.cellText(peak, 3, 0), ZendalDisplayFormatManager::instance().formatByKind(3.0, 13));
    EXPECT_EQ(m_sigma.columnWidth(peak), m_view.columnWidth(peak));
}

} // namespace
