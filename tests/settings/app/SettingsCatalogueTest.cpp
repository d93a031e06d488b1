#include "SampleCatalogue.h"

#include "BaseException.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

namespace {

TEST(SettingsCatalogue, IsMadeOnFirstUseWithItsFixedRecordsAndKeptForTheRun) {
    SampleManager& first = SampleManager::instance();
    EXPECT_EQ(&SampleManager::instance(), &first);
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first.at(0)->fieldText(L"cId"), L"First");
    EXPECT_EQ(first.at(1)->fieldText(L"cId"), L"Second");
    EXPECT_EQ(first.record(L"Second").get(), first.at(1).get());
    EXPECT_EQ(first.moduleVersion(), 3);
    EXPECT_EQ(first.recordKey(), ZendalDataGuid());
}

TEST(SettingsCatalogue, ATestDoubleStandsInForTheInstanceWhileItIsInstalled) {
    SampleManager& real = SampleManager::instance();
    SampleManager fake;
    {
        ZendalInstanceSeam<SampleManager>::Scoped use(&fake);
        EXPECT_EQ(&SampleManager::instance(), &fake);
    }
    EXPECT_EQ(&SampleManager::instance(), &real);
}

TEST(SettingsCatalogue, RecordsKeepTheirFieldsInOrderWithTheAttributesOfTheirConstructorForm) {
    SampleSettings record(L"R");
    ASSERT_EQ(record.size(), 6);
    EXPECT_EQ(record.at(0)->key(), ZendalDataGuid(L"cId"));
    EXPECT_EQ(record.at(5)->key(), ZendalDataGuid(L"Load"));
    EXPECT_EQ(record.recordKey(), ZendalDataGuid(L"R"));

    const SettingsFieldPtr plain = record.atKey(L"cName");
    EXPECT_EQ(plain->controlType(), 0);
    EXPECT_EQ(plain->maxLen(), 0);
    EXPECT_EQ(plain->textType(), 0);
    const SettingsFieldPtr choice = record.atKey(L"Choice");
    EXPECT_EQ(choice->listId(), ZendalDataGuid(L"FF26557B-8383-4E66-B422-656FFDD7EAEB"));
    EXPECT_EQ(choice->maxLen(), 0);
    const SettingsFieldPtr load = record.atKey(L"Load");
    EXPECT_EQ(load->maxLen(), 12);
    EXPECT_EQ(load->textType(), 13);
    EXPECT_EQ(load->coefficientLoadType(), 4);
    EXPECT_TRUE(load->listId().isEmpty());
    EXPECT_DOUBLE_EQ(load->toDouble(), 12.5);
}

TEST(SettingsCatalogue, FieldTextsCompareExactly) {
    SampleSettings record(L"R");
    EXPECT_TRUE(record.fieldEquals(L"Choice", L"Yes"));
    EXPECT_FALSE(record.fieldEquals(L"Choice", L"yes"));
    EXPECT_FALSE(record.fieldEquals(L"Choice", L"Yes "));
    record.setFieldText(L"Choice", L"No");
    EXPECT_EQ(record.fieldText(L"Choice"), L"No");
}

// A lookup of a missing key answers an empty pointer and leaves an empty entry in the keyed list (so
// `containsKey` answers true afterwards); the order, the size and the saved form do not change.
TEST(SettingsCatalogue, ALookupOfAMissingKeyLeavesAnEmptyEntryButNoRecord) {
    SampleManager manager;
    EXPECT_FALSE(manager.containsKey(L"Missing"));
    EXPECT_EQ(manager.record(L"Missing").get(), nullptr);
    EXPECT_TRUE(manager.containsKey(L"Missing"));
    EXPECT_EQ(manager.size(), 2);
    EXPECT_EQ(manager.indexOfKey(L"Missing"), -1);

    SampleSettings record(L"R");
    EXPECT_FALSE(record.holdsField(L"Nope"));
    EXPECT_FALSE(record.containsKey(L"Nope")); // holdsField asks without leaving an entry
    EXPECT_THROW(record.fieldText(L"Nope"), BaseException);
    EXPECT_TRUE(record.containsKey(L"Nope"));
    EXPECT_FALSE(record.holdsField(L"Nope"));
    EXPECT_EQ(record.size(), 6);
}

TEST(SettingsCatalogue, ARecordWithoutItsIdentityHasNoKey) {
    SampleSettings record;
    EXPECT_EQ(record.size(), 0);
    EXPECT_THROW(record.recordKey(), BaseException);
    SampleManager manager;
    EXPECT_THROW(manager.addRecord(new SampleSettings), BaseException);
    EXPECT_EQ(manager.size(), 2);
}

// Adding under a key that is there already keeps both records in the order; the keyed list holds the
// later one, and the first of the order is the one `indexOfKey` finds.
TEST(SettingsCatalogue, ADuplicateKeyKeepsBothInOrderAndTheLaterByKey) {
    SampleManager manager;
    const SampleManager::RecordPtr again = manager.addRecord(new SampleSettings(L"First"));
    ASSERT_EQ(manager.size(), 3);
    EXPECT_EQ(manager.record(L"First").get(), again.get());
    EXPECT_NE(manager.at(0).get(), again.get());
    EXPECT_EQ(manager.indexOfKey(L"First"), 0);
}

} // namespace
