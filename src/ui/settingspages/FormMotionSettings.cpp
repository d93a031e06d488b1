/*
 * Checks the typed maximum velocity and reports a refusal both in the main log and as a message on
 * screen.
 */
#include "FormMotionSettings.h"

#include "LayoutCodes.h"
#include "MainLog.h"
#include "TarvishProduct.h"
#include "ZendiTextManager.h"

bool FormMotionSettings::validateFields(const std::vector<ZendalDataGuid>& keys,
                                        const std::vector<SmartCountedPtr<ZendalData>>& values) {
    // Keys and values are paired by position, and the loop ends with the shorter vector. Keys
    // other than "MaxVelocity" pass unchecked here.
    for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) {
        if (keys[i] != ZendalDataGuid(L"MaxVelocity"))
            continue;
        const std::wstring typed = values[i]->toWideString();
        if (MotionManager::acceptsMaxVelocity(typed))
            continue;
        WriteMainLog(L"MaxVelocity \"" + typed + L"\" is not a number above 0; the stored value is kept");
        TarvishProduct::instance().postMessage(
            ZendalDataGuid(L"PermanentError"), LayoutCode::kEvent,
            ZendiTextManager::instance().phraseText(ZendalDataGuid(L"MaxVelocityRefused")) + L"\n" + typed,
            {}, {}, {}, {});
        // The first refusal ends the check, so one call posts one message at most.
        return false;
    }
    return true;
}
