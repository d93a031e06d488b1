#include "ZendiTextManager.h"

#include "PhraseCount.h"
#include "ZendalInstanceSeam.h"
#include "ZendiTextMisses.h"

#include <array>
#include <atomic>
#include <cstdint>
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

// A text found under a key, kept while the same manager answers and PhraseCount stays: the same keys are
// asked at every computation of a run's results and at every paint. Per thread, as a reader elsewhere
// asks its own.
struct FoundPhrase {
    const ZendiTextManager* manager = nullptr;
    std::uint64_t stamp = 0;
    std::wstring key;
    std::wstring text;
};

// Two texts a place, the last found first, so that keys of one place asked in turn are both kept.
constexpr std::size_t kFoundPhrasePlaces = 64;
using FoundPhrasePlace = std::array<FoundPhrase, 2>;

// Where a key's text is kept: from its length and three of its units, as a clash costs only a lookup.
FoundPhrasePlace& FoundPhrasePlaceOf(const std::wstring& key) {
    thread_local std::array<FoundPhrasePlace, kFoundPhrasePlaces> found;
    if (key.empty())
        return found[0];
    const auto unit = [&key](std::size_t at) { return static_cast<std::size_t>(key[at]); };
    return found[(key.size() * 31 + unit(0) * 7 + unit(key.size() / 2) * 131 + unit(key.size() - 1)) %
                 kFoundPhrasePlaces];
}

bool HoldsFound(const FoundPhrase& kept, const ZendiTextManager& manager, std::uint64_t stamp,
                const std::wstring& key) {
    return kept.manager == &manager && kept.stamp == stamp && kept.key == key;
}

const std::wstring& KeepFound(FoundPhrasePlace& place, const ZendiTextManager& manager, std::uint64_t stamp,
                              const std::wstring& key, const std::wstring& text) {
    std::swap(place[0], place[1]);
    FoundPhrase& kept = place[0];
    kept.manager = &manager;
    kept.stamp = stamp;
    kept.key = key;
    kept.text = text;
    return text;
}

// What a key without a text in either language answers, noted.
std::wstring MissedPhraseText(const ZendalDataGuid& key) {
    NoteMissedPhrase(key);
    return ZendiTextManager::kTextNotFound;
}

} // namespace

ZendiTextManager& ZendiTextManager::instance() {
    if (ZendiTextManager* fake = ZendalInstanceSeam<ZendiTextManager>::override())
        return *fake;
    static ZendiTextManager* const theInstance = new ZendiTextManager();
    return *theInstance;
}

ZendiTextManager::ZendiTextManager() {
    listsChanged();
}

ZendiTextManager::~ZendiTextManager() {
    PhraseCount::changed();
}

void ZendiTextManager::addLanguageList(const SmartCountedPtr<ZendiTextLanguagePhraseList>& list) {
    m_languageLists[ZendalDataGuid(list->languageCode())] = list;
    listsChanged();
}

void ZendiTextManager::addDefinition(const SmartCountedPtr<ZendiTextPhraseDefinition>& definition) {
    m_definitionsByKey[definition->key()] = definition;
    m_definitions.push_back(definition);
}

const ZendiTextLanguagePhraseList* ZendiTextManager::listOf(const std::wstring& code) const {
    const auto found = m_languageLists.find(ZendalDataGuid(code));
    return found == m_languageLists.end() ? nullptr : found->second.get();
}

void ZendiTextManager::listsChanged() {
    m_currentList = listOf(m_currentLanguage);
    m_defaultList = listOf(m_defaultLanguage);
    PhraseCount::changed();
}

// One lookup a list: asked for every shown text and at every computation of a run's results. A missing
// key is looked up (and noted) every time.
std::wstring ZendiTextManager::phraseText(const ZendalDataGuid& key) const {
    FoundPhrasePlace& place = FoundPhrasePlaceOf(key.text());
    const std::uint64_t stamp = PhraseCount::stamp();
    for (const FoundPhrase& kept : place)
        if (HoldsFound(kept, *this, stamp, key.text()))
            return kept.text;
    const std::wstring* text = m_currentList ? m_currentList->textOrNull(key) : nullptr;
    if (!text)
        text = defaultTextOrNull(key);
    return text ? KeepFound(place, *this, stamp, key.text(), *text) : MissedPhraseText(key);
}

std::wstring ZendiTextManager::defaultPhraseText(const ZendalDataGuid& key) const {
    const std::wstring* const text = defaultTextOrNull(key);
    return text ? *text : MissedPhraseText(key);
}

const std::wstring* ZendiTextManager::defaultTextOrNull(const ZendalDataGuid& key) const {
    return m_defaultList ? m_defaultList->textOrNull(key) : nullptr;
}

bool ZendiTextManager::hasDefaultPhrase(const ZendalDataGuid& key) const {
    return m_defaultList && m_defaultList->contains(key);
}

bool ZendiTextManager::hasPhrase(const ZendalDataGuid& key) const {
    return (m_currentList && m_currentList->contains(key)) || hasDefaultPhrase(key);
}

SmartCountedPtr<ZendiTextPhraseDefinition>
ZendiTextManager::phraseDefinition(const ZendalDataGuid& key) const {
    const auto found = m_definitionsByKey.find(key);
    return found == m_definitionsByKey.end() ? SmartCountedPtr<ZendiTextPhraseDefinition>() : found->second;
}

SmartCountedPtr<ZendiTextLanguagePhraseList> ZendiTextManager::languageList(const std::wstring& code) {
    SmartCountedPtr<ZendiTextLanguagePhraseList> list = m_languageLists[ZendalDataGuid(code)];
    listsChanged(); // the list handed out may be changed through it
    return list;
}

void ZendiTextManager::setCurrentLanguage(const std::wstring& code) {
    if (const CurLanguageWriter writer = gCurLanguageWriter.load())
        writer(code);
    m_currentLanguage = code;
    listsChanged();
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
