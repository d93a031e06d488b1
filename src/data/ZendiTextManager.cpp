#include "ZendiTextManager.h"

#include "ZendalInstanceSeam.h"
#include "ZendiTextMisses.h"

#include <atomic>
#include <mutex>
#include <set>

namespace {

std::atomic<ZendiTextManager::CurLanguageWriter> gCurLanguageWriter{nullptr};

struct Misses {
    std::mutex lock;
    std::set<std::wstring> phrases;
    std::set<std::wstring> definitions;
};

Misses& TheMisses() {
    static Misses* const misses = new Misses();
    return *misses;
}

std::vector<std::wstring> Listed(const std::set<std::wstring>& keys) {
    const std::lock_guard<std::mutex> hold(TheMisses().lock);
    return {keys.begin(), keys.end()};
}

void Note(std::set<std::wstring>& keys, const ZendalDataGuid& key) {
    const std::lock_guard<std::mutex> hold(TheMisses().lock);
    keys.insert(key.text());
}

SmartCountedPtr<ZendiTextPhraseDefinition> DefinitionOrThrow(const ZendalDataGuid& key) {
    SmartCountedPtr<ZendiTextPhraseDefinition> definition =
        ZendiTextManager::instance().phraseDefinition(key);
    if (definition)
        return definition;
    NoteMissedDefinition(key);
    throw BaseException("operator->() NULL PTR", "SmartCountedPtr", 56, "ZendiTextPhraseDefinition");
}

} // namespace

ZendiTextManager& ZendiTextManager::instance() {
    if (ZendiTextManager* fake = ZendalInstanceSeam<ZendiTextManager>::override())
        return *fake;
    static ZendiTextManager* const theInstance = new ZendiTextManager();
    return *theInstance;
}

void ZendiTextManager::addLanguageList(const SmartCountedPtr<ZendiTextLanguagePhraseList>& list) {
    m_languageLists[ZendalDataGuid(list->languageCode())] = list;
}

void ZendiTextManager::addDefinition(const SmartCountedPtr<ZendiTextPhraseDefinition>& definition) {
    m_definitionsByKey[definition->key()] = definition;
    m_definitions.push_back(definition);
}

const ZendiTextLanguagePhraseList* ZendiTextManager::listHolding(const std::wstring& code,
                                                                 const ZendalDataGuid& key) const {
    const auto found = m_languageLists.find(ZendalDataGuid(code));
    if (found == m_languageLists.end() || !found->second || !found->second->contains(key))
        return nullptr;
    return found->second.get();
}

std::wstring ZendiTextManager::phraseText(const ZendalDataGuid& key) const {
    if (const ZendiTextLanguagePhraseList* current = listHolding(m_currentLanguage, key))
        return current->text(key);
    return defaultPhraseText(key);
}

std::wstring ZendiTextManager::defaultPhraseText(const ZendalDataGuid& key) const {
    if (const ZendiTextLanguagePhraseList* fallback = listHolding(m_defaultLanguage, key))
        return fallback->text(key);
    NoteMissedPhrase(key);
    return kTextNotFound;
}

bool ZendiTextManager::hasDefaultPhrase(const ZendalDataGuid& key) const {
    return listHolding(m_defaultLanguage, key) != nullptr;
}

bool ZendiTextManager::hasPhrase(const ZendalDataGuid& key) const {
    return listHolding(m_currentLanguage, key) != nullptr || hasDefaultPhrase(key);
}

SmartCountedPtr<ZendiTextPhraseDefinition>
ZendiTextManager::phraseDefinition(const ZendalDataGuid& key) const {
    const auto found = m_definitionsByKey.find(key);
    return found == m_definitionsByKey.end() ? SmartCountedPtr<ZendiTextPhraseDefinition>() : found->second;
}

SmartCountedPtr<ZendiTextLanguagePhraseList> ZendiTextManager::languageList(const std::wstring& code) {
    return m_languageLists[ZendalDataGuid(code)];
}

void ZendiTextManager::setCurrentLanguage(const std::wstring& code) {
    if (const CurLanguageWriter writer = gCurLanguageWriter.load())
        writer(code);
    m_currentLanguage = code;
}

void ZendiTextManager::setCurLanguageWriter(CurLanguageWriter writer) {
    gCurLanguageWriter.store(writer);
}

std::wstring PhraseTextOf(const ZendalDataGuid& key) {
    return ZendiTextManager::instance().phraseText(key);
}

std::int32_t PhraseDisplayWidth(const ZendalDataGuid& key) {
    return DefinitionOrThrow(key)->displayWidthForFontSize();
}

std::int32_t PhraseDisplayHeight(const ZendalDataGuid& key) {
    return DefinitionOrThrow(key)->displayHeightForFontSize();
}

std::vector<std::wstring> MissedPhraseKeys() {
    return Listed(TheMisses().phrases);
}

std::vector<std::wstring> MissedDefinitionKeys() {
    return Listed(TheMisses().definitions);
}

void ForgetMissedPhrases() {
    const std::lock_guard<std::mutex> hold(TheMisses().lock);
    TheMisses().phrases.clear();
    TheMisses().definitions.clear();
}

void NoteMissedPhrase(const ZendalDataGuid& key) {
    // A text with a blank (a label a view tries as a key) is no key a phrase file can hold.
    if (key.text().find(L' ') != std::wstring::npos)
        return;
    Note(TheMisses().phrases, key);
}

void NoteMissedDefinition(const ZendalDataGuid& key) {
    Note(TheMisses().definitions, key);
}
