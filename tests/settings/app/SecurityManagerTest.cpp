/*
 * Builds ZendalSecurityManager objects over a temporary data folder and checks which accounts they
 * hold, who is logged in, what that user sees and which rights apply. INI settings are written
 * first, because a manager takes its number of accounts and its service passwords from there when
 * it is made. The tests then change account fields in place through findUser() and log someone in
 * with autoLogin() or setCurrentUser(). The current user decides both the visible window and the
 * answer of CurrentUserHasAccess(). List positions matter: fixed accounts stand at 0 to 9 and the
 * extra ones follow.
 */
#include "AccessRights.h"
#include "IniSettings.h"
#include "MainLog.h"
#include "PasswordHash.h"
#include "SecurityTestSupport.h"
#include "TempDataFolder.h"
#include "ZendalSecurityManager.h"
#include "ZendiTextConversion.h"

#include "BaseException.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class SecurityManager : public TempDataFolder {
protected:
    // The base set-up runs first because the path is built from dataDir(); the INI file that the
    // tests read back lies in this Settings folder.
    void SetUp() override {
        TempDataFolder::SetUp();
        std::filesystem::create_directories(dataDir() + "/Settings");
    }
    // Call this before making the manager that should see the value; the tests build a new manager
    // after each change.
    static void setIni(const std::wstring& key, const std::wstring& value) {
        WriteIniString(IniFileName, L"Security", key, value);
    }

    FixedClockAndCheapHashes m_fixed;
};

// The expected field texts of one built-in account. A row's place in the table is also the
// account's list index.
struct FixedAccount {
    const wchar_t* key;
    const wchar_t* enabled;
    const wchar_t* special;
    const wchar_t* autoLogin;
};

TEST_F(SecurityManager, HoldsTheFixedAccountsThenNumUsersMinusFiveExtraOnes) {
    ZendalSecurityManager manager;
    // Without NumUsers in the INI the total is that of 30 users: 10 fixed accounts plus 30 - 5 =
    // 25 extra ones.
    ASSERT_EQ(manager.count(), 35);
    const FixedAccount fixed[] = {
        {L"UserFactory", L"No", L"1", L"No"},
        {L"UserSubsidary", L"No", L"1", L"No"},
        {L"UserOEM", L"No", L"1", L"No"},
        {L"UserDistributor", L"Yes", L"1", L"Yes"},
        {L"UserAdministrator", L"Yes", L"0", L"No"},
        {L"User1", L"Yes", L"0", L"No"},
        {L"User2", L"No", L"0", L"No"},
        {L"User3", L"No", L"0", L"No"},
        {L"User4", L"No", L"0", L"No"},
        {L"User5", L"No", L"0", L"No"},
    };
    for (int i = 0; i < 10; ++i) {
        const ZendalSecurityManager::UserPtr user = manager.at(i);
        EXPECT_EQ(user->recordKey(), ZendalDataGuid(fixed[i].key));
        EXPECT_EQ(user->fieldText(L"AccountEnabled"), fixed[i].enabled) << i;
        EXPECT_EQ(user->fieldText(L"UserSpecialLogin"), fixed[i].special) << i;
        EXPECT_EQ(user->fieldText(L"AutoLogin"), fixed[i].autoLogin) << i;
        EXPECT_EQ(user->password(), L"") << i; // no password is part of the program
    }
    // Extra accounts are numbered from 1 but displayed five higher, after User1 to User5: index 10
    // is ExtraUser1 shown as User 6, and index 34 is ExtraUser25 shown as User 30.
    const ZendalSecurityManager::UserPtr first = manager.at(10);
    EXPECT_EQ(first->recordKey(), ZendalDataGuid(L"ExtraUser1"));
    EXPECT_EQ(first->fieldText(L"UserDisplayName"), L"User 6");
    const ZendalSecurityManager::UserPtr last = manager.at(34);
    EXPECT_EQ(last->recordKey(), ZendalDataGuid(L"ExtraUser25"));
    EXPECT_EQ(last->fieldText(L"UserDisplayName"), L"User 30");
    EXPECT_EQ(last->fieldText(L"UserLoginName"), L"User 30");
    EXPECT_EQ(last->fieldText(L"AccountEnabled"), L"No");
    for (int i = 0; i < manager.count(); ++i) {
        const ZendalSecurityManager::UserPtr user = manager.at(i);
        ASSERT_EQ(user->size(), 9 + 14);
        for (const ZendalDataGuid& right : AccessRightFeatureKeys())
            EXPECT_EQ(user->fieldText(right), L"AccessReadWrite");
    }
    EXPECT_EQ(manager.elementName(), L"securityManager");
    // Making a manager logs nobody in; the current user stays null until autoLogin() or
    // setCurrentUser().
    EXPECT_EQ(manager.currentUser().get(), nullptr);
    EXPECT_FALSE(manager.showServiceUsers());
}

