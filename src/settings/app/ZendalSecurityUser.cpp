/*
 * Builds the fields of one account and handles its password: hashing, checking, expiry and login.
 * A password given in clear to the constructor is hashed there, and one found in a loaded file is
 * hashed by afterLoad; save and checkPassword try again if that failed. acceptsLogin then chooses
 * between the stored hash and the operating system's PAM login. An empty password field means that
 * the account has no password.
 */
#include "ZendalSecurityUser.h"

#include "AccessRights.h"
#include "BaseException.h"
#include "MainLog.h"
#include "PamLogin.h"
#include "PasswordHash.h"
#include "StoredTime.h"
#include "StoredTimeClock.h"
#include "UserAccountKeys.h"
#include "ZendiTextConversion.h"
#include "ZendiTextManager.h"

#include <cstring>
#include <utility>

namespace {

const std::wstring kYesNoList = L"FF26557B-8383-4E66-B422-656FFDD7EAEB";
const ZendalDataGuid kPasswordKey(L"UserPassword");

// Counts UTF-16 units, not wchar_t: on Linux a character outside the basic plane is one wchar_t
// but counts as two here.
std::size_t Utf16Length(const std::wstring& text) {
    return Vantrel::Text::ToUtf16(text).size();
}

// The stored form of an initial password: empty stays empty, a hash is kept, a clear text is hashed.
std::wstring StoredFormOf(const std::wstring& password) {
    if (password.empty() || PasswordHash::isHash(password))
        return password;
    std::optional<std::wstring> hashed = PasswordHash::hash(password);
    if (!hashed)
        throw BaseException("password could not be hashed", __FILE__, __LINE__, "ZendalSecurityUser");
    return std::move(*hashed);
}

} // namespace

ZendalSecurityUser::ZendalSecurityUser(std::wstring key, std::wstring name, std::wstring password,
                                       std::wstring accountEnabled, std::wstring specialLogin,
                                       std::wstring autoLogin) {
    // An account without a name takes the phrase for its key. The text is stored now, so it does
    // not follow a later change of language.
    const std::wstring shownName = name.empty() ? ZendiTextManager::instance().phraseText(key) : name;
    addField(L"cId", key, 0);
    // isPasswordExpired counts the days from this date.
    addField(L"DateEntered", FormatStoredTime(StoredTimeClock::current().now()), 0);
    addField(L"UserLoginName", shownName, 0);
    addField(L"UserDisplayName", shownName, 1, 16, 0, 0);
    addField(L"UserPassword", StoredFormOf(password), 16, 16, 0, 0);
    addField(L"ForceNewPassword", L"", 16, 4, 0, 0);
    addField(L"AccountEnabled", accountEnabled, 5, kYesNoList)->setEnabled(L"AccountEnabled");
    addField(L"AutoLogin", autoLogin, 5, kYesNoList)->setEnabled(L"AutoLogin");
    addField(L"UserSpecialLogin", specialLogin, 0);
}

void ZendalSecurityUser::afterLoad() {
    ensureAccessRights();
    // A failure here is only logged and the load goes on; the clear text stays in the field until
    // a later attempt succeeds.
    if (!hashClearPassword())
        WriteMainLog(L"The password of account " + recordKey().toWideString() + L" could not be hashed.");
}

bool ZendalSecurityUser::save(const SmartCountedPtr<NimbralOSFileForWriting>& file) {
    // Hashing has to come before the base class writes the record, or a clear password would end
    // up in the settings file.
    if (!hashClearPassword()) {
        WriteMainLog(L"The password of account " + recordKey().toWideString() +
                     L" could not be hashed; the settings are not saved.");
        return false;
    }
    return SettingsRecord::save(file);
}

bool ZendalSecurityUser::isPasswordExpired() {
    return isPasswordExpired(StoredTimeClock::current().now());
}

bool ZendalSecurityUser::isPasswordExpired(std::int64_t now) {
    const std::wstring entered = fieldText(L"DateEntered");
    const std::wstring limitText = fieldText(L"ForceNewPassword");
    if (limitText.empty())
        return false;
    const std::int32_t days = DaysSinceDate(entered, now);
    const std::int32_t limit = ZendalDataUnicodeString(limitText).toInt();
    // With a limit of 30, a password 29 days old is still valid and one 30 days old has expired. A
    // limit of 0 has already expired at 0 days, unlike an empty limit, which never expires.
    return limit <= days;
}

