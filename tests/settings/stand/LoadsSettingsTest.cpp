/*
 * Covers the load settings record: its default fields, what loading repairs or refuses, and the
 * signs with which the pinch and grip loads are handed out. The fixture supplies a load cell
 * catalogue with one named default row and a switchable answer to whether a stand board is
 * attached. The load cases save a record, cut one element out of the file text and load the result
 * back.
 */
#include "../app/RecordFieldTable.h"
#include "../app/SettingsFileFixture.h"

#include "LoadCellCatalogSource.h"
#include "LoadsManager.h"
#include "StandBoardQuery.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

// A catalogue whose default row names itself.
class DefaultRowCatalog : public LoadCellCatalogSource {
public:
    std::wstring key(int row) const override { return row == kDefaultIndex ? L"DefaultCell" : L""; }
};

// The query is installed as a plain function without arguments, so the answer it gives has to live
// outside the fixture. A case that sets it must put it back to false, since it outlasts the case.
bool gBoardAttached = false;
bool BoardAttached() {
    return gBoardAttached;
}

class LoadsSettingsTest : public SettingsFileTest {
protected:
    void SetUp() override {
        SettingsFileTest::SetUp();
        StandBoardQuery::install(BoardAttached);
    }
    void TearDown() override {
        // Removes the query before the base fixture is torn down, the reverse of SetUp, so later
        // tests do not get this answer.
        StandBoardQuery::install(nullptr);
        SettingsFileTest::TearDown();
    }

    // The saved section of fresh settings, less the element of `dropped`, loaded back.
    void loadSavedWithout(LoadsManager& loads, const std::wstring& dropped) {
        ASSERT_TRUE(Save(loads));
        std::wstring text = settingsFileText();
        const std::size_t start = text.find(L"<" + dropped + L">");
        const std::wstring end = L"</" + dropped + L">\r\n";
        ASSERT_NE(start, std::wstring::npos);
        // Erases from the opening tag through the closing tag and its line end. The count is the
        // end position less start; the search for the closing tag begins at start so that it finds
        // the one belonging to this element.
        text.erase(start, text.find(end, start) + end.size() - start);
        writeSettingsFileText(text);
        ASSERT_TRUE(Load(loads));
    }

    const ZendalInstanceSeam<LoadCellCatalogSource>::Scoped m_useCatalog{&m_catalog};

private:
    DefaultRowCatalog m_catalog;
};

using Row = std::tuple<std::wstring, std::wstring, int, std::wstring, int, int, int>;

// Flattens a record into comparable tuples in field order, so one comparison checks text, layout
// and order together. The last value is the coefficient load type.
std::vector<Row> Rows(SettingsRecord& record) {
    std::vector<Row> rows;
    for (std::int32_t i = 0; i < record.size(); ++i) {
        const SettingsFieldPtr field = record.at(i);
        rows.emplace_back(field->key().toWideString(), field->toWideString(), field->controlType(),
                          field->listId().toWideString(), field->maxLen(), field->textType(),
                          field->coefficientLoadType());
    }
    return rows;
}

} // namespace

TEST_F(LoadsSettingsTest, AFreshRecordHasItsEightFieldsInOrderWithTheCatalogueDefaultCell) {
    LoadsManager loads;
    ASSERT_EQ(loads.size(), 1);
    EXPECT_EQ(loads.at(0)->recordKey().toWideString(), L"LoadSettings-zodi");
    EXPECT_EQ(Rows(*loads.at(0)), (std::vector<Row>{
                                      {L"cId", L"LoadSettings-zodi", 0, L"", 0, 0, 0},
                                      {L"ExportWithMinusSign", L"Compression", 5, L"ListIdNegativeLoad", 0, 0, 0},
                                      {L"PinchLoad", L"0.0", 1, L"", 8, 23, 3},
                                      {L"GripLoad", L"0.0", 1, L"", 8, 23, 3},
                                      {L"FrameCapacity", L"0.0", 7, L"", 8, 23, 3},
                                      {L"CurLoadCell", L"DefaultCell", 5, L"ListLoadCell", 0, 0, 0},
                                      {L"MaxLoadAllowed", L"100.0", 1, L"", 5, 14, 0},
                                      {L"CurExtensometer", L"", 0, L"", 12, 0, 0},
                                  }));
    EXPECT_EQ(loads.maxLoadAllowed(), 100.0);
    EXPECT_EQ(loads.currentLoadCell().toWideString(), L"DefaultCell");
}

