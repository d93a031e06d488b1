/*
 * Creates the user accounts, tracks who is logged in, and works out which accounts that user sees
 * and which rights the accounts below may keep. The constructor makes the full set, and
 * addExtraUsers fills gaps after a load. setCurrentUser decides the view: size and elementAt
 * follow visibleUsers, while count, autoLogin and passOnRights work on the whole list. Who stands
 * below whom comes from the rank of an account's key, not from its place in the list.
 */
#include "ZendalSecurityManager.h"

#include "AccessRights.h"
#include "BaseException.h"
#include "IniSettings.h"
#include "MainLog.h"
#include "PasswordHash.h"
#include "UserAccountKeys.h"
#include "ZendiTextConversion.h"

#include <optional>
#include <string>

namespace {

// Serves two purposes: NumUsers minus this is the number of extra accounts, and ranks from this
// value up belong to plain users. With NumUsers at 30 there are 25 extra accounts beside the ten
// created by name.
constexpr std::int32_t kFixedUserCount = 5;

std::wstring StoredDecimalText(std::int32_t value) {
    ZendalDataUnicodeString text;
    text.fromInt(value);
    return text.toWideString();
}

std::wstring ExtraUserKey(std::int32_t number) {
    return L"ExtraUser" + StoredDecimalText(number);
}

// Where an account stands for the visible window and the passing-on of rights: its rank, with keys that
// have none after every ranked account.
std::int64_t AccountOrderRank(const ZendalDataGuid& key) {
    const std::int32_t rank = AccountRank(key);
    // The 64-bit result lets INT64_MAX stand above every possible 32-bit rank.
    return rank < 0 ? INT64_MAX : rank;
}

// Raises the flag for one scope and lowers it on every way out, an exception included, so size()
// cannot stay on the full count after a failed save. It ends with false rather than the earlier
// value, so two scopes on the same flag must not nest.
class SavingAll {
public:
    explicit SavingAll(bool& flag) : m_flag(flag) { m_flag = true; }
    ~SavingAll() { m_flag = false; }
    SavingAll(const SavingAll&) = delete;
    SavingAll& operator=(const SavingAll&) = delete;

private:
    bool& m_flag;
};

} // namespace

ZendalSecurityManager::ZendalSecurityManager() {
    // The three texts after the password are AccountEnabled, UserSpecialLogin and AutoLogin, in
    // that order.
    for (const wchar_t* key : {L"UserFactory", L"UserSubsidary", L"UserOEM"})
        addUser(new ZendalSecurityUser(key, L"", servicePassword(key), L"No", L"1", L"No"));
    // Of the accounts made here only this one is both enabled and set to log in by itself, so
    // autoLogin() picks it until the settings change.
    addUser(new ZendalSecurityUser(L"UserDistributor", L"", L"", L"Yes", L"1", L"Yes"));
    addUser(new ZendalSecurityUser(L"UserAdministrator", L"", L"", L"Yes", L"0", L"No"));
    addUser(new ZendalSecurityUser(L"User1", L"", L"", L"Yes", L"0", L"No"));
    for (const wchar_t* key : {L"User2", L"User3", L"User4", L"User5"})
        addUser(new ZendalSecurityUser(key, L"", L"", L"No", L"0", L"No"));
    // With NumUsers at 5 or less this is zero or negative and the loop adds nothing. "ExtraUser1"
    // is named "User 6", carrying on from "User5".
    const std::int32_t extraUsers = numUsers() - kFixedUserCount;
    for (std::int32_t n = 1; n <= extraUsers; ++n)
        addUser(new ZendalSecurityUser(ExtraUserKey(n), L"User " + StoredDecimalText(n + 5), L"", L"No", L"0",
                                       L"No"));
}

ZendalSecurityManager::~ZendalSecurityManager() = default;

ZendalSecurityManager::UserPtr ZendalSecurityManager::addUser(ZendalSecurityUser* user) {
    const UserPtr added = addRecord(user);
    AddMissingAccessRights(*added.get());
    return added;
}

