#include "AccessRights.h"
#include "IniSettings.h"
#include "PasswordHash.h"
#include "SampleCatalogue.h"
#include "SecurityTestSupport.h"
#include "SettingsFileFixture.h"
#include "ZendalSecurityManager.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSettingsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using UserPtr = ZendalSecurityManager::UserPtr;

class SecurityFile : public SettingsFileTest {
protected:
    // The main log holds back a line repeated within a second; what this test wrote must not hide the
    // same line from the next test.
    void TearDown() override {
        FlushMainLog();
        SettingsFileTest::TearDown();
    }

    // The same accounts in the opposite list order.
    static void reverseOrder(ZendalSecurityManager& manager) {
        std::vector<UserPtr> users;
        for (int i = 0; i < manager.count(); ++i)
            users.push_back(manager.at(i));
        manager.clear();
        for (auto it = users.rbegin(); it != users.rend(); ++it)
            manager.add((*it)->recordKey(), *it);
    }

    FixedClockAndCheapHashes m_fixed;
};

TEST_F(SecurityFile, AccountsPasswordsAndRightsSurviveARestartByteForByte) {
    {
        ZendalSecurityManager manager;
        ASSERT_TRUE(manager.findUser(L"User1")->setPasswordFromTyped(L"first-pw"));
        ASSERT_TRUE(manager.findUser(L"ExtraUser7")->setPasswordFromTyped(L"second-pw"));
        manager.findUser(L"User2")->setFieldText(L"LoadsSettings", L"AccessNone");
        manager.findUser(L"User2")->setFieldText(L"ForceNewPassword", L"30");
        ASSERT_TRUE(Save(manager));
    }
    const std::string first = settingsFileBytes();
    ASSERT_FALSE(first.empty());

    ZendalSecurityManager manager;
    ASSERT_TRUE(Load(manager));
    ASSERT_EQ(manager.count(), 35);
    EXPECT_TRUE(manager.findUser(L"User1")->checkPassword(L"first-pw"));
    EXPECT_TRUE(manager.findUser(L"ExtraUser7")->checkPassword(L"second-pw"));
    EXPECT_TRUE(manager.findUser(L"User3")->checkPassword(L""));
    EXPECT_EQ(manager.findUser(L"User2")->fieldText(L"LoadsSettings"), L"AccessNone");
    EXPECT_EQ(manager.findUser(L"User2")->fieldText(L"ForceNewPassword"), L"30");

    ASSERT_TRUE(Save(manager));
    EXPECT_TRUE(settingsFileBytes() == first);
    EXPECT_NE(settingsFileText().find(L"<UserPassword><controlType>16</controlType>"), std::wstring::npos);
}

TEST_F(SecurityFile, TheSavedFileNeverHoldsATypedPassword) {
    const std::wstring typed = L"Typed-Secret-77";
    ZendalSecurityManager manager;
    for (const wchar_t* key : {L"UserAdministrator", L"User1", L"ExtraUser25"})
        ASSERT_TRUE(manager.findUser(key)->setPasswordFromTyped(typed));
    // A page that wrote the typed text straight into the field still saves no clear password.
    manager.findUser(L"User2")->setFieldText(L"UserPassword", typed);
    manager.setCurrentUser(manager.findUser(L"User1")); // a plain user sees one account; all are saved
    ASSERT_TRUE(Save(manager));

    const std::wstring text = settingsFileText();
    EXPECT_EQ(text.find(typed), std::wstring::npos);
    EXPECT_EQ(text.find(L"Secret"), std::wstring::npos);
    EXPECT_EQ(settingsFileBytes().find("Typed-Secret"), std::string::npos);
    EXPECT_NE(text.find(L"<UserPassword><data>$argon2id$"), std::wstring::npos);
    EXPECT_EQ(mainLogText().find(typed), std::wstring::npos);

    ZendalSecurityManager loaded;
    ASSERT_TRUE(Load(loaded));
    EXPECT_EQ(loaded.count(), 35);
    EXPECT_TRUE(loaded.findUser(L"User2")->checkPassword(typed));
    EXPECT_TRUE(loaded.findUser(L"ExtraUser25")->checkPassword(typed));
}

TEST_F(SecurityFile, AClearPasswordInAnOldFileIsHashedWhenItIsLoaded) {
    {
        ZendalSecurityManager manager;
        manager.findUser(L"User1")->setFieldText(L"UserPassword", L"placeholder");
        ASSERT_TRUE(Save(manager));
    }
    // The file as an older program wrote it: the password in the clear.
    std::wstring text = settingsFileText();
    const std::size_t at = text.find(L"<UserPassword><data>$argon2id$");
    ASSERT_NE(at, std::wstring::npos);
    const std::size_t end = text.find(L"</data>", at);
    text.replace(at, end - at, L"<UserPassword><data>Old-Clear-Pw");
    writeSettingsFileText(text);
    ASSERT_NE(settingsFileText().find(L"Old-Clear-Pw"), std::wstring::npos);

    ZendalSecurityManager manager;
    ASSERT_TRUE(Load(manager));
    const UserPtr user = manager.findUser(L"User1");
    EXPECT_TRUE(PasswordHash::isHash(user->password()));
    EXPECT_TRUE(user->checkPassword(L"Old-Clear-Pw"));
    ASSERT_TRUE(Save(manager));
    EXPECT_EQ(settingsFileText().find(L"Old-Clear-Pw"), std::wstring::npos);
}

