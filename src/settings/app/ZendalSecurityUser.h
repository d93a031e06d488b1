#pragma once

#include "SettingsRecord.h"

#include <cstdint>
#include <string>

// One user account: identity, names, password, password age, whether it is enabled, logs in by itself
// or is a service account, then one access right per feature (AccessRights.h).
//
// "UserPassword" holds the stored form of the password: empty for an account without a password, else
// an Argon2id hash ("$argon2id$..."). A typed password is never kept: setPasswordFromTyped hashes it and
// checkPassword verifies against the hash. A clear password found in a loaded record is hashed when it
// is loaded, and at the latest before the record is saved. Neither the stored form nor a typed password
// goes into a log, a journal, a page or an edit box.
class ZendalSecurityUser : public SettingsRecord {
public:
    // The longest password that can be typed, in UTF-16 units (the stored hash is longer).
    static constexpr std::int32_t kMaxTypedPasswordLength = 16;

    // Made to be read from the settings file: no fields.
    ZendalSecurityUser() = default;
    // The fields of an account; `password` is a clear initial password (hashed here when not empty).
    // An empty name takes the phrase text of the key.
    ZendalSecurityUser(std::wstring key, std::wstring name, std::wstring password,
                       std::wstring accountEnabled, std::wstring specialLogin, std::wstring autoLogin);

    std::wstring elementName() const override { return L"user"; }
    // After loading: ensureAccessRights, and a clear password is hashed.
    void afterLoad() override;
    // Hashes a clear password first, so the file never holds one.
    bool save(const SmartCountedPtr<NimbralOSFileForWriting>& file) override;

    // Whether "DateEntered" is at least "ForceNewPassword" whole days before now (StoredTimeClock, or
    // the given moment in seconds since 1970); an empty "ForceNewPassword" never expires. A missing
    // field throws BaseException "operator->() NULL PTR".
    bool isPasswordExpired();
    bool isPasswordExpired(std::int64_t now);

    // A loaded account saved before "TestAuthoring" and "Cfr11Settings" existed gets both, granted.
    void ensureAccessRights();

    // The stored form of "UserPassword" (empty or a hash): for comparing and copying, never for showing.
    std::wstring password();
    bool hasPassword();
    // True when "UserSpecialLogin" reads ("%d") as a non-zero number.
    bool isSpecialLogin();
    // The key is "User1" to "User5" or "ExtraUser" followed by a number: an operator, not a service or
    // administration account.
    bool isOrdinaryUser();
    // "UserAdministrator" or an ordinary user: an account of the stand's owner, not of its maker.
    bool isCustomerUser();

    // Sets the password from typed text: empty text removes the password, any other is hashed. Refused
    // (false, nothing changed) when the text is longer than kMaxTypedPasswordLength or hashing fails.
    // Changes "UserPassword" only.
    bool setPasswordFromTyped(const std::wstring& typed);
    // Whether the typed text is the account's password (an account without one takes only empty text).
    bool checkPassword(const std::wstring& typed);
    // The start-up login check: a service account, or every account while the operating-system login
    // option is below 1, is checked against its own password; otherwise the operating system checks
    // "UserDisplayName" with the typed password (PamLogin).
    bool acceptsLogin(const std::wstring& typed, std::int32_t osLoginOption);

    // Hashes "UserPassword" when it holds a clear password; true when it now holds no clear text.
    bool hashClearPassword();
};
