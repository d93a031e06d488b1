/*
 * Checks the one switch for extensometer corrections, which starts at No and counts as on only for
 * the exact text Yes; the test sets the text, asks the manager and finally empties it.
 */
#include "../app/RecordFieldTable.h"

#include "BaseException.h"
#include "ExtensometerCorrectionsManager.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ExtensometerCorrections, OneSwitchOffAtEveryStartAndOnOnlyForYes) {
    ExtensometerCorrectionsManager corrections;
    ASSERT_EQ(corrections.count(), 1);
    EXPECT_EQ(corrections.at(0)->recordKey(), ZendalDataGuid(L"ExtensometerCorrections"));
    EXPECT_EQ(FieldRows(*corrections.at(0)),
              (std::vector<FieldRow>{
                  {L"cId", L"ExtensometerCorrections", 0, L"", 0, 0},
                  {L"EnabledFlagExtensometer", L"No", 5, L"FF26557B-8383-4E66-B422-656FFDD7EAEB", 0, 0}}));
    for (const auto& [text, on] :
         {std::pair{L"No", false}, {L"Yes", true}, {L"yes", false}, {L"Yes ", false}}) {
        corrections.at(0)->setFieldText(L"EnabledFlagExtensometer", text);
        EXPECT_EQ(corrections.isCalibrationEnabled(), on) << text;
    }
    corrections.clear();
    // Without its record the query throws; it does not report the correction as off.
    EXPECT_THROW(corrections.isCalibrationEnabled(), BaseException);
}
