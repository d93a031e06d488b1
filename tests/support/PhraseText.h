#pragma once

#include "ZendiTextManager.h"

#include <string>

// The text a phrase key shows in the current language.
inline std::wstring Phrase(const wchar_t* key) {
    return ZendiTextManager::instance().phraseText(ZendalDataGuid(key));
}
