/*
 * Opens the page on the notation in use and hands the value check and the step after loading to
 * the current DisplayFormatPageChecks.
 */
#include "FormDisplayFormatSettings.h"

#include "DisplayFormatPageChecks.h"

// The text must match exactly; anything else, empty text included, opens entry 0.
int FormDisplayFormatSettings::firstEntryIndex() {
    const DisplayFormatManager::RecordPtr current = DisplayFormatManager::instance().currentNotation();
    return current->fieldText(L"SystemOfUnits") == L"EnglishImperialUnits" ? 1 : 0;
}

bool FormDisplayFormatSettings::validateFields(const std::vector<ZendalDataGuid>& keys,
                                               const std::vector<SmartCountedPtr<ZendalData>>& values) {
    return DisplayFormatPageChecks::current().checkValues(keys, values);
}

void FormDisplayFormatSettings::entryShown(int position) {
    DisplayFormatPageChecks::current().recordLoaded(position);
}