std::int32_t ZendalSecurityManager::numUsers() {
    return ReadIniIntAtMost(IniFileName, L"Security", L"NumUsers", L"30", kMaxNumUsers);
}

std::wstring ZendalSecurityManager::servicePassword(const std::wstring& accountKey) {
    return storedSecret(servicePasswordKey(accountKey), L"The initial password of account " + accountKey,
                        L"the account is locked");
}

std::wstring ZendalSecurityManager::storedSecret(const std::wstring& key, const std::wstring& subject,
                                                 const std::wstring& lockedNote) {
    const std::wstring setting = ReadIniString(IniFileName, L"Security", key, L"");
    // A hash is passed through as it is; hashing it again would give a value that the right
    // password no longer matches.
    if (setting.empty() || PasswordHash::isHash(setting))
        return setting;
    // The length is counted in UTF-16 units, as for a typed password, so 16 units are accepted and
    // 17 lock the account. A character outside the basic plane counts as two.
    if (Vantrel::Text::ToUtf16(setting).size() >
        static_cast<std::size_t>(ZendalSecurityUser::kMaxTypedPasswordLength)) {
        // Left without a secret the check would take anyone; it is locked instead, and the clear text
        // leaves the INI file, so the next start finds the lock and not the text.
        const std::optional<std::wstring> locked = PasswordHash::lockingHash();
        // With no locking hash there is nothing fit to return: an empty text would mean an account
        // without a password.
        if (!locked)
            throw BaseException("password could not be hashed", __FILE__, __LINE__, "ZendalSecurityManager");
        WriteIniString(IniFileName, L"Security", key, *locked);
        WriteMainLog(subject + L" is longer than 16 characters; " + lockedNote +
                     L" until a new one is set in [Security] " + key + L".");
        return *locked;
    }
    // A clear secret in the INI file is replaced by its hash the first time it is read, so it is
    // neither kept readable nor hashed again at every start.
    const std::optional<std::wstring> hashed = PasswordHash::hash(setting);
    if (!hashed)
        return setting;
    WriteIniString(IniFileName, L"Security", key, *hashed);
    return *hashed;
}

// The qualified call goes past this class's own size(), which counts only visible accounts. An
// unqualified one would loop for ever, since size() calls visibleUsers() and that calls back here.
std::int32_t ZendalSecurityManager::allCount() const {
    return Catalogue::size();
}

std::int32_t ZendalSecurityManager::count() const {
    return allCount();
}

std::int32_t ZendalSecurityManager::size() const {
    // While save runs, the full number is reported, so that accounts hidden from the logged-in
    // user reach the file too.
    if (m_savingAll)
        return allCount();
    return static_cast<std::int32_t>(const_cast<ZendalSecurityManager*>(this)->visibleUsers().size());
}

ZendalSecurityManager::UserPtr ZendalSecurityManager::elementAt(std::int32_t index) {
    // The window is worked out anew on each call, so an index holds only until the login or the
    // list changes.
    const std::vector<UserPtr> visible = visibleUsers();
    if (index < 0 || static_cast<std::size_t>(index) >= visible.size())
        throw BaseException("at() INDEX OUT OF RANGE", "ZendalSecurityManager", __LINE__);
    return visible[static_cast<std::size_t>(index)];
}

std::vector<ZendalSecurityManager::UserPtr> ZendalSecurityManager::visibleUsers() {
    std::vector<UserPtr> visible;
    const std::int32_t total = allCount();
    if (!m_currentUser.get()) {
        for (std::int32_t i = 0; i < total; ++i)
            visible.push_back(at(i));
        return visible;
    }
    const ZendalDataGuid currentKey = m_currentUser->recordKey();
    const std::int32_t currentRank = AccountRank(currentKey);
    // A plain user, or an account the catalogue does not rank, sees its own account and nothing else,
    // whatever order the stored section has.
    if (currentRank < 0 || currentRank >= kFixedUserCount) {
        visible.push_back(m_currentUser);
        return visible;
    }
    // With a current rank of 3, the window holds accounts of rank 4 and up and those without a
    // rank. The user's own account has to be let in by the pointer comparison, because its rank is
    // not greater than itself.
    for (std::int32_t i = 0; i < total; ++i) {
        const UserPtr& user = at(i);
        if (user.get() == m_currentUser.get() || AccountOrderRank(user->recordKey()) > currentRank)
            visible.push_back(user);
    }
    return visible;
}