TEST_F(SecurityManager, NumUsersSetsTheNumberOfExtraAccounts) {
    // The total is 10 plus whatever NumUsers exceeds 5, with NumUsers capped at 1000: 31 gives 10
    // + 26 = 36, and 1001 gives 10 + 995 = 1005, the same as 1000. Values of 5 or less, negative
    // ones included, leave the 10 fixed accounts, and text that is no number counts as 30.
    const struct {
        const wchar_t* numUsers;
        int accounts;
    } cases[] = {{L"31", 36},   {L"6", 11},      {L"5", 10},      {L"0", 10},           {L"-7", 10},
                 {L"many", 35}, {L"1000", 1005}, {L"1001", 1005}, {L"2147483647", 1005}};
    for (const auto& c : cases) {
        setIni(L"NumUsers", c.numUsers);
        ZendalSecurityManager manager;
        EXPECT_EQ(manager.count(), c.accounts) << std::wstring(c.numUsers);
    }
}

TEST_F(SecurityManager, TheServicePasswordsComeFromTheInstallationSetting) {
    setIni(L"UserFactoryPassword", L"factory-pw");
    // This value is a hash already and must be taken over unchanged. Hashing it a second time
    // would make the hash text itself the password, and oem-pw would no longer match.
    const std::wstring oemHash = *PasswordHash::hash(L"oem-pw");
    setIni(L"UserOEMPassword", oemHash);
    setIni(L"UserSubsidaryPassword", L"seventeen-chars-x");
    ZendalSecurityManager manager;
    const ZendalSecurityManager::UserPtr factory = manager.findUser(L"UserFactory");
    EXPECT_TRUE(PasswordHash::isHash(factory->password()));
    EXPECT_TRUE(factory->checkPassword(L"factory-pw"));
    EXPECT_EQ(manager.findUser(L"UserOEM")->password(), oemHash);
    EXPECT_TRUE(manager.findUser(L"UserOEM")->checkPassword(L"oem-pw"));
    EXPECT_EQ(manager.findUser(L"UserDistributor")->password(), L"");
    EXPECT_EQ(readDataFile("mainlog.txt").find("seventeen"), std::string::npos);

    // The clear password was replaced in the INI by its hash, which the next start uses as it is.
    const std::wstring stored = ReadIniString(IniFileName, L"Security", L"UserFactoryPassword", L"");
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means
    // that the stored text starts with the hash prefix.
    EXPECT_EQ(stored.rfind(PasswordHash::kPrefix, 0), 0u) << stored;
    EXPECT_EQ(readDataFile("Settings/Vantrel.ini").find("factory-pw"), std::string::npos);
    ZendalSecurityManager next;
    EXPECT_EQ(next.findUser(L"UserFactory")->password(), stored);
    EXPECT_TRUE(next.findUser(L"UserFactory")->checkPassword(L"factory-pw"));
    EXPECT_EQ(ReadIniString(IniFileName, L"Security", L"UserOEMPassword", L""), oemHash);
}

