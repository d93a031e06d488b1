#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A forward reader of an XML text of UTF-16 units, element by element, as a coefficient reads its own
// tail back. Failures throw the wide text (std::wstring): "read FAILED" when the text ends or an end tag
// does not match, "readBeginTag FAILED" for another begin tag than asked, "readNextTag FAILED" when no
// tag follows or it is empty.
class TqhReadableXMLFile {
public:
    explicit TqhReadableXMLFile(std::u16string text) : m_text(std::move(text)) {}

    // The name of the next tag, without consuming it.
    std::wstring readNextTag();
    // Consumes the next tag, which must be <name>, and keeps the name for readEndTag.
    void readBeginTag(const std::wstring& name);
    // Consumes the end tag of the last begin tag read.
    void readEndTag();
    // <name>text</name>: the text.
    std::wstring readValue(const std::wstring& name);
    // The same read as a decimal integer; a text that is no integer fails as "read FAILED".
    std::int32_t readIntValue(const std::wstring& name);

private:
    // The next tag's name from the read position; `position` ends after its '>'.
    bool nextTag(std::size_t& position, std::wstring& name) const;

    std::u16string m_text;
    std::size_t m_position = 0;
    std::vector<std::wstring> m_tags;
};
