/*
 * Reads tags strictly forward through one text, with a read position and a stack of open names as
 * its shared state. Each begin tag read pushes its name and each end tag read pops one, so the
 * calls must nest as the elements do. Only the peek leaves the position alone.
 */
#include "TqhReadableXMLFile.h"

#include <cerrno>
#include <cstdint>
#include <cwchar>

namespace {

const std::wstring kReadFailed = L"read FAILED";

} // namespace

bool TqhReadableXMLFile::nextTag(std::size_t& position, std::wstring& name) const {
    std::size_t at = m_text.find(u'<', position);
    if (at == std::u16string::npos)
        return false;
    const std::size_t close = m_text.find(u'>', at + 1);
    if (close == std::u16string::npos)
        return false;
    // The name is everything between the brackets, so an end tag keeps its slash and attributes
    // would count as part of the name. Text before the tag is skipped. On failure neither argument
    // has changed.
    name.assign(m_text.begin() + static_cast<std::ptrdiff_t>(at + 1),
                m_text.begin() + static_cast<std::ptrdiff_t>(close));
    position = close + 1;
    return true;
}

std::wstring TqhReadableXMLFile::readNextTag() {
    std::size_t position = m_position;
    std::wstring name;
    if (!nextTag(position, name) || name.empty())
        throw std::wstring(L"readNextTag FAILED");
    return name;
}

void TqhReadableXMLFile::readBeginTag(const std::wstring& name) {
    std::wstring found;
    if (!nextTag(m_position, found))
        throw kReadFailed;
    if (found != name)
        throw std::wstring(L"readBeginTag FAILED");
    m_tags.push_back(name);
}

void TqhReadableXMLFile::readEndTag() {
    if (m_tags.empty())
        throw kReadFailed;
    const std::wstring expected = L"/" + m_tags.back();
    // Popped before the check, so a mismatch still closes the name on the stack.
    m_tags.pop_back();
    std::wstring found;
    if (!nextTag(m_position, found) || found != expected)
        throw kReadFailed;
}

std::wstring TqhReadableXMLFile::readValue(const std::wstring& name) {
    readBeginTag(name);
    const std::size_t end = m_text.find(u'<', m_position);
    if (end == std::u16string::npos)
        throw kReadFailed;
    std::wstring value(m_text.begin() + static_cast<std::ptrdiff_t>(m_position),
                       m_text.begin() + static_cast<std::ptrdiff_t>(end));
    // Stops on the '<' itself, so that readEndTag finds the end tag there; a nested element fails
    // at that point.
    m_position = end;
    readEndTag();
    return value;
}

std::int32_t TqhReadableXMLFile::readIntValue(const std::wstring& name) {
    const std::wstring text = readValue(name);
    wchar_t* stop = nullptr;
    // wcstol sets errno on overflow but never clears it, so an old error would otherwise fail a
    // good number.
    errno = 0;
    const long value = std::wcstol(text.c_str(), &stop, 10);
    // The whole text must be used up: "12x" fails. The explicit limits matter where long is wider
    // than 32 bits.
    if (text.empty() || stop == text.c_str() || *stop != L'\0' || errno != 0 || value < INT32_MIN ||
        value > INT32_MAX)
        throw kReadFailed;
    return static_cast<std::int32_t>(value);
}
