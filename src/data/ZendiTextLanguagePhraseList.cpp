/*
 * Keeps one language's phrases in a hash map for lookup, with a separate vector of keys for their
 * order. Adding fills both together, and the lookups differ only in how they answer a missing key:
 * false, null or an exception.
 */
#include "ZendiTextLanguagePhraseList.h"

bool ZendiTextLanguagePhraseList::addPhrase(const SmartCountedPtr<ZendiTextPhrase>& phrase) {
    const std::wstring key = phrase->key().toWideString();
    if (m_phrases.find(key) != m_phrases.end())
        return false;
    m_phrases.emplace(key, phrase);
    m_keys.push_back(key);
    // Moves the stamp that ZendiTextManager::phraseText compares, so texts it kept from before are
    // looked up again. A refused duplicate returns earlier and leaves the stamp alone.
    PhraseCount::changed();
    return true;
}

bool ZendiTextLanguagePhraseList::contains(const ZendalDataGuid& key) const {
    return m_phrases.find(key.text()) != m_phrases.end();
}

bool ZendiTextLanguagePhraseList::findPhrase(const ZendalDataGuid& key,
                                             SmartCountedPtr<ZendiTextPhrase>& phrase) const {
    const auto found = m_phrases.find(key.text());
    if (found == m_phrases.end())
        return false;
    phrase = found->second;
    return true;
}

const std::wstring& ZendiTextLanguagePhraseList::text(const ZendalDataGuid& key) const {
    const auto found = m_phrases.find(key.text());
    if (found == m_phrases.end())
        throw BaseException("text() UNKNOWN PHRASE KEY", "ZendiTextLanguagePhraseList", __LINE__);
    return found->second->text();
}

const std::wstring* ZendiTextLanguagePhraseList::textOrNull(const ZendalDataGuid& key) const {
    const auto found = m_phrases.find(key.text());
    return found == m_phrases.end() ? nullptr : &found->second->text();
}
