#pragma once

#include "SettingsRecord.h"

#include <string>

// One operator message, keyed by its phrase key, with its two stored switches: "MessageEnabled"
// (default "Yes") and "MessageSuspended" (default "No").
class QuorbitWarningMessage : public SettingsRecord {
public:
    static constexpr const wchar_t* kEnabledKey = L"MessageEnabled";
    static constexpr const wchar_t* kSuspendedKey = L"MessageSuspended";

    // No fields: the record the settings file is read into.
    QuorbitWarningMessage() = default;
    explicit QuorbitWarningMessage(const ZendalDataGuid& key);

    std::wstring elementName() const override { return L"message"; }
};
