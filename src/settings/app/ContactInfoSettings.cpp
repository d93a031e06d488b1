#include "ContactInfoSettings.h"

namespace {

// Shown on the contact page as an edit box of the general text editor.
constexpr std::int32_t kContactEditBox = 16;

struct ContactField {
    const wchar_t* key;
    std::int32_t maxLen;
};

constexpr ContactField kContactFields[] = {
    {L"ContactName", 25},  {L"ContactAddress1", 30}, {L"ContactAddress2", 30}, {L"ContactAddress3", 30},
    {L"ContactPhone", 20}, {L"ContactEmail", 30},    {L"ContactWebsite", 30}};

} // namespace

ContactInfoSettings::ContactInfoSettings(const ZendalDataGuid& key) {
    addField(L"cId", key.toWideString(), 0);
    for (const ContactField& field : kContactFields)
        addField(field.key, L"", kContactEditBox, field.maxLen, 0, 0);
}
