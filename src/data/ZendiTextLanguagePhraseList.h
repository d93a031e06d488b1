#pragma once

#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"
#include "ZendiTextPhrase.h"

#include <string>
#include <unordered_map>
#include <vector>

// The phrases of one language. A phrase once added is never replaced, so the first text of a key wins.
class ZendiTextLanguagePhraseList {
public:
    ZendiTextLanguagePhraseList(std::wstring code, std::wstring name)
        : m_languageCode(std::move(code)), m_languageName(std::move(name)) {}
    virtual ~ZendiTextLanguagePhraseList() = default;

    // False, and nothing changes, when the key is present already; an empty pointer throws.
    bool addPhrase(const SmartCountedPtr<ZendiTextPhrase>& phrase);
    bool contains(const ZendalDataGuid& key) const;
    bool findPhrase(const ZendalDataGuid& key, SmartCountedPtr<ZendiTextPhrase>& phrase) const;
    // A missing key throws BaseException; callers ask contains first.
    const std::wstring& text(const ZendalDataGuid& key) const;
    // The key's text, or null when the list lacks the key: one lookup for both questions.
    const std::wstring* textOrNull(const ZendalDataGuid& key) const;

    const std::wstring& languageCode() const { return m_languageCode; }
    const std::wstring& languageName() const { return m_languageName; }
    // Keys in the order their phrases were added.
    const std::vector<std::wstring>& keys() const { return m_keys; }

    // The path of the language's phrase file when it exists but could not be read (damaged or cut
    // short), else empty: the file still holds translations this list lacks, so it is not written over.
    const std::wstring& unreadFilePath() const { return m_unreadFilePath; }
    void setUnreadFilePath(const std::wstring& path) { m_unreadFilePath = path; }

private:
    std::wstring m_languageCode;
    std::wstring m_languageName;
    // Hashed: every shown text and every run's column names are looked up here; the order is m_keys.
    std::unordered_map<std::wstring, SmartCountedPtr<ZendiTextPhrase>> m_phrases;
    std::vector<std::wstring> m_keys;
    std::wstring m_unreadFilePath;
};