// The visible window and the rights go by the account's key: a section stored in another order never
// shows a plain user another account, nor gives it another account's rights.
TEST_F(SecurityFile, ASectionInAnotherOrderStillShowsAPlainUserOnlyItsOwnAccount) {
    {
        ZendalSecurityManager manager;
        manager.findUser(L"User3")->setFieldText(L"SecuritySettings", L"AccessNone");
        reverseOrder(manager);
        ASSERT_TRUE(Save(manager));
    }
    ZendalSecurityManager manager;
    ZendalInstanceSeam<ZendalSecurityManager>::Scoped use(&manager);
    ASSERT_TRUE(Load(manager));
    ASSERT_EQ(manager.count(), 35);
    ASSERT_EQ(manager.at(0)->recordKey(), ZendalDataGuid(L"ExtraUser25"));

    manager.setCurrentUser(manager.findUser(L"User3"));
    ASSERT_EQ(manager.size(), 1);
    EXPECT_EQ(manager.elementAt(0)->recordKey(), ZendalDataGuid(L"User3"));
    EXPECT_FALSE(CurrentUserHasAccess(L"SecuritySettings"));
    EXPECT_TRUE(CurrentUserHasAccess(L"SoundsSettings"));

    // The administrator sees itself and every account ranked after it, and no service account.
    manager.setCurrentUser(manager.findUser(L"UserAdministrator"));
    ASSERT_EQ(manager.size(), 31);
    for (int i = 0; i < manager.size(); ++i) {
        const ZendalDataGuid key = manager.elementAt(i)->recordKey();
        EXPECT_FALSE(manager.elementAt(i)->isSpecialLogin()) << key.toWideString();
    }
    EXPECT_TRUE(CurrentUserHasAccess(L"SecuritySettings"));
}

TEST_F(SecurityFile, PassingOnRightsInAnotherStoredOrderReachesOnlyTheLowerAccounts) {
    {
        ZendalSecurityManager manager;
        reverseOrder(manager);
        ASSERT_TRUE(Save(manager));
    }
    ZendalSecurityManager manager;
    ASSERT_TRUE(Load(manager));
    manager.findUser(L"UserDistributor")->setFieldText(L"MotionSettings", L"AccessNone");
    manager.passOnRights(L"UserDistributor");
    for (const wchar_t* higher : {L"UserFactory", L"UserSubsidary", L"UserOEM"})
        EXPECT_EQ(manager.findUser(higher)->fieldText(L"MotionSettings"), L"AccessReadWrite");
    // A right the source denies is taken from every account ranked after it.
    for (const wchar_t* lower : {L"UserAdministrator", L"User1", L"User5", L"ExtraUser1", L"ExtraUser25"}) {
        EXPECT_FALSE(manager.findUser(lower)->holdsField(L"MotionSettings")) << lower;
        EXPECT_FALSE(UserHasAccess(*manager.findUser(lower).get(), L"MotionSettings")) << lower;
    }
}

TEST_F(SecurityFile, ARaisedNumUsersAddsTheMissingExtraAccountsAtLoad) {
    {
        ZendalSecurityManager manager;
        manager.removeKey(L"User2");      // a built-in account the file lacks stays absent
        manager.removeKey(L"ExtraUser3"); // an extra one is made again
        ASSERT_TRUE(Save(manager));
    }
    WriteIniString(IniFileName, L"Security", L"NumUsers", L"31");
    ZendalSecurityManager manager;
    ASSERT_TRUE(Load(manager));
    EXPECT_EQ(manager.count(), 35);
    EXPECT_EQ(manager.findUser(L"User2").get(), nullptr);
    const UserPtr made = manager.at(34);
    EXPECT_EQ(made->recordKey(), ZendalDataGuid(L"ExtraUser26"));
    EXPECT_EQ(made->fieldText(L"UserDisplayName"), L"User 31");
    for (const ZendalDataGuid& right : AccessRightFeatureKeys())
        EXPECT_EQ(made->fieldText(right), L"AccessReadWrite");
    EXPECT_EQ(manager.at(33)->recordKey(), ZendalDataGuid(L"ExtraUser3"));

    WriteIniString(IniFileName, L"Security", L"NumUsers", L"8");
    ZendalSecurityManager lowered;
    ASSERT_TRUE(Load(lowered));
    EXPECT_EQ(lowered.count(), 34); // saved accounts are never removed
}

