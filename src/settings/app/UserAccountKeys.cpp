/*
 * Works out an account's rank from its key text. AccountRank searches a fixed table first and then
 * falls back on ExtraUserNumber; IsBuiltInAdministrationAccount only compares that rank with the
 * size of the table's leading group.
 */
#include "UserAccountKeys.h"

#include "ZendalDataUnicodeString.h"

#include <array>
#include <string>

namespace {

const std::wstring kExtraUserPrefix = L"ExtraUser";

// The index in this table is the rank, so reordering or inserting keys changes the ranks, and the
// administration accounts must stay the first five entries.
constexpr std::array<const wchar_t*, 11> kRankedKeys = {
    L"UserFactory", L"UserSubsidary", L"UserOEM", L"UserDistributor", L"UserAdministrator", L"User1",
    L"User2",       L"User3",         L"User4",   L"User5",           L"UserTechSupport"};

constexpr std::int32_t kAdministrationAccounts = 5;

} // namespace

std::int32_t ExtraUserNumber(const ZendalDataGuid& key) {
    const std::wstring text = key.toWideString();
    if (!text.starts_with(kExtraUserPrefix))
        return 0;
    return ZendalDataUnicodeString(text.substr(kExtraUserPrefix.size())).toInt();
}

std::int32_t AccountRank(const ZendalDataGuid& key) {
    const std::wstring text = key.toWideString();
    for (std::size_t i = 0; i < kRankedKeys.size(); ++i) {
        if (text == kRankedKeys[i])
            return static_cast<std::int32_t>(i);
    }
    const std::int32_t extra = ExtraUserNumber(key);
    // The upper bound keeps the addition of 9 within 32 bits. "ExtraUser3" gives 12, while
    // "ExtraUser0" and "ExtraUser" without a number end at -1.
    if (extra >= 1 && extra <= INT32_MAX - 9)
        return extra + 9;
    return -1;
}

bool IsBuiltInAdministrationAccount(const ZendalDataGuid& key) {
    const std::int32_t rank = AccountRank(key);
    // The lower bound keeps out unknown keys, whose rank is -1.
    return rank >= 0 && rank < kAdministrationAccounts;
}