// A password longer than one can type locks its account, at this start and the next, and leaves no clear
// text behind.
TEST_F(SecurityManager, AnOverlongServicePasswordLocksItsAccount) {
    const std::wstring overlong = L"seventeen-chars-x";
    ASSERT_EQ(overlong.size(), 17u);
    setIni(L"UserSubsidaryPassword", overlong);
    // Both managers are made before the checks: the first reads the clear text from the INI, the
    // second reads what the first left there.
    ZendalSecurityManager manager;
    ZendalSecurityManager next;
    for (ZendalSecurityManager* start : {&manager, &next}) {
        const ZendalSecurityManager::UserPtr user = start->findUser(L"UserSubsidary");
        // The account is disabled by default, which would be reason enough to refuse a login.
        // Enabling it leaves the password as the thing under test.
        user->setFieldText(L"AccountEnabled", L"Yes");
        EXPECT_TRUE(user->hasPassword());
        // The 16-character cut shows that the password is not silently shortened to the allowed
        // length, and the empty text shows that the account is not treated as one without a
        // password.
        for (const std::wstring& typed : {overlong, overlong.substr(0, 16), std::wstring()}) {
            EXPECT_FALSE(user->acceptsLogin(typed, 0)) << typed;
            EXPECT_FALSE(user->checkPassword(typed)) << typed;
        }
    }
    EXPECT_EQ(readDataFile("Settings/Vantrel.ini").find("seventeen"), std::string::npos);
    EXPECT_TRUE(PasswordHash::isHash(ReadIniString(IniFileName, L"Security", L"UserSubsidaryPassword", L"")));
    // Flushed first so that a line the log still holds back is in the file before it is read; the
    // bytes are UTF-16 LE and are converted before the search.
    FlushMainLog();
    const std::wstring log = Vantrel::Text::FromUtf16LeBytes(readDataFile("mainlog.txt"));
    EXPECT_EQ(log.find(L"seventeen"), std::wstring::npos);
    EXPECT_NE(log.find(L"UserSubsidary is longer than 16 characters; the account is locked"),
              std::wstring::npos)
        << log;
    // Another account's start is not touched.
    EXPECT_FALSE(manager.findUser(L"UserFactory")->hasPassword());
}

// UserDistributor is the one fixed account that is both enabled and marked for automatic login. It
// stands at index 3, which is therefore where the visible window starts.
TEST_F(SecurityManager, AFreshCatalogueLogsInTheDistributorAutomatically) {
    ZendalSecurityManager manager;
    ASSERT_TRUE(manager.autoLogin());
    EXPECT_EQ(manager.currentUser()->recordKey(), ZendalDataGuid(L"UserDistributor"));
    EXPECT_EQ(manager.firstVisibleIndex(), 3);
    EXPECT_FALSE(manager.onlyOneVisible());
    EXPECT_FALSE(manager.currentUser()->isPasswordExpired());
}

TEST_F(SecurityManager, NoAutomaticLoginLeavesTheCurrentUserAsItWas) {
    ZendalSecurityManager manager;
    // AutoLogin still says Yes here, so disabling the account is enough to stop the automatic
    // login.
    manager.findUser(L"UserDistributor")->setFieldText(L"AccountEnabled", L"No");
    EXPECT_FALSE(manager.autoLogin());
    EXPECT_EQ(manager.currentUser().get(), nullptr);
    manager.setCurrentUser(manager.findUser(L"User1"));
    manager.findUser(L"User2")->setFieldText(L"AutoLogin", L"yes"); // exact text only
    manager.findUser(L"User2")->setFieldText(L"AccountEnabled", L"Yes");
    EXPECT_FALSE(manager.autoLogin());
    EXPECT_EQ(manager.currentUser()->recordKey(), ZendalDataGuid(L"User1"));
    // User2 is enabled but still holds the lower-case yes, so the search passes it over and finds
    // User3, which then replaces User1 as the current user.
    manager.findUser(L"User3")->setFieldText(L"AutoLogin", L"Yes");
    manager.findUser(L"User3")->setFieldText(L"AccountEnabled", L"Yes");
    EXPECT_TRUE(manager.autoLogin());
    EXPECT_EQ(manager.currentUser()->recordKey(), ZendalDataGuid(L"User3"));
}

// What one logged-in account sees: firstVisible is an index into the full list, visible the number
// of accounts shown from there. For the first five accounts visible is 35 - firstVisible, for
// plain users it is 1.
struct WindowCase {
    const wchar_t* key;
    bool onlyOne;
    int firstVisible;
    int visible;
};

