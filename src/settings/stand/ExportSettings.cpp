#include "ExportSettings.h"

namespace {

const wchar_t* const kYesNoListId = L"FF26557B-8383-4E66-B422-656FFDD7EAEB";

} // namespace

ExportSettings::ExportSettings(const ZendalDataGuid& key) {
    addField(L"cId", key.toWideString(), 0);
    addField(L"FileName-zodi", L"DataFile", 16, 20, 0, 0);
    addField(L"IncludeColumnHeaders-zodi", L"Yes", 5, kYesNoListId);
    // "ExportAppend", "ExportOverwrite" or "ExportAutoNumber".
    addField(L"AlwaysOverwrite-zodi", L"ExportAutoNumber", 5, L"ListAutoName");
    addField(L"AutoNumber-zodi", L"1", 16, 10, 8, 0);
    addField(kAlwaysPromptKey, L"No", 5, kYesNoListId);
}
