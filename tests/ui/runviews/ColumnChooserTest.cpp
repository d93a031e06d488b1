/*
 * Runs the popup that offers columns for the data view against a test put together by the fixture.
 * The chooser builds its rows from the steps and the existing columns of gKvTestPtr; typed
 * characters narrow the shown rows, and a click on a row or on the select-all strip adds or
 * removes entries in that test's dataViewColInfos. The tests therefore compare three things: the
 * full rows, the shown rows and the column list. Posted messages and press sounds are read from
 * m_product, which stands in as the layout host.
 */
#include "AnnotationEditingSeams.h"
#include "DataViewFixture.h"
#include "GoldenImage.h"
#include "InstallRunViews.h"
#include "LayoutCodes.h"
#include "LayoutHost.h"
#include "MakeTestStep.h"
#include "MaterialBatchColumnSync.h"
#include "NimbralOSXPDeviceContext.h"
#include "PopupAvailableDataViewColumns.h"
#include "ZendalLayoutEvent.h"

#include <algorithm>
#include <memory>

namespace {

// The texts a paint writes, as drawn.
class TextRecorder : public NimbralOSDeviceContext {
public:
    // Keeps the text and drops place, colour and style, so a paint can be compared as a list of
    // strings.
    void drawTextCentred(int, int, int, int, NimbralOSColor, const std::wstring& text, Style) override {
        texts.push_back(text);
    }
    std::vector<std::wstring> texts;
};

// The data-view fixture's test made richer for the chooser: a real pre-test step (run number, comment,
// batch, batch size, an unset value and a display-format coefficient), the data step, two ask steps of
// one field name and a calculation step; the columns are the fixture's (batch, run number, Peak and its
// limits, comment). Phrases name the comment, the tolerance and "SelectAll".
class ColumnChooserTest : public DataViewTest {
protected:
    // The base SetUp has to run first: the data step and the test behind gKvTestPtr that are used
    // below come from it.
    void SetUp() override {
        DataViewTest::SetUp();
        m_phrases.addEnglish(L"CoefTolerance", L"Tolerance");
        m_phrases.addEnglish(L"SelectAll", L"Select all");
        m_phrases.addEnglish(L"CoefMaterialBatchFullName", L"Material batch");
        m_preTest = MakeTestStep(L"KvPreTestStep", 1, {});
        m_batch = LabelledValue(L"Batch", L"", 0, L"CoefMaterialBatch");
        const KvCoefficientPtr units = CreateCoefficientByClassName(L"KvLoadDecimalsCoefficient");
        units->setLabel(L"Load decimals");
        // The order matters: the golden test takes the comment by its index, 1. m_batch is kept as
        // a member so that a test can give it a text later and so change what the chooser lists.
        m_preTest->inputCoefficients() = {
            LabelledValue(L"Run No", L"1", 13, L"CoefRunNo"),
            LabelledValue(L"Comment", L"", 0, L"CoefComment"),
            m_batch,
            LabelledValue(L"Batch size", L"5", 13, L"CoefMaterialBatchSize"),
            LabelledValue(L"Unset", kUnsetValueText, 13),
            units,
        };
        for (const KvCoefficientPtr& coefficient : m_preTest->inputCoefficients())
            coefficient->setStepNo(1);
        // The data step has to stay at index 1, where ABatchListsItsSizeAndNoDataStepListsNothing
        // erases it.
        gKvTestPtr->steps() = {m_preTest, m_dataStep,
                               namedStep(L"KvAskStep", 3, L"CoefFieldName", L"Operator"),
                               namedStep(L"KvAskStep", 4, L"CoefFieldName", L"Operator"),
                               namedStep(L"KvCalcStep", 5, L"CoefVariableName", L"Area")};
    }
    void TearDown() override {
        // These hooks are global, so one left installed would still act in the tests that follow.
        InstallIsTestEditingActive(nullptr);
        InstallSyncMaterialBatchColumn(nullptr);
        CoordinatorHost::registerPart(L"BuildAvailableDataViewColumns", nullptr);
        DataViewTest::TearDown();
    }

