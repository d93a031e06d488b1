#include "PhraseTextOrKey.h"

#include "ZendiTextManager.h"

std::wstring PhraseTextOrKey(const ZendalDataGuid& key) {
    std::wstring text = ZendiTextManager::instance().phraseText(key);
    return text == ZendiTextManager::kTextNotFound ? key.text() : text;
}
