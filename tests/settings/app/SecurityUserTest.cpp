/*
 * Checks the user account record: its fields, password expiry, password hashing and checking, the
 * access rights added to it, and the rank an account key gives. The fixture holds the stored clock
 * at one moment and lowers the hash cost, so "DateEntered" is predictable and expiry is tested by
 * moving the clock or passing a time. The record's fields are its state, so a test acts through
 * one call and then reads the field text or asks another call. The tests without the fixture check
 * nothing that depends on the time.
 */
#include "AccessRights.h"
#include "PasswordHash.h"
#include "SecurityTestSupport.h"
#include "StoredTime.h"
#include "UserAccountKeys.h"
#include "UserRecordDisplayName.h"
#include "ZendalSecurityUser.h"

#include "BaseException.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The clock stands here when a fixture test begins, and the user constructor copies it into
// "DateEntered", so the ages below are offsets from it.
constexpr std::int64_t kEntered = 1717000000;
constexpr std::int64_t kDay = 86400;

class SecurityUser : public ::testing::Test {
protected:
    // Built anew for each test. Its destructor takes the clock out and sets the interactive
    // strength again, so a test may move the clock or change the strength without undoing it.
    FixedClockAndCheapHashes m_fixed{kEntered};
};

TEST_F(SecurityUser, HasItsNineFieldsInOrderWithTheirAttributes) {
    ZendalSecurityUser user(L"User1", L"Anna", L"", L"Yes", L"0", L"No");
    ASSERT_EQ(user.size(), 9);
    const wchar_t* keys[] = {L"cId",
                             L"DateEntered",
                             L"UserLoginName",
                             L"UserDisplayName",
                             L"UserPassword",
                             L"ForceNewPassword",
                             L"AccountEnabled",
                             L"AutoLogin",
                             L"UserSpecialLogin"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(user.at(i)->key(), ZendalDataGuid(keys[i]));
    EXPECT_EQ(user.recordKey(), ZendalDataGuid(L"User1"));
    EXPECT_EQ(user.fieldText(L"DateEntered"), FormatStoredTime(kEntered));
    EXPECT_EQ(user.fieldText(L"UserLoginName"), L"Anna");
    // The constructor takes one name and fills both the login name and the display name with it.
    EXPECT_EQ(user.fieldText(L"UserDisplayName"), L"Anna");
    EXPECT_EQ(user.atKey(L"UserDisplayName")->controlType(), 1);
    EXPECT_EQ(user.atKey(L"UserDisplayName")->maxLen(), 16);
    EXPECT_EQ(user.atKey(L"UserPassword")->controlType(), 16);
    EXPECT_EQ(user.atKey(L"UserPassword")->maxLen(), 16);
    EXPECT_EQ(user.atKey(L"ForceNewPassword")->maxLen(), 4);
    // An empty limit means the password never expires, so a new account starts without one.
    EXPECT_EQ(user.fieldText(L"ForceNewPassword"), L"");
    const SettingsFieldPtr enabled = user.atKey(L"AccountEnabled");
    EXPECT_EQ(enabled->controlType(), 5);
    EXPECT_EQ(enabled->listId(), ZendalDataGuid(L"FF26557B-8383-4E66-B422-656FFDD7EAEB"));
    EXPECT_EQ(enabled->enabled(), ZendalDataGuid(L"AccountEnabled"));
    EXPECT_EQ(user.atKey(L"AutoLogin")->enabled(), ZendalDataGuid(L"AutoLogin"));
    EXPECT_EQ(user.elementName(), L"user");
    EXPECT_FALSE(user.isSpecialLogin());
    // The fifth argument is read as a number and anything but zero counts: "1" and "-3" do, while
    // "no" has no digits and reads as 0.
    EXPECT_TRUE(ZendalSecurityUser(L"UserOEM", L"x", L"", L"No", L"1", L"No").isSpecialLogin());
    EXPECT_TRUE(ZendalSecurityUser(L"UserOEM", L"x", L"", L"No", L"-3", L"No").isSpecialLogin());
    EXPECT_FALSE(ZendalSecurityUser(L"UserOEM", L"x", L"", L"No", L"no", L"No").isSpecialLogin());
}

TEST(UserRecordDisplayNameTest, AnswersTheDisplayNameFieldAndThrowsWithoutIt) {
    ZendalSecurityUser user(L"User1", L"Anna Berg", L"", L"Yes", L"0", L"No");
    EXPECT_EQ(UserRecordDisplayName(user), L"Anna Berg");
    // A default-constructed user has no display name field. The lookup then throws instead of
    // answering an empty name.
    ZendalSecurityUser loaded;
    EXPECT_THROW(UserRecordDisplayName(loaded), BaseException);
}

// One row of the expiry table: the limit in days, as the text the field stores, against the age of
// the password.
struct ExpiryCase {
    const wchar_t* forceNewPassword;
    std::int64_t age; // seconds from "DateEntered" to now
    bool expired;
};

// Only completed days count, and the password is expired once they reach the limit. With "30", an
// age of 30 * 86400 - 1 seconds is still 29 days and passes; one second more makes 30 and expires.
TEST_F(SecurityUser, PasswordExpiresFromTheLimitsWholeDayOn) {
    const ExpiryCase cases[] = {
        {L"", 0, false},
        {L"", 10000 * kDay, false}, // empty: no limit
        {L"0", 0, true},            // at once
        {L"0", -5 * kDay, false},   // entered in the future: negative days
        {L"30", 29 * kDay, false},
        {L"30", 30 * kDay - 1, false},
        {L"30", 30 * kDay, true},
        {L"30", 400 * kDay, true},
        {L"abc", 0, true},          // not a number counts as 0
        {L"-1", -kDay + 1, true},   // -1 <= 0 days
        {L"7days", 7 * kDay, true}, // "%d" reads the leading number
    };
    for (const ExpiryCase& c : cases) {
        // The clock must be back at the start before the user is made, because the constructor
        // reads it for "DateEntered". It moves on only afterwards, to give the password its age.
        m_fixed.clock().set(kEntered);
        ZendalSecurityUser user(L"User1", L"Anna", L"", L"Yes", L"0", L"No");
        user.setFieldText(L"ForceNewPassword", c.forceNewPassword);
        m_fixed.clock().set(kEntered + c.age);
        EXPECT_EQ(user.isPasswordExpired(), c.expired)
            << std::wstring(c.forceNewPassword) << " after " << c.age << " s";
        // The overload with a time must agree with the one that asks the clock.
        EXPECT_EQ(user.isPasswordExpired(kEntered + c.age), c.expired);
    }
}

TEST_F(SecurityUser, AnEnteredDateWithoutACommaCountsAsNow) {
    ZendalSecurityUser user(L"User1", L"Anna", L"", L"Yes", L"0", L"No");
    user.setFieldText(L"DateEntered", L"long ago");
    user.setFieldText(L"ForceNewPassword", L"1");
    // The unreadable date counts as the time passed in, not as the clock's. The clock still stands
    // at kEntered, which would make the age 500 days and exceed the limit of 1; the age is 0
    // instead.
    EXPECT_FALSE(user.isPasswordExpired(kEntered + 500 * kDay));
}

TEST_F(SecurityUser, AMissingAgeFieldIsTheNullPointerError) {
    // Expiry needs both fields, so each is taken away in turn from a fresh user. A missing field
    // throws, whereas an empty limit is a valid value meaning no limit.
    for (const wchar_t* missing : {L"DateEntered", L"ForceNewPassword"}) {
        ZendalSecurityUser user(L"User1", L"Anna", L"", L"Yes", L"0", L"No");
        user.removeKey(missing);
        EXPECT_THROW(user.isPasswordExpired(), BaseException) << std::wstring(missing);
    }
}

TEST_F(SecurityUser, ATypedPasswordIsKeptOnlyAsItsArgon2idHash) {
    ZendalSecurityUser user(L"User1", L"Anna", L"", L"Yes", L"0", L"No");
    EXPECT_FALSE(user.hasPassword());
    // Without a password the account accepts the empty text and nothing else.
    EXPECT_TRUE(user.checkPassword(L""));
    EXPECT_FALSE(user.checkPassword(L"anything"));

    ASSERT_TRUE(user.setPasswordFromTyped(L"Geheim-42"));
    const std::wstring stored = user.password();
    EXPECT_TRUE(stored.starts_with(L"$argon2id$")) << stored;
    EXPECT_EQ(stored.find(L"Geheim-42"), std::wstring::npos);
    EXPECT_TRUE(user.checkPassword(L"Geheim-42"));
    // The check is exact: neither a change of case nor a trailing space is forgiven.
    EXPECT_FALSE(user.checkPassword(L"geheim-42"));
    EXPECT_FALSE(user.checkPassword(L"Geheim-42 "));
    EXPECT_FALSE(user.checkPassword(L""));

    // A new salt every time: the same text never gives the same stored form.
    ASSERT_TRUE(user.setPasswordFromTyped(L"Geheim-42"));
    EXPECT_NE(user.password(), stored);
    EXPECT_TRUE(user.checkPassword(L"Geheim-42"));

    // The empty text is stored as it is, not as a hash of nothing, which puts the account back in
    // the state without a password.
    ASSERT_TRUE(user.setPasswordFromTyped(L""));
    EXPECT_EQ(user.password(), L"");
    EXPECT_TRUE(user.checkPassword(L""));
}

TEST_F(SecurityUser, SettingAPasswordChangesNothingElse) {
    ZendalSecurityUser user(L"User1", L"Anna", L"", L"Yes", L"0", L"No");
    user.setFieldText(L"DateEntered", L"5,0,");
    user.setFieldText(L"ForceNewPassword", L"0");
    ASSERT_TRUE(user.setPasswordFromTyped(L"new"));
    // The old date and limit stay, so a new password is still expired under the limit 0. A caller
    // that wants the age to start again must set "DateEntered" itself.
    EXPECT_EQ(user.fieldText(L"DateEntered"), L"5,0,");
    EXPECT_TRUE(user.isPasswordExpired());
    EXPECT_EQ(user.size(), 9);
}

// The limit counts UTF-16 units of the typed text, not the stored hash.
TEST_F(SecurityUser, ATypedPasswordLongerThanSixteenUnitsIsRefusedAndChangesNothing) {
    ZendalSecurityUser user(L"User1", L"Anna", L"", L"Yes", L"0", L"No");
    // Exactly 16 units, the longest text accepted.
    ASSERT_TRUE(user.setPasswordFromTyped(L"sixteen-chars-ok"));
    const std::wstring stored = user.password();
    EXPECT_FALSE(user.setPasswordFromTyped(L"seventeen-chars-x"));
    EXPECT_FALSE(user.setPasswordFromTyped(L"fifteen-chars-x\U0001F512")); // 15 + a surrogate pair
    EXPECT_EQ(user.password(), stored);
    EXPECT_TRUE(user.checkPassword(L"sixteen-chars-ok"));
    // 14 units and a surrogate pair make 16, so this fits, while the 15 and a pair above make 17.
    EXPECT_TRUE(user.setPasswordFromTyped(L"fourteen-chars\U0001F512"));
    EXPECT_TRUE(user.checkPassword(L"fourteen-chars\U0001F512"));
    EXPECT_FALSE(user.checkPassword(L"fourteen-chars"));
}

TEST_F(SecurityUser, AClearInitialPasswordIsHashedAndAGivenHashIsKept) {
    ZendalSecurityUser clear(L"UserOEM", L"", L"start", L"No", L"1", L"No");
    EXPECT_TRUE(PasswordHash::isHash(clear.password()));
    EXPECT_TRUE(clear.checkPassword(L"start"));

    // The constructor recognises a hash and stores it unchanged. Hashing it a second time would
    // make "start" fail the check.
    ZendalSecurityUser hashed(L"UserOEM", L"", clear.password(), L"No", L"1", L"No");
    EXPECT_EQ(hashed.password(), clear.password());
    EXPECT_TRUE(hashed.checkPassword(L"start"));
}

// A clear text put into the field (an old file, or a page that wrote it directly) is hashed at the first
// check and never compared in the clear.
TEST_F(SecurityUser, AClearStoredPasswordIsHashedBeforeItIsChecked) {
    ZendalSecurityUser user(L"User1", L"Anna", L"", L"Yes", L"0", L"No");
    // Writing the field directly goes past the hashing that setPasswordFromTyped does, so the
    // clear text really stands in the record here.
    user.setFieldText(L"UserPassword", L"old-clear");
    EXPECT_TRUE(user.checkPassword(L"old-clear"));
    // The check has replaced the field's text by its hash, so checkPassword can change the record
    // and a later save would write the hash.
    EXPECT_TRUE(PasswordHash::isHash(user.password()));
    EXPECT_FALSE(user.checkPassword(L"other"));

    user.setFieldText(L"UserPassword", L"$argon2id$not-really"); // looks like one, is not
    // The prefix alone does not make a hash. This text is treated as a clear password, hashed at
    // the next check, and then matches itself.
    EXPECT_FALSE(PasswordHash::isHash(user.password()));
    EXPECT_TRUE(user.checkPassword(L"$argon2id$not-really"));
}

TEST_F(SecurityUser, TheInteractiveLimitsAreTheOnesOfTheProgram) {
    // Raises the strength the fixture lowered. The fixture's destructor sets the same value, so
    // nothing needs restoring here.
    PasswordHash::setStrength(PasswordHash::Strength::kInteractive);
    const std::optional<std::wstring> hashed = PasswordHash::hash(L"pw");
    ASSERT_TRUE(hashed.has_value());
    // Argon2 counts m in KiB, so 65536 is 64 MiB; t is the number of passes and p the lanes. The
    // parameters stand in the stored text itself.
    EXPECT_TRUE(hashed->starts_with(L"$argon2id$v=19$m=65536,t=2,p=1$")) << *hashed;
    EXPECT_TRUE(PasswordHash::verify(*hashed, L"pw"));
    EXPECT_FALSE(PasswordHash::verify(*hashed, L"pW"));
    // A stored text that is no hash never verifies, even when it equals the typed one. Clear texts
    // must be hashed first, as checkPassword does.
    EXPECT_FALSE(PasswordHash::verify(L"pw", L"pw"));
}

TEST_F(SecurityUser, ALoadedAccountGainsOnlyTheTwoRightsAddedLater) {
    ZendalSecurityUser user(L"User1", L"Anna", L"", L"Yes", L"0", L"No");
    user.ensureAccessRights();
    EXPECT_EQ(user.size(), 11);
    EXPECT_EQ(user.fieldText(L"TestAuthoring"), L"AccessReadWrite");
    EXPECT_EQ(user.fieldText(L"Cfr11Settings"), L"AccessReadWrite");
    // This right is still absent: ensureAccessRights adds two fields, 9 + 2 = 11, and leaves the
    // other missing rights alone.
    EXPECT_FALSE(user.holdsField(L"InputLineSettings"));
    user.setFieldText(L"TestAuthoring", L"AccessNone");
    // A second call finds both rights present, so it neither adds them again nor overwrites the
    // "AccessNone" set in between.
    user.ensureAccessRights();
    EXPECT_EQ(user.fieldText(L"TestAuthoring"), L"AccessNone");
    EXPECT_EQ(user.size(), 11);

    AddMissingAccessRights(user);
    // There are 14 rights in all. Two are present already, so 12 more are appended.
    ASSERT_EQ(user.size(), 9 + 14);
    for (std::size_t i = 0; i < AccessRightFeatureKeys().size(); ++i) {
        const SettingsFieldPtr right = user.atKey(AccessRightFeatureKeys()[i]);
        EXPECT_EQ(right->controlType(), 0);
        EXPECT_EQ(right->maxLen(), 0);
    }
    // Rights already present keep their places 9 and 10, and the missing ones follow from 11 to
    // 22. The order therefore depends on which rights were there before.
    EXPECT_EQ(user.at(9)->key(), ZendalDataGuid(L"TestAuthoring"));
    EXPECT_EQ(user.at(11)->key(), ZendalDataGuid(L"LanguagesSettings"));
    EXPECT_EQ(user.at(22)->key(), ZendalDataGuid(L"InputLineSettings"));
}

// A key with the extra user number and the rank expected from it.
struct KeyCase {
    const wchar_t* key;
    int extraUserNumber;
    int rank;
};

// The number is what follows "ExtraUser", and a positive one ranks at 9 plus itself: "ExtraUser12"
// gives 12 and 21. A key without a rank answers -1, as do keys in the wrong case. Ranks are not
// unique, since "UserTechSupport" and "ExtraUser1" both have 10, so a rank cannot identify an
// account.
TEST(UserAccountKeys, ExtraNumbersAndRanksComeFromTheKeyAlone) {
    const KeyCase cases[] = {
        {L"UserFactory", 0, 0},
        {L"UserSubsidary", 0, 1},
        {L"UserOEM", 0, 2},
        {L"UserDistributor", 0, 3},
        {L"UserAdministrator", 0, 4},
        {L"User1", 0, 5},
        {L"User5", 0, 9},
        {L"UserTechSupport", 0, 10},
        {L"ExtraUser1", 1, 10},
        {L"ExtraUser12", 12, 21},
        {L"ExtraUserX", 0, -1},
        {L"User12", 0, -1},
        {L"ExtraUser", 0, -1},
        {L"extrauser3", 0, -1},
        {L"ExtraUser-4", -4, -1},
        {L"userfactory", 0, -1},
        {L"", 0, -1},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(ExtraUserNumber(ZendalDataGuid(c.key)), c.extraUserNumber) << std::wstring(c.key);
        EXPECT_EQ(AccountRank(ZendalDataGuid(c.key)), c.rank) << std::wstring(c.key);
    }
    EXPECT_TRUE(IsBuiltInAdministrationAccount(ZendalDataGuid(L"UserAdministrator")));
    EXPECT_FALSE(IsBuiltInAdministrationAccount(ZendalDataGuid(L"User1")));
}

} // namespace
