/*
 * Holds the contact records of the account levels and shows the logged-in account its part of
 * them. size and elementAt work on a visible window rebuilt at each call, while count and at see
 * the whole list. Saving raises a flag that makes size answer the full count until the save ends.
 */
#include "ContactInfoManager.h"

#include "BaseException.h"
#include "UserAccountKeys.h"
#include "ZendalSecurityManager.h"

#include <cstdint>

namespace {

// Ranked levels come in their order; keys without a rank after all of them.
std::int64_t OrderRank(const ZendalDataGuid& key) {
    // A key without a rank gets the largest value, so it passes the "at or after" test of each
    // contact level instead of sorting before the first.
    const std::int32_t rank = AccountRank(key);
    return rank < 0 ? INT64_MAX : rank;
}

constexpr std::int32_t kContactLevels = 5;

} // namespace

ContactInfoManager::ContactInfoManager() {
    // "UserSubsidary" is spelled as the account's key is.
    for (const wchar_t* const key :
         {L"UserFactory", L"UserSubsidary", L"UserOEM", L"UserDistributor", L"UserAdministrator"})
        addRecord(new ContactInfoSettings(key));
}

std::int32_t ContactInfoManager::count() const {
    return Catalogue::size();
}

std::int32_t ContactInfoManager::size() const {
    if (m_savingAll)
        return count();
    return static_cast<std::int32_t>(const_cast<ContactInfoManager*>(this)->visibleRecords().size());
}

ContactInfoManager::RecordPtr ContactInfoManager::elementAt(std::int32_t index) {
    const std::vector<RecordPtr> visible = visibleRecords();
    if (index < 0 || static_cast<std::size_t>(index) >= visible.size())
        throw BaseException("at() INDEX OUT OF RANGE", "ContactInfoManager", __LINE__);
    return visible[static_cast<std::size_t>(index)];
}

std::vector<ContactInfoManager::RecordPtr> ContactInfoManager::visibleRecords() {
    std::vector<RecordPtr> visible;
    const std::int32_t total = count();
    const ZendalSecurityManager::UserPtr& user = ZendalSecurityManager::instance().currentUser();
    if (!user.get()) {
        for (std::int32_t i = 0; i < total; ++i)
            visible.push_back(at(i));
        return visible;
    }
    const ZendalDataGuid userKey = user->recordKey();
    const std::int32_t userRank = AccountRank(userKey);
    const bool contactLevel = userRank >= 0 && userRank < kContactLevels;
    for (std::int32_t i = 0; i < total; ++i) {
        const RecordPtr& record = at(i);
        const ZendalDataGuid key = record->recordKey();
        // An account of rank 2 sees the keys ranked 2 and up and those without a rank; an account
        // outside the contact levels sees only its own key.
        if (contactLevel ? OrderRank(key) >= userRank : key == userKey)
            visible.push_back(record);
    }
    return visible;
}

bool ContactInfoManager::save(const SmartCountedPtr<NimbralOSFileForWriting>& file) {
    m_savingAll = true;
    try {
        const bool saved = Catalogue::save(file);
        m_savingAll = false;
        return saved;
    } catch (...) {
        // The flag must fall on this path too: left set, size would count records that elementAt
        // refuses.
        m_savingAll = false;
        throw;
    }
}

VANTREL_CATALOGUE_MADE(ContactInfoManager, ContactInfoSettings);