TEST_F(SecurityFile, ALoadedAccountSavedBeforeTheNewerRightsGainsOnlyThose) {
    {
        ZendalSecurityManager manager;
        for (const wchar_t* right : {L"TestAuthoring", L"Cfr11Settings", L"InputLineSettings"})
            manager.findUser(L"User1")->removeKey(right);
        ASSERT_TRUE(Save(manager));
    }
    ZendalSecurityManager manager;
    ZendalInstanceSeam<ZendalSecurityManager>::Scoped use(&manager);
    ASSERT_TRUE(Load(manager));
    const UserPtr user = manager.findUser(L"User1");
    EXPECT_EQ(user->fieldText(L"TestAuthoring"), L"AccessReadWrite");
    EXPECT_EQ(user->fieldText(L"Cfr11Settings"), L"AccessReadWrite");
    EXPECT_FALSE(user->holdsField(L"InputLineSettings"));
    manager.setCurrentUser(user);
    EXPECT_FALSE(CurrentUserHasAccess(L"InputLineSettings"));
    EXPECT_TRUE(CurrentUserHasAccess(L"TestAuthoring"));
}

// Without a settings file the catalogue keeps its fixed accounts and the automatic login, and the file
// is written at exit.
TEST_F(SecurityFile, AFreshInstallationGetsTheDefaultsAndWritesTheFileAtExit) {
    ZendalSecurityManager manager;
    ZendalSettingsManager settings;
    settings.append(&manager);
    EXPECT_FALSE(settings.load(kSettingsName));
    EXPECT_FALSE(settings.existingFileFailedToLoad());
    EXPECT_EQ(manager.count(), 35);
    ASSERT_TRUE(manager.autoLogin());
    EXPECT_EQ(manager.currentUser()->recordKey(), ZendalDataGuid(L"UserDistributor"));
    EXPECT_TRUE(settings.save(kSettingsName));
    EXPECT_NE(settingsFileText().find(L"<securityManager>"), std::wstring::npos);
}

TEST_F(SecurityFile, AFileWithoutTheUsersSectionKeepsTheFixedAccounts) {
    OtherManager other;
    ASSERT_TRUE(Save(other));
    ZendalSecurityManager manager;
    OtherManager otherAgain;
    EXPECT_TRUE(Load(manager, otherAgain));
    EXPECT_EQ(manager.count(), 35);
    EXPECT_TRUE(manager.autoLogin());
}

// A users section that cannot be read is reported and the file kept as it is at exit: replacing it by
// the defaults would lose every stored account and password.
TEST_F(SecurityFile, AUsersSectionThatFailsToLoadKeepsTheFileAtExit) {
    {
        ZendalSecurityManager manager;
        ASSERT_TRUE(manager.findUser(L"User1")->setPasswordFromTyped(L"kept-pw"));
        ASSERT_TRUE(Save(manager));
    }
    const std::wstring good = settingsFileText();
    // A record without its identity throws while it is read.
    std::wstring noIdentity = good;
    const std::size_t identity = noIdentity.find(L"<cId><data>UserSubsidary</data>");
    ASSERT_NE(identity, std::wstring::npos);
    noIdentity.erase(identity, noIdentity.find(L"</cId>\r\n", identity) + 8 - identity);
    // A child that is no record ends the section early.
    std::wstring strayChild = good;
    const std::size_t sectionEnd = strayChild.find(L"</securityManager>");
    ASSERT_NE(sectionEnd, std::wstring::npos);
    strayChild.insert(sectionEnd, L"<stray>\r\n</stray>\r\n");

    const struct {
        const wchar_t* what;
        std::wstring broken;
    } cases[] = {{L"record without identity", noIdentity}, {L"stray child", strayChild}};
    for (const auto& c : cases) {
        const std::wstring& broken = c.broken;
        FlushMainLog();
        writeDataFile("mainlog.txt", "");
        writeSettingsFileText(broken);
        const std::string before = settingsFileBytes();

        ZendalSecurityManager manager;
        ZendalSettingsManager settings;
        settings.append(&manager);
        EXPECT_FALSE(settings.load(kSettingsName)) << std::wstring(c.what);
        EXPECT_TRUE(settings.existingFileFailedToLoad()) << std::wstring(c.what);
        // The catalogue keeps the accounts it was made with, the built-in ones included.
        EXPECT_EQ(manager.count(), 35) << std::wstring(c.what);
        for (const wchar_t* key : {L"UserFactory", L"UserSubsidary", L"UserOEM", L"UserDistributor",
                                   L"UserAdministrator", L"User1"})
            EXPECT_TRUE(manager.findUser(key).get()) << std::wstring(key);
        EXPECT_FALSE(settings.save(kSettingsName)) << std::wstring(c.what);
        EXPECT_TRUE(settingsFileBytes() == before) << std::wstring(c.what);
        EXPECT_NE(mainLogText().find(L"Settings file not loaded, a section could not be loaded"),
                  std::wstring::npos);
        EXPECT_NE(mainLogText().find(L"Settings file kept as it was"), std::wstring::npos);
    }
}

} // namespace
