/*
 * By default deleting removes the run, and any run may be deleted.
 */
#include "Cfr11Settings.h"

Cfr11Settings::Cfr11Settings() {
    addField(L"cId", kRecordKey, 0);
    addField(L"DeleteRunOrMarkDeleted", L"DOMDelete", 5, L"ListDOM");
    addField(L"AllowDeleteOnlyLastRun", L"No", 5, L"FF26557B-8383-4E66-B422-656FFDD7EAEB");
}
