#pragma once

#include "SettingsRecord.h"

#include <string>

// One named display mode with a free text of its dimensions.
class QuorbitDisplayMode : public SettingsRecord {
public:
    QuorbitDisplayMode() = default;
    // The name is the key's phrase in the language current now, stored whole even when longer than
    // the edit box takes.
    explicit QuorbitDisplayMode(const ZendalDataGuid& key);

    std::wstring elementName() const override { return L"displayMode"; }
};
