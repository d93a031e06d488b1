/*
 * Gathers what is written in one byte string: wide text is converted to UTF-16LE, narrow text and
 * raw bytes go in unchanged, and the escaped forms replace the XML specials before they call the
 * plain forms.
 */
#include "MemoryFileForWriting.h"

#include "ZendiTextConversion.h"

namespace {

// One pass over the source, so the "&" that an entity brings in is not escaped again.
template <class Text> Text XmlEscaped(const Text& text) {
    Text escaped;
    escaped.reserve(text.size());
    for (const auto c : text) {
        const char* entity = nullptr;
        switch (c) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '"': entity = "&quot;"; break;
        case '\'': entity = "&apos;"; break;
        default: escaped += c; continue;
        }
        for (; *entity; ++entity)
            escaped += static_cast<typename Text::value_type>(*entity);
    }
    return escaped;
}

} // namespace

bool MemoryFileForWriting::writeBytes(const void* data, int count) {
    // A negative count would become a huge size in the cast.
    if (count > 0)
        m_bytes.append(static_cast<const char*>(data), static_cast<std::size_t>(count));
    return true;
}

void MemoryFileForWriting::writeWideEscaped(const std::wstring& text) {
    writeWide(XmlEscaped(text));
}

void MemoryFileForWriting::writeWide(const std::wstring& text) {
    m_bytes += Vantrel::Text::ToUtf16LeBytes(text);
}

void MemoryFileForWriting::writeNarrowEscaped(const std::string& text) {
    writeNarrow(XmlEscaped(text));
}
