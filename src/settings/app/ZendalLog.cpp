/*
 * Echoes a message to the shared-memory log, then builds its event-log entry. Because the echo
 * comes first, the message is already written there if getting the GUID or the time throws.
 */
#include "ZendalLog.h"

#include "NimbralOSDateTime.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "SharedMemoryLog.h"

ZendalLog::ZendalLog(const std::wstring& message, const std::wstring& typeKey) {
    SharedMemoryLog::instance().write(message.c_str());
    SharedMemoryLog::instance().write(L"\n");
    const SmartCountedPtr<NimbralOSMain> osMain = OSMainAccess::current();
    addField(L"cId", osMain->newGuid().toWideString(), 0);
    addField(L"LogWhen", osMain->newDateTime()->toDisplayText(), 1, 20, 0, 0);
    addField(L"LogMessage", message, 1, 80, 0, 0);
    addField(L"LogTypeId", typeKey, 1, 40, 0, 0);
}