bool ZendalSecurityManager::save(const SmartCountedPtr<NimbralOSFileForWriting>& file) {
    const SavingAll savingAll(m_savingAll);
    return Catalogue::save(file);
}

// This only adds: accounts already in the list keep their fields, and a lowered NumUsers removes
// none of them.
void ZendalSecurityManager::addExtraUsers() {
    const std::int32_t extraUsers = numUsers() - kFixedUserCount;
    for (std::int32_t n = 1; n <= extraUsers; ++n) {
        const std::wstring key = ExtraUserKey(n);
        if (!findUser(key).get())
            addUser(
                new ZendalSecurityUser(key, L"User " + StoredDecimalText(n + 5), L"", L"No", L"0", L"No"));
    }
}

void ZendalSecurityManager::setCurrentUser(const UserPtr& user) {
    m_currentUser = user;
    // Both values are reset before the early returns, so a logout or a key without a rank does not
    // leave those of the previous user behind.
    m_onlyOneVisible = false;
    m_firstVisibleIndex = 0;
    if (!user.get())
        return;
    const std::int32_t rank = AccountRank(user->recordKey());
    if (rank < 0)
        return;
    m_onlyOneVisible = rank >= kFixedUserCount;
    // This is the rank of the key, which matches the list index only while the list is in rank
    // order. visibleUsers() does not read it.
    m_firstVisibleIndex = rank;
}

bool ZendalSecurityManager::autoLogin() {
    const std::int32_t total = allCount();
    for (std::int32_t i = 0; i < total; ++i) {
        const UserPtr user = at(i);
        if (user->fieldEquals(L"AccountEnabled", L"Yes") && user->fieldEquals(L"AutoLogin", L"Yes")) {
            setCurrentUser(user);
            return true;
        }
    }
    return false;
}

ZendalSecurityManager::UserPtr ZendalSecurityManager::findUser(const ZendalDataGuid& key) {
    if (!containsKey(key))
        return UserPtr();
    return atKey(key);
}

void ZendalSecurityManager::passOnRights(const ZendalDataGuid& fromKey) {
    if (!IsBuiltInAdministrationAccount(fromKey) || fromKey == ZendalDataGuid(L"UserFactory"))
        return;
    const UserPtr source = findUser(fromKey);
    if (!source.get())
        return;
    const std::int64_t sourceRank = AccountRank(fromKey);
    const std::int32_t total = allCount();
    for (std::int32_t i = 0; i < total; ++i) {
        const UserPtr target = at(i);
        // Accounts without a rank compare as INT64_MAX, so they count as below every source.
        if (!target.get() || target.get() == source.get() ||
            AccountOrderRank(target->recordKey()) <= sourceRank)
            continue;
        // If the source lacks a right that a lower account holds as read-write, the lower account
        // loses the field. If the source grants it and the lower account holds "AccessNone", that
        // field stays unchanged.
        for (const ZendalDataGuid& right : AccessRightFeatureKeys()) {
            // Nobody below may hold what the source is denied; what it grants is offered, not forced.
            if (!source->holdsField(right) || source->fieldEquals(right, kAccessNone)) {
                if (target->holdsField(right))
                    target->removeKey(right);
            } else if (!target->holdsField(right)) {
                target->addField(right.toWideString(), kAccessReadWrite, 0);
            }
        }
    }
}

VANTREL_CATALOGUE_MADE(ZendalSecurityManager, ZendalSecurityUser);