void ZendalSecurityUser::ensureAccessRights() {
    for (const wchar_t* right : {L"TestAuthoring", L"Cfr11Settings"}) {
        // Only a missing field is added, so a right stored as denied stays denied.
        if (!holdsField(ZendalDataGuid(right)))
            addField(right, kAccessReadWrite, 0);
    }
}

std::wstring ZendalSecurityUser::password() {
    return fieldText(kPasswordKey);
}

bool ZendalSecurityUser::hasPassword() {
    return !fieldText(kPasswordKey).empty();
}

bool ZendalSecurityUser::isSpecialLogin() {
    return atKey(L"UserSpecialLogin")->toInt() != 0;
}

bool ZendalSecurityUser::setPasswordFromTyped(const std::wstring& typed) {
    const SettingsFieldPtr field = atKey(kPasswordKey);
    field->key(); // a missing field throws before anything is hashed
    // On this return, as after a failed hash, the old password stays in force.
    if (Utf16Length(typed) > static_cast<std::size_t>(kMaxTypedPasswordLength))
        return false;
    if (typed.empty()) {
        // Empty is stored as empty text, not as its hash, because hasPassword() and
        // checkPassword() take an empty field to mean no password.
        field->fromWideString(L"");
        return true;
    }
    const std::optional<std::wstring> hashed = PasswordHash::hash(typed);
    if (!hashed)
        return false;
    field->fromWideString(*hashed);
    return true;
}

bool ZendalSecurityUser::checkPassword(const std::wstring& typed) {
    // verify compares against a hash, so a password still in clear is converted first; if that
    // fails, the login is refused.
    if (!hashClearPassword())
        return false;
    const std::wstring stored = password();
    // Without a stored password only an empty entry is accepted, not just any text.
    if (stored.empty())
        return typed.empty();
    return PasswordHash::verify(stored, typed);
}

bool ZendalSecurityUser::isOrdinaryUser() {
    const ZendalDataGuid key = recordKey();
    for (const wchar_t* ordinary : {L"User1", L"User2", L"User3", L"User4", L"User5"})
        if (key.text() == ordinary)
            return true;
    // Extra accounts are numbered from 1, which leaves 0 free to mean that the key is not one of
    // theirs.
    return ExtraUserNumber(key) != 0;
}

bool ZendalSecurityUser::isCustomerUser() {
    return recordKey() == ZendalDataGuid(L"UserAdministrator") || isOrdinaryUser();
}

bool ZendalSecurityUser::acceptsLogin(const std::wstring& typed, std::int32_t osLoginOption) {
    // Special-login accounts are checked against their stored password whatever the option says,
    // so they do not depend on an operating-system account.
    if (isSpecialLogin() || osLoginOption < 1)
        return checkPassword(typed);
    std::string secret = Vantrel::Text::ToUtf8(typed);
    // PAM is asked for the display name, not the account key, so changing "UserDisplayName"
    // changes which system account must match.
    const int result =
        PamLogin::login(Vantrel::Text::ToUtf8(fieldText(L"UserDisplayName")), secret, std::string());
    // Unlike a plain memset, this wipe is not dropped by the optimiser. It must run after the
    // login call and before the string is released.
    explicit_bzero(secret.data(), secret.size());
    return result == PamLogin::kAccepted;
}

// True means that no clear password is left, which includes a record with no password field or an
// empty one. False means only that hashing failed, with the field unchanged so that a later call
// can try again.
bool ZendalSecurityUser::hashClearPassword() {
    if (!holdsField(kPasswordKey))
        return true;
    const SettingsFieldPtr field = atKey(kPasswordKey);
    const std::wstring stored = field->toWideString();
    if (stored.empty() || PasswordHash::isHash(stored))
        return true;
    const std::optional<std::wstring> hashed = PasswordHash::hash(stored);
    if (!hashed)
        return false;
    field->fromWideString(*hashed);
    return true;
}
