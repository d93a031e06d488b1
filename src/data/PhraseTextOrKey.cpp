#include "PhraseTextOrKey.h"

#include "ZendiTextManager.h"

std::wstring PhraseTextOrKey(const ZendalDataGuid& key) {
    const ZendiTextManager& texts = ZendiTextManager::instance();
    // Asked first, so a label tried as a key is not recorded as a phrase the files lack.
    return texts.hasPhrase(key) ? texts.phraseText(key) : key.text();
}
