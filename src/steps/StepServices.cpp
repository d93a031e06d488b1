#include "StepServices.h"

#include "BaseException.h"
#include "ControllerCommandSink.h"
#include "KvTestStep.h"
#include "ZendalOSServices.h"
#include "ZendiTextManager.h"

void SendStepCommand(std::int32_t code, float data1, float data2) {
    ControllerCommandSink::current().send(code, data1, data2, 0);
}

std::wstring StepPhrase(const wchar_t* key) {
    return ZendiTextManager::instance().phraseText(ZendalDataGuid(key));
}

void LogStepNotify(const std::wstring& className, std::int32_t status, std::int32_t io) {
    if (status != 0 && (status & 0x2) == 0)
        ZendalOSServices::installed().writeDebugLog(className + L"::handleNotify(" + std::to_wstring(status) + L", " +
                                                   std::to_wstring(io) + L")\n");
}

KvCoefficientPtr RequiredCoefficient(const KvTestStep& step, const wchar_t* key) {
    KvCoefficientPtr coefficient = step.findCoefficient(ZendalDataGuid(key));
    if (!coefficient)
        throw BaseException("operator->() NULL PTR", __FILE__, __LINE__);
    return coefficient;
}

std::wstring RequiredValueText(const KvTestStep& step, const wchar_t* key) {
    return RequiredCoefficient(step, key)->valueHolder()->toWideString();
}

bool RequiredIsDefined(const KvTestStep& step, const wchar_t* key) {
    return !RequiredCoefficient(step, key)->isUndefined();
}

NimbralOSColor SharedSectionStyle(std::int32_t section) {
    NimbralOSColor colour;
    if (section == 1)
        colour.m_red = 255;
    return colour;
}
