#pragma once

#include "PhraseCount.h"
#include "ZendalDataGuid.h"

#include <string>

// One translated phrase: its key, the text shown, a second text (empty as built) and the English text
// that a phrase file gives beside each translation for the translation editor.
class ZendiTextPhrase {
public:
    ZendiTextPhrase(const ZendalDataGuid& key, std::wstring text, std::wstring secondText)
        : m_key(key), m_text(std::move(text)), m_secondText(std::move(secondText)) {}
    virtual ~ZendiTextPhrase() = default;

    const ZendalDataGuid& key() const { return m_key; }
    const std::wstring& text() const { return m_text; }
    void setText(const std::wstring& text) {
        m_text = text;
        PhraseCount::changed();
    }
    const std::wstring& secondText() const { return m_secondText; }
    const std::wstring& englishPhrase() const { return m_englishPhrase; }
    void setEnglishPhrase(const std::wstring& englishPhrase) { m_englishPhrase = englishPhrase; }

private:
    ZendalDataGuid m_key;
    std::wstring m_text;
    std::wstring m_secondText;
    std::wstring m_englishPhrase;
};