    // A step holding only the coefficient that names its answer or variable.
    static KvTestStepPtr namedStep(const wchar_t* type, std::int32_t stepNo, const wchar_t* key,
                                   const wchar_t* name) {
        // MakeTestStep may put more into the step than the named coefficient, so the holder is
        // looked up first and then made the only input.
        const KvTestStepPtr step = MakeTestStep(type, stepNo, {{key, name}});
        const KvCoefficientPtr holder = step->findCoefficient(ZendalDataGuid(key));
        step->inputCoefficients() = {holder};
        step->outputCoefficients().clear();
        // Its own row would only crowd the lists below.
        holder->setValueText(name);
        // With the '~' in front the label no longer begins with "Coef", so typing "co" in the
        // select-all test shows Comment and Colour but not the name holders.
        holder->setLabel(std::wstring(L"~") + key);
        return step;
    }
    std::unique_ptr<PopupAvailableDataViewColumns> chooser() {
        return std::make_unique<PopupAvailableDataViewColumns>(0, 0, 120, 400);
    }
    static std::vector<std::wstring> labels(const std::vector<AvailableColumnRow>& rows) {
        std::vector<std::wstring> result;
        for (const AvailableColumnRow& row : rows)
            result.push_back(row.coefficient->label());
        return result;
    }
    // The result points into the rows passed in, so look it up again after a click or a filter
    // change rather than keeping it.
    static const AvailableColumnRow* find(const std::vector<AvailableColumnRow>& rows,
                                          const std::wstring& label) {
        const auto found = std::find_if(rows.begin(), rows.end(), [&label](const AvailableColumnRow& row) {
            return row.coefficient->label() == label;
        });
        return found == rows.end() ? nullptr : &*found;
    }
    // Gives the place among the shown rows, which is what cellClicked expects. It changes with the
    // filter, so the tests ask for it right before each click.
    static int indexOf(PopupAvailableDataViewColumns& popup, const std::wstring& label) {
        const std::vector<AvailableColumnRow>& rows = popup.shownRows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].coefficient->label() == label)
                return static_cast<int>(i);
        ADD_FAILURE() << "no shown row " << std::string(label.begin(), label.end());
        return -1;
    }
    // The popup answers false even when the character changes its filter, so the effect has to be
    // read from filter() and shownRows().
    static void type(PopupAvailableDataViewColumns& popup, char16_t character) {
        EXPECT_FALSE(popup.handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kCharacter, character), nullptr))
            << "characters are never taken";
    }
    std::vector<std::wstring> columnLabels() {
        std::vector<std::wstring> result;
        for (const DataViewColInfo& column : gKvTestPtr->dataViewColInfos())
            result.push_back(column.label);
        return result;
    }

    KvCoefficientPtr m_batch;
    // Makes m_product the LayoutHost instance for as long as the fixture lives, so what the popup
    // posts or sounds can be read from it.
    ZendalInstanceSeam<LayoutHost>::Scoped m_useLayoutHost{&m_product};
};

TEST_F(ColumnChooserTest, TheFullListHoldsWhatTheTestOffersSortedAndChecked) {
    const auto popup = chooser();
    const std::vector<AvailableColumnRow>& rows = popup->fullRows();
    EXPECT_EQ(labels(popup->shownRows()), labels(rows)) << "an empty filter shows every row";
    EXPECT_TRUE(std::is_sorted(
        rows.begin(), rows.end(), [](const AvailableColumnRow& a, const AvailableColumnRow& b) {
            return PopupAvailableDataViewColumns::coefficientLabelLess(a.coefficient, b.coefficient);
        }));
    EXPECT_TRUE(std::all_of(rows.begin(), rows.end(),
                            [](const AvailableColumnRow& row) { return row.columnType == 3; }));
    // Six results, the comment and run number of the pre-test step, the three name holders, one answer,
    // one variable and the column no coefficient stands for.
    EXPECT_EQ(rows.size(), 6u + 2u + 3u + 1u + 1u + 1u) << testing::PrintToString(labels(rows));

    struct Case {
        const wchar_t* label;
        bool listed;
        bool checked;
        std::int32_t stepNo;
    };
    // Peak has step number 0 because its row comes from a column and not from a coefficient of a
    // step. Both ask steps are named Operator, and the one row carries step 3, not 4.
    const Case cases[] = {
        {L"Comment", true, true, 1},         // undefined, but a comment
        {L"Run No", true, true, 1},          // its column is labelled with its phrase key
        {L"Unset", false, false, 0},         // undefined
        {L"Load decimals", false, false, 0}, // a display format
        {L"Batch size", false, false, 0},    // no batch
        {L"Batch", false, false, 0},         // no batch text: undefined
        {L"Operator", true, false, 3},       // two asks of one name: the first
        {L"Area", true, false, 5},           {L"Peak", true, true, 0}, // a column without a coefficient
    };
    for (const Case& c : cases) {
        const AvailableColumnRow* const row = find(rows, c.label);
        const std::string name(c.label, c.label + std::wcslen(c.label));
        ASSERT_EQ(row != nullptr, c.listed) << name;
        if (!row)
            continue;
        EXPECT_EQ(row->checked, c.checked) << name;
        EXPECT_EQ(row->coefficient->getStepNo(), c.stepNo) << name;
    }
    const std::vector<std::wstring> all = labels(rows);
    EXPECT_EQ(std::count(all.begin(), all.end(), L"Peak"), 1) << "one row for both Peak columns";

    // Unchecking the column of no coefficient removes that column only.
    popup->cellClicked(-1, indexOf(*popup, L"Peak"), 0);
    EXPECT_EQ(columnLabels(),
              (std::vector<std::wstring>{L"CoefMaterialBatch", L"CoefRunNo", L"Peak", L"CoefComment"}))
        << "the first column of that label goes";
    // The check follows the click and not the column list: one Peak column is still there, yet the
    // row is unchecked.
    EXPECT_FALSE(find(popup->fullRows(), L"Peak")->checked);
}

