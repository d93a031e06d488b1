/*
 * Builds one switch record from its key and starting state.
 */
#include "QuorbitSound.h"

QuorbitSound::QuorbitSound(const ZendalDataGuid& key, const std::wstring& enabled) {
    addField(L"cId", key.toWideString(), 0);
    addField(kEnabledKey, enabled, 1, 500, 0, 0);
}
