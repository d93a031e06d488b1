/*
 * Sets up a phrase catalogue in two languages and installs it as the ZendiTextManager instance
 * while the object lives. The object keeps its own counted pointers to both lists, so a test can
 * add phrases after the lists were handed to the manager.
 */
#pragma once

#include "SmartCountedPtr.h"
#include "ZendalInstanceSeam.h"
#include "ZendiTextLanguagePhraseList.h"
#include "ZendiTextManager.h"
#include "ZendiTextPhrase.h"

#include <string>

// Phrase tables of the length of a test: German is current, English the default language.
class TestPhrases {
public:
    TestPhrases()
        : m_german(new ZendiTextLanguagePhraseList(L"de", L"Deutsch")),
          m_english(new ZendiTextLanguagePhraseList(L"en", L"English")) {
        m_texts.addLanguageList(m_german);
        m_texts.addLanguageList(m_english);
        m_texts.setCurrentLanguage(L"de");
    }

    void addGerman(const std::wstring& key, const std::wstring& text) { Add(m_german, key, text); }
    void addEnglish(const std::wstring& key, const std::wstring& text) { Add(m_english, key, text); }
    ZendiTextManager& texts() { return m_texts; }

private:
    static void Add(const SmartCountedPtr<ZendiTextLanguagePhraseList>& list, const std::wstring& key,
                    const std::wstring& text) {
        list->addPhrase(SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(key, text, L"")));
    }

    ZendiTextManager m_texts;
    // Stands after m_texts because members are destroyed in reverse order: the scope ends while
    // the manager it points to still exists.
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_use{&m_texts};
    SmartCountedPtr<ZendiTextLanguagePhraseList> m_german;
    SmartCountedPtr<ZendiTextLanguagePhraseList> m_english;
};
