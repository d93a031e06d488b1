/*
 * Covers three kinds of records that start from defaults: the scratch extensometer list, the
 * calibration grid record and the three squareness records. The extensometer cases install a main
 * object that issues countable GUIDs, because each new scratch record takes its key from there.
 * The calibration cases edit one manager and then construct another, which must show the defaults
 * again.
 */
#include "../app/RecordFieldTable.h"
#include "DeflectionTestSupport.h"

#include "BaseException.h"
#include "NLECCalManager.h"
#include "NewExtensometerManager.h"
#include "OSMainAccess.h"
#include "SquarenessManager.h"
#include "YesNoListId.h"
#include "ZendalListView.h"

#include <gtest/gtest.h>

#include <set>
#include <type_traits>
#include <string>
#include <vector>

namespace {

// The key is a parameter because it is a new GUID for each record; the other seven fields are the
// same every time.
std::vector<FieldRow> ExtensometerRows(const std::wstring& key) {
    return {{L"cId", key, 0, L"", 0, 0},
            {L"ExtensometerName", L"Ext 1", 1, L"", 10, 0},
            {L"ExtensometerDuzeLength", L"0.0", 1, L"", 10, 2},
            {L"ExtensometerTensionVolts", L"0.0", 1, L"", 10, 13},
            {L"ExtensometerTensionDistance", L"0.0", 1, L"", 10, 2},
            {L"ExtensometerCompressionVolts", L"0.0", 1, L"", 10, 13},
            {L"ExtensometerCompressionDistance", L"0.0", 1, L"", 10, 2},
            {L"Enabled", L"No", 0, kYesNo, 0, 0}};
}

// GUIDs from a counter in the operating-system main object.
class ScratchExtensometers : public ::testing::Test {
protected:
    SmartCountedPtr<CountingGuidOSMain> m_osMain{new CountingGuidOSMain};
    // Declared after the main object it refers to, since members are initialised in this order.
    OSMainAccess::Scoped m_useMain{m_osMain};
};

TEST_F(ScratchExtensometers, EveryStartAndEveryResetLeaveOneExt1UnderAFreshGuid) {
    // Collects the keys over all starts and resets in this case, so a GUID repeated by a later
    // manager is caught as well.
    std::set<std::wstring> keys;
    // ASSERT_EQ returns from the enclosing function, which must therefore return void. In this
    // lambda a wrong size ends just the check, before at(0) is reached.
    const auto expectOneExt1 = [&](NewExtensometerManager& scratch) {
        ASSERT_EQ(scratch.size(), 1);
        const std::wstring key = scratch.at(0)->fieldText(L"cId");
        // Rebuilds the expected GUID from the counter's current value. It matches only if the
        // record's key was the last GUID issued.
        EXPECT_EQ(key, ZendalDataGuid(m_osMain->m_guids, 0xDEF1, 0x0001, {0, 0, 0, 0, 0, 0, 0, 0x16}).text());
        EXPECT_EQ(FieldRows(*scratch.at(0)), ExtensometerRows(key));
        EXPECT_EQ(scratch.record(key).get(), scratch.at(0).get());
        EXPECT_TRUE(keys.insert(key).second) << "GUID used twice";
    };

    NewExtensometerManager firstRun;
    EXPECT_EQ(firstRun.elementName(), L"newExtensometerManager");
    EXPECT_EQ(firstRun.at(0)->elementName(), L"extensometer");
    expectOneExt1(firstRun);
    // An edit that the reset must undo; without it a reset that did nothing to the fields would
    // still match the expected rows.
    firstRun.at(0)->setFieldText(L"ExtensometerName", L"edited");
    for (int reset = 0; reset < 2; ++reset) {
        firstRun.reset();
        expectOneExt1(firstRun);
    }
    NewExtensometerManager nextRun;
    expectOneExt1(nextRun);
    // One first start, two resets and one second start make four different keys.
    EXPECT_EQ(keys.size(), 4u);
}

TEST_F(ScratchExtensometers, WithoutAMainObjectNoRecordIsMadeAndTheListStays) {
    NewExtensometerManager scratch;
    const std::wstring key = scratch.at(0)->fieldText(L"cId");
    // Puts an empty pointer in place of the fixture's main object until the end of this case. The
    // manager above had to be made first, as it needed a GUID.
    const OSMainAccess::Scoped noMain{SmartCountedPtr<NimbralOSMain>()};
    // The reset has to fail before it gives up the old record: the checks below still find one
    // record under the same key.
    EXPECT_THROW(scratch.reset(), BaseException);
    ASSERT_EQ(scratch.size(), 1);
    EXPECT_EQ(scratch.at(0)->fieldText(L"cId"), key);
    EXPECT_THROW(NewExtensometerManager(), BaseException);
}

// The settings pages show each of them through its list-view part, as the other stand catalogues.
TEST_F(ScratchExtensometers, TheScratchListAndTheCalibrationRecordsAreListViews) {
    static_assert(std::is_base_of_v<ZendalListView, NewExtensometerManager>);
    static_assert(std::is_base_of_v<ZendalListView, NLECCalManager>);
    static_assert(std::is_base_of_v<ZendalListView, SquarenessManager>);
    NewExtensometerManager scratch;
    NLECCalManager grid;
    SquarenessManager squareness;
    // The three managers have different types, so the casts give the list one common element type.
    for (ZendalListView* view : {static_cast<ZendalListView*>(&scratch), static_cast<ZendalListView*>(&grid),
                                 static_cast<ZendalListView*>(&squareness)}) {
        // The list holds one record, yet the view part reports no rows: the two counts are
        // separate, and a caller must not use one for the other.
        EXPECT_EQ(view->rowCount(), 0) << "the base view carries no rows of its own";
        EXPECT_EQ(view->columnCount(), 0);
    }
    EXPECT_EQ(scratch.size(), 1) << "the list itself is untouched";
}

TEST(CalibrationRecords, TheGridRecordStartsFromItsDefaultsEveryRun) {
    const std::vector<FieldRow> defaults = {
        {L"cId", L"NLECCalSettings", 0, L"", 0, 0},     {L"NLECCalXSpacing", L"10.0", 7, L"", 10, 2},
        {L"NLECCalYSpacing", L"10.0", 7, L"", 10, 2},   {L"NLECCalXDotCount", L"2", 7, L"", 6, 8},
        {L"NLECCalYDotCount", L"2", 7, L"", 6, 8},      {L"NLECCircleDiameter", L"0.25", 0, L"", 10, 2},
        {L"NLECCalSerialNumber", L"", 1, L"", 15, 0},   {L"NLECCalDate", L"", 7, L"", 15, 0},
        {L"DisplayStatusIcon", L"No", 5, kYesNo, 0, 0},
    };
    NLECCalManager run;
    EXPECT_EQ(run.elementName(), L"nlecCalManager");
    ASSERT_EQ(run.size(), 1);
    EXPECT_EQ(run.record(L"NLECCalSettings").get(), run.at(0).get());
    EXPECT_EQ(run.at(0)->elementName(), L"nlecCalSettings");
    EXPECT_EQ(FieldRows(*run.at(0)), defaults);

    // Edits one manager without saving it. The second manager must not see 5.0 or 11, which shows
    // that the defaults are not shared between instances.
    run.at(0)->setFieldText(L"NLECCalXSpacing", L"5.0");
    run.at(0)->setFieldText(L"NLECCalYDotCount", L"11");
    NLECCalManager restarted;
    EXPECT_EQ(FieldRows(*restarted.at(0)), defaults);
}

TEST(CalibrationRecords, SquarenessHasXYYZAndZXAtARightAngleEveryRun) {
    // Builds the expected rows for one pair of axes: XY gives the key SquarenessXY and the name
    // XY. The angle is in radians, a right angle being pi / 2, or about 1.5708.
    const auto defaults = [](const std::wstring& pair) {
        return std::vector<FieldRow>{{L"cId", L"Squareness" + pair, 0, L"", 0, 0},
                                     {L"SquarenessName", pair, 0, L"", 0, 0},
                                     {L"SquarenessTangentLength", L"100.0", 1, L"", 10, 2},
                                     {L"SquarenessRadialLength", L"100.0", 1, L"", 10, 2},
                                     {L"SquarenessAngle", L"1.5707963267948966", 7, L"", 10, 7}};
    };
    SquarenessManager run;
    EXPECT_EQ(run.elementName(), L"squarenessManager");
    ASSERT_EQ(run.size(), 3);
    const wchar_t* const pairs[] = {L"XY", L"YZ", L"ZX"};
    for (std::int32_t index = 0; index < 3; ++index) {
        EXPECT_EQ(run.at(index)->elementName(), L"partViewSettings");
        EXPECT_EQ(FieldRows(*run.at(index)), defaults(pairs[index]));
    }
    // Looks up the middle of the three by key, so a lookup that simply returned the first record
    // would fail here.
    const SquarenessManager::RecordPtr yz = run.record(L"SquarenessYZ");
    ASSERT_TRUE(yz);
    EXPECT_EQ(yz->fieldText(L"cId"), L"SquarenessYZ");
    EXPECT_EQ(yz->fieldText(L"SquarenessName"), L"YZ");

    run.at(0)->setFieldText(L"SquarenessAngle", L"1.57");
    SquarenessManager restarted;
    EXPECT_EQ(FieldRows(*restarted.at(0)), defaults(L"XY"));
}

} // namespace
