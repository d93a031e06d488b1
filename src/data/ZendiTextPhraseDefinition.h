/*
 * Keeps one phrase key together with the display measures that belong to it. The key and the four
 * numbers come in through the constructor and have no setter; the three texts start empty and are
 * replaced together by setTexts. The getters of the key and the texts give references into the
 * object, so such a reference lasts only as long as the object, and a text reference shows the new
 * words after a later setTexts.
 */
#pragma once

#include "ZendalDataGuid.h"

#include <cstdint>
#include <string>

// The font size and box size in which a phrase key's text is shown, and whether it is translated.
class ZendiTextPhraseDefinition {
public:
    ZendiTextPhraseDefinition(const ZendalDataGuid& key, std::int32_t fontSize,
                              std::int32_t displayWidthForFontSize, std::int32_t displayHeightForFontSize,
                              std::int32_t translatable)
        : m_key(key), m_fontSize(fontSize), m_displayWidthForFontSize(displayWidthForFontSize),
          m_displayHeightForFontSize(displayHeightForFontSize), m_translatable(translatable) {}
    virtual ~ZendiTextPhraseDefinition() = default;

    void setTexts(const std::wstring& first, const std::wstring& second, const std::wstring& third) {
        m_firstText = first;
        m_secondText = second;
        m_thirdText = third;
    }

    const ZendalDataGuid& key() const { return m_key; }
    std::int32_t fontSize() const { return m_fontSize; }
    std::int32_t displayWidthForFontSize() const { return m_displayWidthForFontSize; }
    std::int32_t displayHeightForFontSize() const { return m_displayHeightForFontSize; }
    std::int32_t translatable() const { return m_translatable; }
    const std::wstring& firstText() const { return m_firstText; }
    const std::wstring& secondText() const { return m_secondText; }
    const std::wstring& thirdText() const { return m_thirdText; }

private:
    ZendalDataGuid m_key;
    std::int32_t m_fontSize;
    std::int32_t m_displayWidthForFontSize;
    std::int32_t m_displayHeightForFontSize;
    // Kept as the integer that was given, not narrowed to 0 or 1, so a reader gets back the same
    // number.
    std::int32_t m_translatable;
    std::wstring m_firstText;
    std::wstring m_secondText;
    std::wstring m_thirdText;
};
