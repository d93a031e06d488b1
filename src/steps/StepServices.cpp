#include "StepServices.h"

#include "ControllerCommandSink.h"
#include "ZendalOSServices.h"
#include "ZendiTextManager.h"

void SendStepCommand(std::int32_t code, float data1) {
    ControllerCommandSink::current().send(code, data1, 0, 0);
}

std::wstring StepPhrase(const wchar_t* key) {
    return ZendiTextManager::instance().phraseText(ZendalDataGuid(key));
}

void LogStepNotify(const std::wstring& className, std::int32_t status, std::int32_t io) {
    if (status != 0 && (status & 0x2) == 0)
        ZendalOSServices::installed().writeDebugLog(className + L"::handleNotify(" + std::to_wstring(status) + L", " +
                                                   std::to_wstring(io) + L")\n");
}
