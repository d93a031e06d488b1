#pragma once

#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"
#include "ZendiTextLanguagePhraseList.h"
#include "ZendiTextPhraseDefinition.h"

#include <map>
#include <string>
#include <vector>

// The translated texts of the interface: phrase lists by language code, the phrase definitions, the
// default language ("en") and the current one. GUI thread only.
class ZendiTextManager {
public:
    static constexpr const wchar_t* kTextNotFound = L"Text Not Found";

    // The one manager, made on first use with both language codes "en" (a test may put a double in its
    // place through ZendalInstanceSeam).
    static ZendiTextManager& instance();

    // Both move PhraseCount: another manager may come to the same address.
    ZendiTextManager();
    virtual ~ZendiTextManager();
    ZendiTextManager(const ZendiTextManager&) = delete;
    ZendiTextManager& operator=(const ZendiTextManager&) = delete;

    // Stores the list under its code, replacing one stored there before; an empty pointer throws.
    void addLanguageList(const SmartCountedPtr<ZendiTextLanguagePhraseList>& list);
    // Stores the definition under its key (replacing) and appends it to the ordered list; an empty pointer
    // throws.
    void addDefinition(const SmartCountedPtr<ZendiTextPhraseDefinition>& definition);

    // The text in the current language, else in the default language, else "Text Not Found".
    std::wstring phraseText(const ZendalDataGuid& key) const;
    std::wstring defaultPhraseText(const ZendalDataGuid& key) const;
    bool hasDefaultPhrase(const ZendalDataGuid& key) const;
    // Whether the current or the default language holds the key.
    bool hasPhrase(const ZendalDataGuid& key) const;
    // The definition under the key, or an empty pointer; nothing is inserted.
    SmartCountedPtr<ZendiTextPhraseDefinition> phraseDefinition(const ZendalDataGuid& key) const;
    // The list under the code; a code without a list answers an empty pointer and keeps an empty entry.
    SmartCountedPtr<ZendiTextLanguagePhraseList> languageList(const std::wstring& code);
    const std::vector<SmartCountedPtr<ZendiTextPhraseDefinition>>& definitions() const {
        return m_definitions;
    }

    const std::wstring& currentLanguage() const { return m_currentLanguage; }
    const std::wstring& defaultLanguage() const { return m_defaultLanguage; }
    // Stores the code in the desktop settings' "CurLanguage" and makes it the current language.
    void setCurrentLanguage(const std::wstring& code);

    // The desktop settings sit above this folder: their owner installs the writer of "CurLanguage".
    using CurLanguageWriter = void (*)(const std::wstring& code);
    static void setCurLanguageWriter(CurLanguageWriter writer);

private:
    // The default language's text of the key, in place; none without it.
    const std::wstring* defaultTextOrNull(const ZendalDataGuid& key) const;
    const ZendiTextLanguagePhraseList* listOf(const std::wstring& code) const;
    // Finds the current and the default list again and moves PhraseCount.
    void listsChanged();

    std::vector<SmartCountedPtr<ZendiTextPhraseDefinition>> m_definitions;
    std::map<ZendalDataGuid, SmartCountedPtr<ZendiTextPhraseDefinition>> m_definitionsByKey;
    std::map<ZendalDataGuid, SmartCountedPtr<ZendiTextLanguagePhraseList>> m_languageLists;
    std::wstring m_defaultLanguage = L"en";
    std::wstring m_currentLanguage = L"en";
    // The lists of the current and the default language (null for none), found whenever the lists or the
    // current language change rather than at every lookup.
    const ZendiTextLanguagePhraseList* m_currentList = nullptr;
    const ZendiTextLanguagePhraseList* m_defaultList = nullptr;
};

// The installed manager's text of the key, as phraseText gives it.
std::wstring PhraseTextOf(const ZendalDataGuid& key);

// The box size of a key's definition; a key without a definition throws BaseException.
std::int32_t PhraseDisplayWidth(const ZendalDataGuid& key);
std::int32_t PhraseDisplayHeight(const ZendalDataGuid& key);