TEST_F(LoadsSettingsTest, AfterLoadingTheCellIsAChoiceOnlyWithoutABoardAndTheLimitIsThere) {
    for (const bool board : {false, true}) {
        gBoardAttached = board;
        LoadsManager loads;
        loads.at(0)->setFieldText(L"CurLoadCell", L"OtherCell");
        // A control type that differs from the default 1. Reading 1 after the load shows that the
        // type is set again and not taken from the file.
        loads.at(0)->setFieldControlType(L"PinchLoad", 7);
        loadSavedWithout(loads, L"MaxLoadAllowed");
        const LoadsManager::RecordPtr record = loads.at(0);
        // The limit stood at index 6 and was cut out, so CurExtensometer moves up from 7 to 6 and
        // the restored limit follows it as the last field.
        EXPECT_EQ(record->at(6)->key().toWideString(), L"CurExtensometer");
        ASSERT_TRUE(record->holdsField(L"MaxLoadAllowed"));
        EXPECT_EQ(Rows(*record).back(), Row(L"MaxLoadAllowed", L"100.0", 1, L"", 5, 14, 0));
        EXPECT_EQ(loads.maxLoadAllowed(), 100.0);
        // Type 5 is what a new record has and offers the cell as a choice. With a board attached
        // the type becomes 0, while the stored cell OtherCell is kept in both cases.
        EXPECT_EQ(record->atKey(L"CurLoadCell")->controlType(), board ? 0 : 5) << board;
        EXPECT_EQ(record->atKey(L"PinchLoad")->controlType(), 1);
        EXPECT_EQ(loads.currentLoadCell().toWideString(), L"OtherCell");
        EXPECT_EQ(loads.moduleVersion(), 6);
    }
    gBoardAttached = false;
}

TEST_F(LoadsSettingsTest, ASectionWhoseCellCannotBeCheckedKeepsTheDefaultRecordAndTheFile) {
    LoadsManager loads;
    // A value unlike the default, so that reading 0.0 after the failed load proves the stored
    // record was dropped as a whole.
    loads.at(0)->setFieldText(L"GripLoad", L"12.5");
    ASSERT_TRUE(Save(loads));
    std::wstring text = settingsFileText();
    const std::size_t start = text.find(L"<CurLoadCell>");
    // The 16 is the length of the closing tag with its line end: 14 characters and 2 for CR and
    // LF. It must change if the tag text does.
    text.erase(start, text.find(L"</CurLoadCell>\r\n", start) + 16 - start);
    writeSettingsFileText(text);
    // Taken after the element was cut out. The same bytes afterwards show that a failed load does
    // not write defaults over the user's file.
    const std::string bytes = settingsFileBytes();

    EXPECT_FALSE(Load(loads));
    ASSERT_EQ(loads.size(), 1);
    EXPECT_EQ(loads.at(0)->fieldText(L"GripLoad"), L"0.0");
    EXPECT_EQ(loads.currentLoadCell().toWideString(), L"DefaultCell");
    EXPECT_EQ(settingsFileBytes(), bytes);
}

TEST_F(LoadsSettingsTest, ThePinchLoadGoesOutAsACompressionAndTheGripLoadAsStored) {
    struct Case {
        const wchar_t* pinch;
        const wchar_t* grip;
        double pinchSent;
        double gripSent;
    };
    // The pinch load is sent as minus its magnitude, so 25 and -25 both give -25, and 0,5 gives
    // -0.5. The grip load keeps its sign. Empty or unreadable grip text counts as 0.
    const Case cases[] = {
        {L"25", L"40", -25.0, 40.0},
        {L"-25", L"-40", -25.0, -40.0},
        {L"0,5", L"", -0.5, 0.0},
        {L"0.0", L"abc", 0.0, 0.0},
    };
    LoadsManager loads;
    for (const Case& c : cases) {
        loads.at(0)->setFieldText(L"PinchLoad", c.pinch);
        loads.at(0)->setFieldText(L"GripLoad", c.grip);
        EXPECT_EQ(loads.pinchLoadNegative(), c.pinchSent) << c.pinch;
        EXPECT_EQ(loads.gripLoad(), c.gripSent) << c.grip;
    }
    // Unreadable text gives 0, but a missing record is an error and throws.
    loads.clear();
    EXPECT_THROW(loads.pinchLoadNegative(), BaseException);
}
