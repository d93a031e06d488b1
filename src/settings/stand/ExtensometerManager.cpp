/*
 * Moves extensometer values between the operator's list and the scratch list that the setup page
 * works on. A begin method fills the scratch list and the matching commit method brings its values
 * back, so the list itself stays unchanged in between. The enabled record is searched afresh at
 * each step and not remembered.
 */
#include "ExtensometerManager.h"

#include "NewExtensometerManager.h"
#include "OSMainAccess.h"

namespace {

constexpr const wchar_t* kExtensometerEnabled = L"Enabled";
// The key and "Enabled" are not among them: a copy keeps its own key, and an edited record keeps
// its switch.
constexpr const wchar_t* kCopiedFields[] = {
    L"ExtensometerName",          L"ExtensometerDuzeLength",       L"ExtensometerTensionVolts",
    L"ExtensometerTensionDistance", L"ExtensometerCompressionVolts", L"ExtensometerCompressionDistance",
};

void CopySixFields(Extensometer& from, Extensometer& to) {
    for (const wchar_t* key : kCopiedFields)
        to.setFieldText(key, from.fieldText(key));
}

// A new record under a fresh key with the six fields of `source`, switched on.
SmartCountedPtr<Extensometer> EnabledCopy(Extensometer& source) {
    // "New" does not last: the copy of "ExtensometerName" in the next step overwrites it.
    SmartCountedPtr<Extensometer> copy(new Extensometer(OSMainAccess::current()->newGuid(), L"New"));
    CopySixFields(source, *copy);
    copy->setFieldText(kExtensometerEnabled, L"Yes");
    return copy;
}

} // namespace

std::int32_t ExtensometerManager::enabledIndex() {
    for (std::int32_t index = 0; index < count(); ++index) {
        if (at(index)->fieldEquals(kExtensometerEnabled, L"Yes"))
            return index;
    }
    return -1;
}

void ExtensometerManager::beginNewExtensometer() {
    NewExtensometerManager::instance().reset();
}

void ExtensometerManager::beginEditExtensometer() {
    const std::int32_t index = enabledIndex();
    if (index < 0)
        return;
    // The scratch list gets a record of its own and not the listed one, so edits reach the list
    // only through commitEditExtensometer.
    const SmartCountedPtr<Extensometer> copy = EnabledCopy(*at(index));
    NewExtensometerManager& scratch = NewExtensometerManager::instance();
    scratch.clear();
    scratch.add(copy->recordKey(), copy);
}

void ExtensometerManager::deleteEnabledExtensometer() {
    const std::int32_t index = enabledIndex();
    if (index >= 0)
        removeAt(index);
}

void ExtensometerManager::commitNewExtensometer() {
    // Switching all records off before the append keeps at most one enabled. With A on and B off,
    // both end at "No" and the appended copy is the only "Yes".
    for (std::int32_t index = 0; index < count(); ++index)
        at(index)->setFieldText(kExtensometerEnabled, L"No");
    const SmartCountedPtr<Extensometer> copy =
        EnabledCopy(*NewExtensometerManager::instance().firstRecord("Extensometer"));
    add(copy->recordKey(), copy);
}

void ExtensometerManager::commitEditExtensometer() {
    // The target is the record enabled now, so the switch must not move between begin and commit.
    // With none enabled the scratch values are not taken over.
    const std::int32_t index = enabledIndex();
    if (index < 0)
        return;
    CopySixFields(*NewExtensometerManager::instance().firstRecord("Extensometer"), *at(index));
}

VANTREL_CATALOGUE_MADE(ExtensometerManager, Extensometer);
