#pragma once

#include "ZendalDataGuid.h"
#include "ZendiTextManager.h"

#include <string>

// The phrase of the key in the current language.
inline std::wstring PhraseText(const ZendalDataGuid& key) {
    return ZendiTextManager::instance().phraseText(key);
}

inline std::wstring PhraseText(const wchar_t* key) {
    return PhraseText(ZendalDataGuid(key));
}

inline std::wstring PhraseText(const std::wstring& key) {
    return PhraseText(ZendalDataGuid(key));
}