TEST_F(ColumnChooserTest, ABatchListsItsSizeAndNoDataStepListsNothing) {
    m_batch->setValueText(L"B1");
    // The chooser is a temporary that ends with the statement, so the row pointer is only compared
    // with null.
    EXPECT_NE(find(chooser()->fullRows(), L"Batch size"), nullptr);
    EXPECT_NE(find(chooser()->fullRows(), L"Batch"), nullptr);

    // Takes out the data step, which SetUp put at index 1.
    gKvTestPtr->steps().erase(gKvTestPtr->steps().begin() + 1);
    EXPECT_EQ(chooser()->rowCount(), 0) << "not even the six results";
    gKvTestPtr.reset();
    // Without any test the chooser can still be made, and a click or a filter pass on its empty
    // list has to return quietly.
    const auto empty = chooser();
    EXPECT_EQ(empty->rowCount(), 0);
    empty->cellClicked(-1, 0, 1);
    empty->applyFilter();
}

TEST_F(ColumnChooserTest, LabelsSortWithoutCaseAndAnUnderscoreBeforeLetters) {
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        bool less;
    };
    // The underscore (95) comes before 'a' (97) but after 'Z' (90), so it leads only if letters
    // are compared in lower case. "Peak" precedes "peak load" because the shorter text ends first.
    // Labels that differ only in case are equal, and the answer has to be false there, as a strict
    // ordering for sorting demands.
    const Case cases[] = {
        {L"_x", L"a", true},           {L"apple", L"Banana", true}, {L"Banana", L"apple", false},
        {L"Peak", L"peak load", true}, {L"Zed", L"zed", false},
    };
    for (const Case& c : cases) {
        const KvCoefficientPtr a = LabelledValue(c.a, L"1", 13);
        const KvCoefficientPtr b = LabelledValue(c.b, L"1", 13);
        EXPECT_EQ(PopupAvailableDataViewColumns::coefficientLabelLess(a, b), c.less)
            << std::string(c.a, c.a + std::wcslen(c.a)) << " < " << std::string(c.b, c.b + std::wcslen(c.b));
    }
}

