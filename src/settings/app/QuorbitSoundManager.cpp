/*
 * Keeps the sound switches and answers whether a sound is on. One table feeds the constructor, the
 * defaults and the check after loading, so the three agree.
 */
#include "QuorbitSoundManager.h"

#include "MergeDefaultFields.h"

#include <vector>

namespace {

struct FixedSwitch {
    const wchar_t* key;
    const wchar_t* enabled;
};

const FixedSwitch kFixedSwitches[] = {
    {QuorbitSoundManager::kButtonPressKey, L"Yes"},
    {QuorbitSoundManager::kTestPassKey, L"No"},
    {QuorbitSoundManager::kTestFailKey, L"No"},
};

} // namespace

QuorbitSoundManager::QuorbitSoundManager() {
    for (const FixedSwitch& fixed : kFixedSwitches)
        addRecord(new QuorbitSound(ZendalDataGuid(fixed.key), fixed.enabled));
}

std::wstring QuorbitSoundManager::defaultEnabled(const ZendalDataGuid& key) {
    for (const FixedSwitch& fixed : kFixedSwitches) {
        if (key.toWideString() == fixed.key)
            return fixed.enabled;
    }
    return L"No";
}

void QuorbitSoundManager::afterLoad() {
    std::vector<std::wstring> lacking;
    // These keys are only reported; isSoundEnabled answers for them from the table.
    for (const FixedSwitch& fixed : kFixedSwitches) {
        if (!holdsRecord(ZendalDataGuid(fixed.key)))
            lacking.push_back(fixed.key);
    }
    for (std::int32_t i = 0; i < size(); ++i) {
        const RecordPtr sound = at(i);
        if (sound->holdsField(QuorbitSound::kEnabledKey))
            continue;
        const ZendalDataGuid key = sound->recordKey();
        sound->addField(QuorbitSound::kEnabledKey, defaultEnabled(key), 1, 500, 0, 0);
        // A stored "TestPassSound" record without its switch gets "No" and is reported as
        // "TestPassSound.SoundEnabled".
        lacking.push_back(key.toWideString() + L"." + QuorbitSound::kEnabledKey);
    }
    ReportMergedDefaults(elementName(), lacking);
}

bool QuorbitSoundManager::holdsRecord(const ZendalDataGuid& key) {
    // containsKey must come first, since atKey would leave an empty entry under a missing key; the
    // pointer test rejects an empty entry left by an earlier lookup.
    return containsKey(key) && atKey(key).get() != nullptr;
}

bool QuorbitSoundManager::isSoundEnabled(const ZendalDataGuid& key) {
    if (!holdsRecord(key))
        return defaultEnabled(key) == L"Yes";
    const RecordPtr sound = record(key);
    // Checked first because fieldEquals throws on a missing field.
    if (!sound->holdsField(QuorbitSound::kEnabledKey))
        return defaultEnabled(key) == L"Yes";
    return sound->fieldEquals(QuorbitSound::kEnabledKey, L"Yes");
}

VANTREL_CATALOGUE_MADE(QuorbitSoundManager, QuorbitSound);
