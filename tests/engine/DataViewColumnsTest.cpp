/*
 * Checks how a test builds its default list of data view columns from the results of its data
 * step, and how it prunes a list that no longer fits them. Each test fills the data step, runs one
 * of the two operations and compares the columns in order, mostly as "type:label" texts. Both
 * operations are also run after the data step is erased: building then empties the list, while
 * pruning leaves it alone.
 */
#include "RunListFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Separator : public KvCoefficient {
public:
    bool isSeparator() const override { return true; }
};

// A comment-like text column: its own width, alignment and in-place editing.
class TextResult : public KvCoefficient {
public:
    std::int32_t dataViewColumnWidth() const override { return 300; }
    std::int32_t dataViewAlignment() const override { return -1; }
    bool isDataViewTextColumn() const override { return true; }
};

class DataViewColumnsTest : public RunListTest {
protected:
    // Changes the coefficient it is given and returns it, so it can wrap a result inside a list.
    static KvCoefficientPtr WithTolerances(KvCoefficientPtr coefficient) {
        coefficient->addTolerance(MakeCounted<CoefficientField>(L"Lower", L"1", 1));
        coefficient->addTolerance(MakeCounted<CoefficientField>(L"Upper", L"2", 1));
        return coefficient;
    }
    // Type and label together tell a result's own column, "1:Break", from its tolerance column,
    // "2:Break".
    std::vector<std::wstring> labels() {
        std::vector<std::wstring> made;
        for (const DataViewColInfo& column : test().dataViewColInfos())
            made.push_back(std::to_wstring(column.type) + L":" + column.label);
        return made;
    }
};

// Two tolerance fields on Break give one type 2 column, directly after its type 1 column. The
// separator and the hidden result give none.
TEST_F(DataViewColumnsTest, TheDefaultSetFollowsTheDataStep) {
    const KvCoefficientPtr hidden = Result(L"Hidden", 1, L"0");
    // The second mode is what differs from Note, which has "Yes" throughout and does get a column.
    hidden->setDisplayModes(L"Yes", L"No", L"Yes", L"Yes");
    const KvCoefficientPtr note = MakeCounted<TextResult>();
    note->setValueHolder(MakeCounted<CoefficientField>(L"CoefValue", L"", 1));
    note->setLabel(L"Note");
    note->setDisplayModes(L"Yes", L"Yes", L"Yes", L"Yes");
    m_dataStep->results = {Result(L"Peak", 1, L"0"), MakeCounted<Separator>(), hidden,
                           WithTolerances(Result(L"Break", 2, L"0")), note};
    // With every mode at "Yes", being a separator is the one reason left for it to have no column.
    m_dataStep->results[1]->setDisplayModes(L"Yes", L"Yes", L"Yes", L"Yes");

    test().buildDefaultDataViewColumns();
    EXPECT_EQ(labels(), (std::vector<std::wstring>{L"3:CoefRunNo", L"1:Peak", L"1:Break", L"2:Break",
                                                   L"1:Note", L"3:CoefComment"}));
    // Refers to the list itself, which the next build rewrites, so its entries are checked before
    // that.
    const std::vector<DataViewColInfo>& columns = test().dataViewColInfos();
    EXPECT_EQ(columns[0], (DataViewColInfo{3, 0, false, false, L"CoefRunNo", 100, true, 0, 0, -1}));
    EXPECT_EQ(columns[1], (DataViewColInfo{1, 0, true, true, L"Peak", 100, true, 1, 0, -1}));
    EXPECT_EQ(columns[3], (DataViewColInfo{2, 0, true, true, L"Break", 100, true, 0, 0, -1}));
    EXPECT_EQ(columns[4], (DataViewColInfo{1, 0, true, false, L"Note", 300, true, -1, 2, -1}));
    EXPECT_EQ(columns[5], (DataViewColInfo{3, 0, true, false, L"CoefComment", 200, true, -1, 2, -1}));

    // With a material batch its column comes first.
    m_preTest->inputCoefficients().push_back(ValueCoefficient(L"CoefMaterialBatch", L"B1"));
    test().buildDefaultDataViewColumns();
    EXPECT_EQ(test().dataViewColInfos().front(),
              (DataViewColInfo{3, 0, false, false, L"CoefMaterialBatch", 120, true, -1, 1, -1}));
    // Six columns as before plus the batch: building replaces the old list rather than adding to
    // it.
    EXPECT_EQ(test().dataViewColInfos().size(), 7u);

    // The coefficient asked about is a new object, so the match is by label, and case counts.
    EXPECT_TRUE(test().hasDataViewColumnFor(Result(L"Break", 1, L"")));
    EXPECT_FALSE(test().hasDataViewColumnFor(Result(L"break", 1, L"")));

    // Without a data step the list is empty.
    test().steps().erase(test().steps().begin() + 1);
    test().buildDefaultDataViewColumns();
    EXPECT_TRUE(test().dataViewColInfos().empty());
}

// Types 1 and 2 share one key, the label: "2:Peak" falls to the earlier "1:Peak", and "1:Break" to
// "2:Break" despite their different step numbers. Type 3 is keyed by label and step number, so
// Answer stays once for step 2 and once for step 3. "1:Gone" goes because the data step has no
// such result, but "3:Gone" and "0:Old" are not looked up there and stay. Eleven columns become
// seven.
TEST_F(DataViewColumnsTest, PruningKeepsOneColumnPerKeyOfWhatTheDataStepHolds) {
    m_dataStep->results = {WithTolerances(Result(L"Peak", 1, L"0")), Result(L"Break", 2, L"0")};
    const auto column = [](std::int32_t type, const wchar_t* label, std::int32_t stepNo) {
        return DataViewColInfo::make(type, label, false, true, 100, true, 0, 0, stepNo);
    };
    test().dataViewColInfos() = {
        column(3, L"CoefRunNo", -1), column(1, L"Peak", -1),  column(2, L"Peak", -1),
        column(1, L"Gone", -1),      column(2, L"Break", 4),  column(1, L"Break", -1),
        column(3, L"Answer", 2),     column(3, L"Answer", 3), column(3, L"Answer", 2),
        column(3, L"Gone", -1),      column(0, L"Old", -1)};
    test().pruneDataViewColumns();
    EXPECT_EQ(labels(), (std::vector<std::wstring>{L"3:CoefRunNo", L"1:Peak", L"2:Break", L"3:Answer",
                                                   L"3:Answer", L"3:Gone", L"0:Old"}));
    // The labels alone cannot show which Answer was dropped; the step number proves that it was
    // the repeated one of step 2.
    EXPECT_EQ(test().dataViewColInfos()[4].stepNo, 3);

    // Without a data step nothing changes.
    const std::vector<DataViewColInfo> before = test().dataViewColInfos();
    test().steps().erase(test().steps().begin() + 1);
    test().pruneDataViewColumns();
    // Compares with a copy taken beforehand, since pruning works on the list in place.
    EXPECT_EQ(test().dataViewColInfos(), before);
}

} // namespace