TEST_F(ColumnChooserTest, TypingNarrowsToLabelsThatBeginWithTheFilter) {
    // No coefficient stands for these two columns, so they get rows of their own. One begins with
    // the filter typed later, the other only contains its letters.
    for (const wchar_t* label : {L"Peak Load", L"Max Peak"})
        gKvTestPtr->dataViewColInfos().push_back(
            DataViewColInfo::make(1, label, true, true, 90, false, 1, 0, -1));
    const auto popup = chooser();
    const int everything = popup->rowCount();
    // The last argument of cellClicked is the new state of the check: 1 sets it, 0 takes it away.
    popup->cellClicked(-1, indexOf(*popup, L"Area"), 1);
    ASSERT_TRUE(find(popup->shownRows(), L"Area")->checked);

    type(*popup, u'!');
    EXPECT_EQ(popup->filter(), L"") << "a character off the set changes nothing";
    EXPECT_EQ(popup->rowCount(), everything);
    // Character code 8 is the backspace.
    type(*popup, 8);
    EXPECT_EQ(popup->filter(), L"") << "backspace on an empty filter";
    EXPECT_EQ(popup->rowCount(), everything);

    type(*popup, u'a');
    // The filter is kept in capitals but matched without regard to case, so "PE" finds both Peak
    // and Peak Load.
    EXPECT_EQ(popup->filter(), L"A");
    EXPECT_TRUE(find(popup->shownRows(), L"Area")->checked) << "a check survives the filter";
    type(*popup, 8);
    type(*popup, u'p');
    type(*popup, u'e');
    EXPECT_EQ(popup->filter(), L"PE");
    EXPECT_EQ(labels(popup->shownRows()), (std::vector<std::wstring>{L"Peak", L"Peak Load"}));
    const SmartCountedPtr<TextRecorder> recorder(new TextRecorder);
    popup->paintContent(recorder);
    // The strip shows its own caption and then the filter in quotes.
    EXPECT_EQ(recorder->texts, (std::vector<std::wstring>{L"Select all", L"'PE'"}));
    type(*popup, 8);
    type(*popup, 8);
    EXPECT_EQ(popup->rowCount(), everything);
    EXPECT_TRUE(find(popup->shownRows(), L"Area")->checked);
}

TEST_F(ColumnChooserTest, SelectAllUnderAFilterChecksOnlyTheShownRowsThatWereNot) {
    // Both columns exist before the chooser is made, so their rows start checked. Cycles A is then
    // unchecked and begins with 'c' but not with "co", which shows that select all leaves hidden
    // rows alone.
    for (const wchar_t* label : {L"Cycles A", L"Cycles B"})
        gKvTestPtr->dataViewColInfos().push_back(
            DataViewColInfo::make(1, label, true, true, 90, false, 1, 0, -1));
    gKvTestPtr->steps().push_back(namedStep(L"KvAskStep", 6, L"CoefFieldName", L"Colour"));
    const auto popup = chooser();
    popup->cellClicked(-1, indexOf(*popup, L"Cycles A"), 0);
    type(*popup, u'c');
    type(*popup, u'o');
    // Counted after Cycles A has lost its column, so the comparison below sees only what select
    // all adds.
    const std::size_t columnsBefore = gKvTestPtr->dataViewColInfos().size();
    const std::vector<std::wstring> shown = labels(popup->shownRows());
    // The chooser is 400 high and 120 wide, so the press lands 20 above its bottom edge and midway
    // across.
    const int stripY = 400 - 20;
    EXPECT_TRUE(popup->acceptsPointerEvent(ZendalLayoutEvent(ZendalLayoutEvent::kLeftDown, 60, stripY)));
    EXPECT_FALSE(popup->acceptsPointerEvent(ZendalLayoutEvent(ZendalLayoutEvent::kLeftDown, 60, 100)))
        << "presses above the strip are the list's";
    const int sounds = m_product.m_pressSounds;
    EXPECT_TRUE(popup->handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kLeftDown, 60, stripY), nullptr));
    EXPECT_TRUE(popup->isPressed());
    EXPECT_TRUE(popup->handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kLeftUp, 60, stripY), nullptr));
    EXPECT_FALSE(popup->isPressed());
    EXPECT_EQ(m_product.m_pressSounds, sounds + 1);
    // "Comment" is checked already; "Colour" gets a column. "Cycles A" is not shown.
    EXPECT_EQ(labels(popup->shownRows()), shown);
    EXPECT_TRUE(std::all_of(popup->shownRows().begin(), popup->shownRows().end(),
                            [](const AvailableColumnRow& row) { return row.checked; }));
    // Only one column is new: a second one for Comment would make the difference 2.
    EXPECT_EQ(gKvTestPtr->dataViewColInfos().size(), columnsBefore + 1);
    EXPECT_EQ(gKvTestPtr->dataViewColInfos().back().label, L"Colour");
    EXPECT_FALSE(find(popup->fullRows(), L"Cycles A")->checked);

    // A release outside the strip checks nothing.
    popup->cellClicked(-1, indexOf(*popup, L"Colour"), 0);
    // The release at y 100 is over the list, so the press does not count as a tap and Colour,
    // unchecked just before, stays unchecked.
    popup->handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kLeftDown, 60, stripY), nullptr);
    popup->handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kLeftUp, 60, 100), nullptr);
    EXPECT_FALSE(find(popup->shownRows(), L"Colour")->checked);
}

