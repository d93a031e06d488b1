/*
 * Checks that the uses of one action are counted in a single journal entry, and only while a user
 * is logged in. The tests drive the manager through logIn, countUse and logOut, then read the
 * result both as records and as the cells of a list.
 */
#include "JournalFixture.h"
#include "ZendalAnalyticsManager.h"

#include "BaseException.h"

#include <gtest/gtest.h>

namespace {

class UsageJournal : public JournalUsersTest {
protected:
    ZendalAnalyticsManager m_usage;
};

TEST_F(UsageJournal, NothingIsCountedBeforeTheFirstLogin) {
    m_usage.countUse(L"Done");
    EXPECT_EQ(m_usage.size(), 0);
    // countUse without a user leaves the journal empty and does not throw; constructing an entry
    // directly does.
    EXPECT_THROW(ZendalAnalytics(L"Done"), BaseException) << "an entry needs a user";
}

TEST_F(UsageJournal, UsesByTwoUsersCountInOneEntryKeepingTheFirstUser) {
    logIn(L"UserAdministrator");
    m_usage.countUse(L"Done");
    EXPECT_EQ(m_usage.record(L"Done")->fieldText(L"AnalyticsTimesUsed"), L"1");
    logIn(L"User1");
    m_usage.countUse(L"Done");
    m_usage.countUse(L"Done");

    ASSERT_EQ(m_usage.size(), 1);
    const ZendalAnalyticsManager::RecordPtr entry = m_usage.at(0);
    EXPECT_EQ(entry->elementName(), L"analytics");
    EXPECT_EQ(entry->recordKey(), ZendalDataGuid(L"Done"));
    EXPECT_EQ(entry->fieldText(L"AnalyticsTimesUsed"), L"3");
    // The name has 17 characters and the field's maxLen is 12, so that limit does not cut what the
    // journal stores.
    EXPECT_EQ(entry->fieldText(L"AnalyticsUser"), L"UserAdministrator") << "stored whole";
    EXPECT_EQ(entry->atKey(L"AnalyticsTimesUsed")->maxLen(), 10);
    EXPECT_EQ(entry->atKey(L"AnalyticsUser")->maxLen(), 12);
}

TEST_F(UsageJournal, RowsFollowTheOrderOfFirstUseAndACountThatIsNoNumberStartsAgain) {
    logIn(L"User1");
    // Four uses of three actions give three rows: the second CPCart raises the count in row 0 to 2
    // and adds no row.
    for (const wchar_t* action : {L"CPCart", L"Off", L"CPCart", L"Exit"})
        m_usage.countUse(action);
    ASSERT_EQ(m_usage.size(), 3);
    EXPECT_EQ(m_usage.at(0)->recordKey(), ZendalDataGuid(L"CPCart"));
    EXPECT_EQ(m_usage.at(1)->recordKey(), ZendalDataGuid(L"Off"));
    EXPECT_EQ(m_usage.at(2)->recordKey(), ZendalDataGuid(L"Exit"));
    EXPECT_EQ(m_usage.at(0)->fieldText(L"AnalyticsTimesUsed"), L"2");

    m_usage.at(1)->setFieldText(L"AnalyticsTimesUsed", L"many");
    m_usage.countUse(L"Off");
    EXPECT_EQ(m_usage.at(1)->fieldText(L"AnalyticsTimesUsed"), L"1");

    logOut();
    m_usage.countUse(L"CPCart");
    EXPECT_EQ(m_usage.at(0)->fieldText(L"AnalyticsTimesUsed"), L"2") << "not counted after logout";
}

TEST_F(UsageJournal, TheListShowsCountDisplayNameAndTranslatedAction) {
    addPhrase(L"CPCart", L"Coordinate system");
    addPhrase(L"AnalyticsAction", L"Action");
    logIn(L"User1");
    m_usage.countUse(L"CPCart");
    // Set after the use was counted and still shown below, so the name comes from the user record
    // and not from a copy in the entry.
    m_users->findUser(L"User1")->setFieldText(L"UserDisplayName", L"Robin");

    EXPECT_EQ(m_usage.rowCount(), 1);
    EXPECT_EQ(m_usage.columnCount(), 3);
    EXPECT_EQ(m_usage.columnWidth(0), 100);
    EXPECT_EQ(m_usage.columnWidth(1), 100);
    EXPECT_EQ(m_usage.columnWidth(2), 300);
    EXPECT_EQ(m_usage.columnHeader(2), L"Action");
    // cellText takes the column first: 0 is the count, 1 the user, 2 the action.
    EXPECT_EQ(m_usage.cellText(0, 0, 0), L"1");
    EXPECT_EQ(m_usage.cellText(1, 0, 0), L"Robin");
    EXPECT_EQ(m_usage.cellText(2, 0, 0), L"Coordinate system");
}

} // namespace
