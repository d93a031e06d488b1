#pragma once

#include "SettingsRecord.h"

#include <cstdint>
#include <string>

// The eight digital lines of the controller board, numbered 3 to 10: for each its name
// ("InputLine<n>"), its use ("IOType<n>": "IOUnused", "IOInput" or "IOOutput"), the level an output
// takes at controller set-up ("IOWakeup<n>") and a free text ("VSLine<n>", lines 3 to 9 only). Line n
// is line index n - 3 in the controller's line commands and bit n - 3 of a sample's line word.
class InputLineSettings : public SettingsRecord {
public:
    static constexpr std::int32_t kFirstLine = 3;
    static constexpr std::int32_t kLastLine = 10;

    // No fields: the record the settings file is read into.
    InputLineSettings() = default;
    explicit InputLineSettings(const ZendalDataGuid& id);

    std::wstring elementName() const override { return L"inputLineSettings"; }
    // Earlier versions named line n "Line n"; a name that is exactly that becomes "io<n>". A record
    // without one of the name fields throws BaseException "operator->() NULL PTR".
    void afterLoad() override;

    // The key of line n's field of the given kind: lineKey(L"IOType", 5) is "IOType5".
    static std::wstring lineKey(const wchar_t* kind, std::int32_t line);
};