TEST_F(SecurityManager, TheLoggedInAccountSetsWhatTheUsersPageShows) {
    ZendalSecurityManager manager;
    const WindowCase cases[] = {
        {L"UserFactory", false, 0, 35},
        {L"UserSubsidary", false, 1, 34},
        {L"UserOEM", false, 2, 33},
        {L"UserDistributor", false, 3, 32},
        {L"UserAdministrator", false, 4, 31},
        {L"User1", true, 5, 1},
        {L"User3", true, 7, 1},
        {L"ExtraUser1", true, 10, 1},
        {L"ExtraUser25", true, 34, 1},
    };
    for (const WindowCase& c : cases) {
        const ZendalSecurityManager::UserPtr user = manager.findUser(c.key);
        manager.setCurrentUser(user);
        EXPECT_EQ(manager.onlyOneVisible(), c.onlyOne) << std::wstring(c.key);
        EXPECT_EQ(manager.firstVisibleIndex(), c.firstVisible) << std::wstring(c.key);
        ASSERT_EQ(manager.size(), c.visible) << std::wstring(c.key);
        EXPECT_EQ(manager.elementAt(0).get(), user.get()) << std::wstring(c.key);
        // A window of several accounts runs to the end of the full list, index 34; a plain user's
        // window ends with the user itself.
        EXPECT_EQ(manager.elementAt(c.visible - 1).get(), c.visible == 1 ? user.get() : manager.at(34).get());
        // elementAt() is bounded by the visible window and not by the stored list: for User1,
        // index 1 throws although count() is still 35.
        EXPECT_THROW(manager.elementAt(c.visible), BaseException);
        EXPECT_EQ(manager.count(), 35);
    }
    // With nobody logged in the window is not narrowed, so the whole list shows.
    manager.setCurrentUser(ZendalSecurityManager::UserPtr());
    EXPECT_FALSE(manager.onlyOneVisible());
    EXPECT_EQ(manager.firstVisibleIndex(), 0);
    EXPECT_EQ(manager.size(), 35);
}

struct AccessCase {
    const wchar_t* account;
    const wchar_t* right;
    const wchar_t* value; // nullptr: the field is removed
    bool granted;
};

TEST_F(SecurityManager, CurrentUserHasAccessFollowsTheAccountsRightFields) {
    ZendalSecurityManager manager;
    // CurrentUserHasAccess() takes no manager, so this one is installed as the shared instance for
    // the length of the test.
    ZendalInstanceSeam<ZendalSecurityManager>::Scoped use(&manager);
    EXPECT_THROW(CurrentUserHasAccess(L"SoundsSettings"), BaseException); // nobody logged in

    // The rows run in order on one manager and their changes stay. The fifth row removes
    // SoundsSettings from User1, so a later row that used this field would start without it.
    const AccessCase cases[] = {
        {L"User1", L"SoundsSettings", L"AccessReadWrite", true},
        {L"User1", L"SoundsSettings", L"AccessNone", false},
        {L"User1", L"SoundsSettings", L"accessnone", true}, // only the exact refusal refuses
        {L"User1", L"SoundsSettings", L"", true},
        {L"User1", L"SoundsSettings", nullptr, false},
        {L"User1", L"NoSuchFeature", L"AccessReadWrite", true},
        {L"UserAdministrator", L"SecuritySettings", L"AccessNone", false},
        {L"UserFactory", L"SecuritySettings", L"AccessNone", true}, // holds every right
        {L"UserFactory", L"PrintoutsSettings", nullptr, true},
        {L"ExtraUser3", L"TestAuthoring", L"AccessNone", false},
    };
    for (const AccessCase& c : cases) {
        ZendalSecurityManager::UserPtr user = manager.findUser(c.account);
        // The text of a field the account already holds is replaced and a missing field is added
        // first, as for NoSuchFeature. A null value takes the field away, which refuses the right
        // to User1 but not to UserFactory.
        if (c.value && user->holdsField(c.right))
            user->setFieldText(c.right, c.value);
        else if (c.value)
            user->addField(c.right, c.value, 0);
        else
            user->removeKey(c.right);
        manager.setCurrentUser(user);
        EXPECT_EQ(CurrentUserHasAccess(c.right), c.granted)
            << std::wstring(c.account) << " " << std::wstring(c.right) << " "
            << (c.value ? std::wstring(c.value) : L"(none)");
        // Asking about the account directly must give the same answer as asking through the
        // current user.
        EXPECT_EQ(UserHasAccess(*user.get(), c.right), c.granted);
    }
}

