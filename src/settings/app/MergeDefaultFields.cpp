/*
 * Fills the gaps of a loaded record from a record of defaults and words the result for the main
 * log. The returned keys can be passed on directly or gathered over several records first.
 */
#include "MergeDefaultFields.h"

#include "MainLog.h"

std::vector<std::wstring> MergeDefaultFields(SettingsRecord& record, SettingsRecord& defaults) {
    std::vector<std::wstring> added;
    for (std::int32_t i = 0; i < defaults.size(); ++i) {
        const SettingsFieldPtr field = defaults.at(i);
        if (record.holdsField(field->key()))
            continue;
        // A new field object is added, so the record does not share one with the defaults.
        const SettingsFieldPtr copy(new SettingsField(*field));
        record.add(copy->key(), copy);
        added.push_back(copy->key().toWideString());
    }
    return added;
}

void ReportMergedDefaults(const std::wstring& section, const std::vector<std::wstring>& added) {
    if (added.empty())
        return;
    std::wstring text = L"Settings section " + section + L" lacked";
    // Only the first key follows a plain blank: two keys read "lacked A, B".
    const wchar_t* separator = L" ";
    for (const std::wstring& key : added) {
        text += separator + key;
        separator = L", ";
    }
    WriteMainLog(text + L"; their defaults are used");
}
