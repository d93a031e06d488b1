#pragma once

#include "SettingsRecord.h"
#include "ZendalDataGuid.h"

#include <string>

// One entry of the history journal: "cId" (the action, a phrase key), "HistoryWhen", "HistoryUser"
// (the key of the user logged in) and "cId2" (the entry's own GUID, its key, so repeated actions stay
// separate entries).
class ZendalHistory : public SettingsRecord {
public:
    ZendalHistory() = default;
    // Takes the time now and the current user; without a logged-in user it makes no fields at all.
    ZendalHistory(const ZendalDataGuid& action, const ZendalDataGuid& uniqueKey);
    // An entry as it was written, read back from the journal file.
    ZendalHistory(const std::wstring& action, const std::wstring& when, const std::wstring& user,
                  const std::wstring& uniqueKey);

    std::wstring elementName() const override { return L"history"; }
    // The text of "cId2"; an entry without it throws BaseException "operator->() NULL PTR".
    ZendalDataGuid recordKey() override { return ZendalDataGuid(fieldText(L"cId2")); }

private:
    void addFields(const std::wstring& action, const std::wstring& when, const std::wstring& user,
                   const std::wstring& uniqueKey);
};
