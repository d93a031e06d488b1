/*
 * Checks that the contact list shows a logged-in user only a part of its records while still
 * holding and saving all of them. size() and elementAt() speak of that visible part, whereas
 * count(), at() and record() reach the full list. The fixture installs a security manager through
 * its seam, and logIn() changes the current user there; the same ContactInfoManager then answers
 * differently without being rebuilt.
 */
#include "SecurityTestSupport.h"
#include "SettingsFileFixture.h"

#include "BaseException.h"
#include "ContactInfoManager.h"
#include "ZendalInstanceSeam.h"
#include "ZendalSecurityManager.h"
#include "ZendiTextConversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ContactInfo : public SettingsFileTest {
protected:
    // The records the contact page lists, through its window.
    std::vector<std::wstring> pageKeys() {
        // Uses size() with elementAt() on purpose; at() would bypass the restriction by user.
        std::vector<std::wstring> keys;
        for (int i = 0; i < m_contacts.size(); ++i)
            keys.push_back(m_contacts.elementAt(i)->recordKey().toWideString());
        return keys;
    }
    void logIn(const wchar_t* key) {
        // A null key means that nobody is logged in, which is expressed by an empty user pointer.
        if (!key) {
            m_users.setCurrentUser({});
            return;
        }
        const ZendalSecurityManager::UserPtr user = m_users.findUser(key);
        // Without this check an unknown key would set an empty user, and the list would look as it
        // does with nobody logged in.
        ASSERT_NE(user.get(), nullptr) << Vantrel::Text::ToUtf8(key);
        m_users.setCurrentUser(user);
    }

    // The order of these members matters: the clock and hash setup precedes the security manager,
    // and the seam follows the manager whose address it takes.
    FixedClockAndCheapHashes m_fixed;
    ZendalSecurityManager m_users;
    ZendalInstanceSeam<ZendalSecurityManager>::Scoped m_useUsers{&m_users};
    ContactInfoManager m_contacts;
};

struct Window {
    const wchar_t* user;
    std::vector<std::wstring> shown;
};

TEST_F(ContactInfo, EachLevelSeesItsOwnRecordAndTheLevelsAfterItAndNothingPastTheEnd) {
    const std::vector<std::wstring> all = {L"UserFactory", L"UserSubsidary", L"UserOEM", L"UserDistributor",
                                           L"UserAdministrator"};
    const Window windows[] = {
        {nullptr, all},
        {L"UserFactory", all},
        {L"UserSubsidary", {L"UserSubsidary", L"UserOEM", L"UserDistributor", L"UserAdministrator"}},
        {L"UserOEM", {L"UserOEM", L"UserDistributor", L"UserAdministrator"}},
        {L"UserDistributor", {L"UserDistributor", L"UserAdministrator"}},
        {L"UserAdministrator", {L"UserAdministrator"}},
        // An account without a contact level has no record of its own here.
        {L"User1", {}},
        {L"ExtraUser3", {}},
    };
    for (const Window& window : windows) {
        SCOPED_TRACE(window.user ? Vantrel::Text::ToUtf8(window.user) : "nobody");
        logIn(window.user);
        EXPECT_EQ(pageKeys(), window.shown);
        EXPECT_EQ(m_contacts.size(), static_cast<int>(window.shown.size()));
        // The limit is the end of the visible part, not of the list. For "UserOEM" size() is 3, so
        // index 3 must throw although five records exist.
        EXPECT_THROW(m_contacts.elementAt(m_contacts.size()), BaseException);
        EXPECT_THROW(m_contacts.elementAt(-1), BaseException);
        EXPECT_EQ(m_contacts.count(), 5);
    }
}

// The window goes by the records' keys: a stored section in another order, with a record of its own
// key or of a key without a rank, neither shifts nor overruns it.
TEST_F(ContactInfo, AStoredSectionInAnotherOrderKeepsEachLevelsWindowByKey) {
    ContactInfoManager stored;
    // Removes the five default records so that only the ones added below, in their unusual order,
    // reach the file.
    stored.clear();
    for (const wchar_t* key : {L"UserAdministrator", L"UserOEM", L"User1", L"UserFactory", L"Service"})
        stored.addRecord(new ContactInfoSettings(key));
    ASSERT_TRUE(Save(stored));
    ASSERT_TRUE(Load(m_contacts));
    ASSERT_EQ(m_contacts.count(), 5);

    // "UserFactory" ranks above this user and drops out even though it stands behind "UserOEM" in
    // the file. "User1" and "Service" have no rank and stay visible.
    logIn(L"UserOEM");
    EXPECT_EQ(pageKeys(),
              (std::vector<std::wstring>{L"UserAdministrator", L"UserOEM", L"User1", L"Service"}));
    logIn(L"UserDistributor");
    EXPECT_EQ(pageKeys(), (std::vector<std::wstring>{L"UserAdministrator", L"User1", L"Service"}));
    // An account without a rank sees just the record stored under its own key.
    logIn(L"User1");
    EXPECT_EQ(pageKeys(), (std::vector<std::wstring>{L"User1"}));
}

TEST_F(ContactInfo, EveryRecordIsSavedWhoeverIsLoggedIn) {
    // The angle brackets and the ampersand have to come back from the file unchanged.
    m_contacts.at(0)->setFieldText(L"ContactName", L"Factory <service> & sales");
    m_contacts.at(2)->setFieldText(L"ContactPhone", L"+49 30 1234");
    // This user sees one record, and neither of the two edited above, so a save limited to the
    // visible part would lose both texts.
    logIn(L"UserAdministrator");
    ASSERT_EQ(m_contacts.size(), 1);
    ASSERT_TRUE(Save(m_contacts));
    EXPECT_EQ(m_contacts.size(), 1);

    logIn(nullptr);
    ContactInfoManager loaded;
    // Emptied before loading, so the five records counted below come from the file and not from
    // the constructor.
    loaded.clear();
    ASSERT_TRUE(Load(loaded));
    ASSERT_EQ(loaded.count(), 5);
    EXPECT_EQ(loaded.at(0)->fieldText(L"ContactName"), L"Factory <service> & sales");
    EXPECT_EQ(loaded.record(L"UserOEM")->fieldText(L"ContactPhone"), L"+49 30 1234");
    EXPECT_EQ(loaded.at(4)->recordKey(), ZendalDataGuid(L"UserAdministrator"));
}

} // namespace
