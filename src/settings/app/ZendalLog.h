#pragma once

#include "SettingsRecord.h"

#include <string>

// One entry of the event log: "cId" (a new GUID, so equal messages stay separate entries), "LogWhen"
// (the local time as the operating system writes it), "LogMessage" (whole, however long) and
// "LogTypeId" (the type key).
class ZendalLog : public SettingsRecord {
public:
    ZendalLog() = default;
    // Echoes the message and a line end to the debug log first; needs the operating-system main object
    // for the GUID and the time (without one it throws BaseException "operator->() NULL PTR").
    ZendalLog(const std::wstring& message, const std::wstring& typeKey);

    std::wstring elementName() const override { return L"log"; }
};