TEST_F(ColumnChooserTest, ACheckedRowAddsTheColumnOfItsShape) {
    m_batch->setValueText(L"B1");
    // This row and Grade are added before the chooser is made, and the batch gets its text first
    // because a batch without one is not listed.
    const KvCoefficientPtr tolerance = CreateCoefficientByClassName(L"KvToleranceDiscoveredCoefficient");
    tolerance->setLabel(L"Tolerance");
    tolerance->setValueText(L"Pass");
    tolerance->setStepNo(1);
    m_preTest->inputCoefficients().push_back(tolerance);
    const KvCoefficientPtr choice = LabelledValue(L"Grade", L"GradeA", 2);
    choice->valueField()->setControlType(5);
    choice->setStepNo(1);
    m_preTest->inputCoefficients().push_back(choice);
    // Starts from a single column, so that the place of each new one is easy to tell.
    gKvTestPtr->dataViewColInfos().clear();
    gKvTestPtr->dataViewColInfos().push_back(
        DataViewColInfo::make(3, L"CoefRunNo", false, false, 100, true, 0, 0, -1));

    const auto popup = chooser();
    struct Case {
        const wchar_t* row;
        std::size_t at; // where the new column lands; 99 the end
        DataViewColInfo column;
    };
    // The cases build on each other in one column list. Tolerance makes it CoefRunNo, Limits;
    // Batch then goes to the front, giving Batch, CoefRunNo, Limits; the others are appended. The
    // tolerance row gets a column labelled Limits, not its own label.
    const Case cases[] = {
        {L"Tolerance", 99, DataViewColInfo::make(2, L"Limits", true, true, 100, true, 0, 0, -1)},
        {L"Batch", 0, DataViewColInfo::make(3, L"Batch", false, false, 120, true, -1, 1, -1)},
        {L"Comment", 99, DataViewColInfo::make(3, L"Comment", true, true, 100, true, -1, 2, -1)},
        {L"Grade", 99, DataViewColInfo::make(3, L"Grade", true, true, 100, true, 0, 0, 0)},
        {L"Area", 99, DataViewColInfo::make(3, L"Area", true, true, 100, true, 1, 0, 4)},
    };
    for (const Case& c : cases) {
        const std::string name(c.row, c.row + std::wcslen(c.row));
        // A copy, because the click changes the list that after refers to.
        const std::vector<DataViewColInfo> before = gKvTestPtr->dataViewColInfos();
        popup->cellClicked(-1, indexOf(*popup, c.row), 1);
        const std::vector<DataViewColInfo>& after = gKvTestPtr->dataViewColInfos();
        ASSERT_EQ(after.size(), before.size() + 1) << name;
        EXPECT_EQ(after[c.at == 99 ? after.size() - 1 : c.at], c.column) << name;
        // The lookup has to recognise the column just added, including the tolerance column, whose
        // label is not that of its coefficient.
        EXPECT_TRUE(PopupAvailableDataViewColumns::coefficientHasDataViewColumn(
            *gKvTestPtr, popup->shownRows()[static_cast<std::size_t>(indexOf(*popup, c.row))].coefficient))
            << name;
    }
    // Unchecking removes each again, the tolerance column under its swapped label too.
    for (const Case& c : cases)
        popup->cellClicked(-1, indexOf(*popup, c.row), 0);
    EXPECT_EQ(columnLabels(), std::vector<std::wstring>{L"CoefRunNo"});

    // While a test is being edited the tap is offered to the editor first.
    InstallIsTestEditingActive([] { return true; });
    // Taken after the clicks above, so that only what this tap posts is compared. The message
    // carries the label of the tapped row as its first text.
    const std::size_t mark = postMark();
    popup->cellClicked(-1, indexOf(*popup, L"Area"), 1);
    EXPECT_EQ(postedSince(mark), std::vector<std::wstring>{L"UseCoefChoiceForSomething"});
    EXPECT_EQ(m_product.messages().back()->text(0), L"Area");
}

