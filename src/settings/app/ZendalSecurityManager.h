#pragma once

#include "SettingsCatalogue.h"
#include "ZendalSecurityUser.h"

#include <cstdint>
#include <string>
#include <vector>

// The user catalogue: the five built-in service and administration accounts, "User1" to "User5" and
// [Security] NumUsers - 5 extra accounts, with who is logged in and which accounts the users page shows
// that user. A section of the settings file ("securityManager").
//
// The three service accounts take their initial password from the INI file ([Security]
// "UserFactoryPassword", "UserSubsidaryPassword", "UserOEMPassword"; a clear text of at most 16
// characters, which the first read replaces in the INI by its Argon2id hash, or such a hash, used as it
// is); without a setting they start without a password. The program holds no password of its own.
//
// NumUsers is at most kMaxNumUsers, so the settings file with every account stays within what its load
// reads.
class ZendalSecurityManager : public SettingsCatalogue<ZendalSecurityManager, ZendalSecurityUser> {
public:
    using UserPtr = SmartCountedPtr<ZendalSecurityUser>;
    static constexpr std::int32_t kMaxNumUsers = 1000;

    ZendalSecurityManager();
    ~ZendalSecurityManager() override;

    std::wstring elementName() const override { return L"securityManager"; }
    // Accounts visible on the users page: 1 for a plain user, else the logged-in account and every
    // account ranked after it (AccountRank), counted by key.
    std::int32_t size() const override;
    // The i-th visible account, in list order: a plain user sees only its own account. An index outside
    // the window throws BaseException "at() INDEX OUT OF RANGE".
    UserPtr elementAt(std::int32_t index);
    // The settings page offers the visible window (`size` / `elementAt`).
    std::int32_t shownCount() override { return size(); }
    UserPtr shownRecord(std::int32_t position) override { return elementAt(position); }
    // `count` and `at` see every account.
    std::int32_t count() const override;
    // Every account is saved, whoever is logged in.
    bool save(const SmartCountedPtr<NimbralOSFileForWriting>& file) override;

    // addExtraUsers.
    void afterLoad() override { addExtraUsers(); }

    // Adds the extra accounts that NumUsers asks for and the list lacks (looked up by key).
    void addExtraUsers();

    // Logs the account in (an empty pointer logs out) and sets the visible window by its key.
    void setCurrentUser(const UserPtr& user);
    // The first account (list order) with "AccountEnabled" and "AutoLogin" both "Yes" becomes the
    // current user: true then; false, current user unchanged, when none has both.
    bool autoLogin();

    // The account under the key, or an empty pointer; asking leaves no entry behind.
    UserPtr findUser(const ZendalDataGuid& key);

    // Passes the access rights of "UserSubsidary", "UserOEM", "UserDistributor" or "UserAdministrator"
    // on to every account ranked after it (AccountRank, so a stored order changes nothing): a right the
    // source lacks or denies ("AccessNone") is removed from them; one it grants is added, granted, where
    // missing, and an existing field keeps its text. Nothing for "UserFactory" or any other key.
    void passOnRights(const ZendalDataGuid& fromKey);

    const UserPtr& currentUser() const { return m_currentUser; }
    bool showServiceUsers() const { return m_showServiceUsers; }
    void setShowServiceUsers(bool show) { m_showServiceUsers = show; }
    bool onlyOneVisible() const { return m_onlyOneVisible; }
    std::int32_t firstVisibleIndex() const { return m_firstVisibleIndex; }

    // The INI keys of the initial service passwords, and NumUsers.
    static std::wstring servicePasswordKey(const std::wstring& accountKey) {
        return accountKey + L"Password";
    }
    static std::int32_t numUsers();
    // The stored form of a secret of the installation in [Security] `key`: empty, or a hash (a clear text
    // is replaced there by its hash). A text longer than a password can be typed locks it, and the main
    // log says so, naming `subject` and `lockedNote`.
    static std::wstring storedSecret(const std::wstring& key, const std::wstring& subject,
                                     const std::wstring& lockedNote);

private:
    UserPtr addUser(ZendalSecurityUser* user);
    using Catalogue = SettingsCatalogue<ZendalSecurityManager, ZendalSecurityUser>;

    std::vector<UserPtr> visibleUsers();
    std::int32_t allCount() const;
    // The stored form of a service account's initial password in [Security]: empty, or a hash (a clear
    // text is replaced there by its hash). A text longer than a password can be typed locks the account.
    static std::wstring servicePassword(const std::wstring& accountKey);

    bool m_savingAll = false;
    bool m_showServiceUsers = false;
    UserPtr m_currentUser;
    bool m_onlyOneVisible = false;
    std::int32_t m_firstVisibleIndex = 0;
};

VANTREL_CATALOGUE_EXTERN(ZendalSecurityManager, ZendalSecurityUser);