TEST_F(SecurityManager, TheRightsOfAnAdministrationAccountArePassedOnToTheAccountsAfterIt) {
    ZendalSecurityManager manager;
    const ZendalSecurityManager::UserPtr administrator = manager.findUser(L"UserAdministrator");
    administrator->setFieldText(L"SoundsSettings", L"AccessNone");
    administrator->setFieldText(L"TestAuthoring", L"AccessNone");
    // User2 lacks one right that the administrator denies and one that it grants, so passing on
    // must cope with the first being absent and put the second back.
    manager.findUser(L"User2")->removeKey(L"SoundsSettings");
    manager.findUser(L"User2")->removeKey(L"MotionSettings");
    // This refusal is User3's own; the administrator grants MotionSettings, and the grant must not
    // overwrite it.
    manager.findUser(L"User3")->setFieldText(L"MotionSettings", L"AccessNone");
    manager.passOnRights(L"UserAdministrator");
    for (int i = 0; i < manager.count(); ++i) {
        const ZendalSecurityManager::UserPtr user = manager.at(i);
        // Denied rights leave the accounts after the administrator; granted ones are offered where
        // missing and never forced over an account's own text.
        if (i > 4) {
            // A denied right is passed on by removing the field, not by writing AccessNone into
            // it; a plain account without the field is refused.
            EXPECT_FALSE(user->holdsField(L"SoundsSettings")) << i;
            EXPECT_FALSE(user->holdsField(L"TestAuthoring")) << i;
        } else {
            // Index 4 is the administrator, which keeps its own AccessNone, and the accounts
            // before it are not touched.
            const std::wstring expected = i == 4 ? L"AccessNone" : L"AccessReadWrite";
            EXPECT_EQ(user->fieldText(L"SoundsSettings"), expected) << i;
            EXPECT_EQ(user->fieldText(L"TestAuthoring"), expected) << i;
        }
        // Index 7 is User3 with its own refusal. User2 at index 6 has the field again, although it
        // was removed above.
        EXPECT_EQ(user->fieldText(L"MotionSettings"), i == 7 ? L"AccessNone" : L"AccessReadWrite") << i;
    }
    // The factory account passes nothing on.
    manager.findUser(L"UserFactory")->setFieldText(L"LoadsSettings", L"AccessNone");
    // UserSubsidary comes directly after the factory account, so it would be the first to lose
    // LoadsSettings if the refusal were passed on.
    manager.passOnRights(L"UserFactory");
    EXPECT_EQ(manager.findUser(L"UserSubsidary")->fieldText(L"LoadsSettings"), L"AccessReadWrite");

    // A plain account passes nothing on.
    manager.findUser(L"User1")->setFieldText(L"MotionSettings", L"AccessNone");
    // User2 regained MotionSettings from the administrator's call above, so this check depends on
    // that call having run first.
    manager.passOnRights(L"User1");
    EXPECT_EQ(manager.findUser(L"User2")->fieldText(L"MotionSettings"), L"AccessReadWrite");
}

TEST_F(SecurityManager, AccountsAreFoundByKeyWithoutLeavingEntriesBehind) {
    ZendalSecurityManager manager;
    EXPECT_EQ(manager.findUser(L"Nobody").get(), nullptr);
    // Asked after the failed lookup on purpose: a search that inserted an empty entry for an
    // unknown key would show up here.
    EXPECT_FALSE(manager.containsKey(L"Nobody"));
    // Both ways reach the same object and not a copy, so a field changed through findUser() is
    // also seen through at(). User4 stands at index 8, after the five service and administration
    // accounts and User1 to User3.
    EXPECT_EQ(manager.findUser(L"User4").get(), manager.at(8).get());
}

} // namespace