TEST_F(ColumnChooserTest, TheMaterialBatchColumnFollowsTheBatch) {
    InstallRunViews();
    const DataViewColInfo batchColumn =
        DataViewColInfo::make(3, L"Material batch", false, false, 120, true, -1, 1, -1);
    const DataViewColInfo runNo = DataViewColInfo::make(3, L"CoefRunNo", false, false, 100, true, 0, 0, -1);
    const DataViewColInfo oldBatch =
        DataViewColInfo::make(3, L"CoefMaterialBatch", false, false, 120, true, -1, 1, -1);
    struct Case {
        const char* name;
        bool batch;
        std::vector<DataViewColInfo> columns, expected;
    };
    // A missing batch column is put in front under its phrase text, but an empty column list stays
    // empty. A column still labelled with the key CoefMaterialBatch counts as the batch column, so
    // no second one is added. Without a batch a single column goes per call: of oldBatch and
    // batchColumn, the later one stays.
    const std::vector<Case> cases = {
        {"a batch, no columns", true, {}, {}},
        {"a batch, its column first", true, {oldBatch, runNo}, {oldBatch, runNo}},
        {"a batch, no batch column", true, {runNo}, {batchColumn, runNo}},
        {"no batch: the first batch column goes",
         false,
         {runNo, oldBatch, batchColumn},
         {runNo, batchColumn}},
        {"no batch, no batch column", false, {runNo}, {runNo}},
    };
    for (const Case& c : cases) {
        m_batch->setValueText(c.batch ? L"B1" : L"");
        gKvTestPtr->dataViewColInfos() = c.columns;
        SyncMaterialBatchColumn();
        EXPECT_EQ(gKvTestPtr->dataViewColInfos(), c.expected) << c.name;
    }
    // With no test loaded the call has nothing to change and must simply return.
    gKvTestPtr.reset();
    SyncMaterialBatchColumn();
}

TEST_F(ColumnChooserTest, ClosingAsksTheCentrePanelAndATapBelowTheRowsChangesNothing) {
    const auto popup = chooser();
    const std::size_t mark = postMark();
    // The chooser does not close itself: it reports the event as handled and posts a message that
    // asks for the change.
    EXPECT_EQ(
        popup->handleEvent(ZendalDataGuid(L"EventDeleteWindow"), LayoutCode::kEvent, {}, {}, {}, {}, {}),
        LayoutCode::kEventHandledUsual);
    EXPECT_EQ(postedSince(mark), std::vector<std::wstring>{L"ShowAvailableDataViewColumns"});
    EXPECT_TRUE(popup->closesOnOutsidePress());
    // Characters must not close the popup, since they are what the filter is typed with.
    EXPECT_FALSE(popup->closesOnCharacter());

    const std::vector<DataViewColInfo> before = gKvTestPtr->dataViewColInfos();
    // Rows are checked at this point, so a call that did touch the columns would show in the
    // comparison.
    popup->clearChecks();
    EXPECT_EQ(gKvTestPtr->dataViewColInfos(), before);
}

// A checked row as the list window draws it: label, full name, step number, green outline, separator.
TEST_F(ColumnChooserTest, ACheckedRowDrawsAsTheGolden) {
    const auto popup = chooser();
    m_phrases.addEnglish(L"CoefCommentFullName", L"Run comment");
    // Index 1 is the comment, as SetUp lists the pre-test step's inputs.
    m_preTest->inputCoefficients()[1]->setFullNameId(ZendalDataGuid(L"CoefCommentFullName"));
    const int row = indexOf(*popup, L"Comment");
    ASSERT_TRUE(popup->shownRows()[static_cast<std::size_t>(row)].checked);
    TestSurface surface(120, 48);
    const SmartCountedPtr<NimbralOSXPDeviceContext> xp(new NimbralOSXPDeviceContext(surface.surface()));
    popup->drawCell(SmartCountedPtr<NimbralOSDeviceContext>(xp), 1, 0, 0, row, 0, 0, 120, 47, {}, 1.0);
    // Cairo may still hold back drawing, so it is flushed before the pixels are compared.
    cairo_surface_flush(surface.surface());
    EXPECT_EQ(CompareWithGolden(surface, "column-chooser-checked-row"), "");
}

} // namespace
