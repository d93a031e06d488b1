/*
 * Holds an INI file as a list of lines and edits it without disturbing the rest. The constructor
 * settles the encoding from the leading mark, then cuts the bytes into lines, and parseLine
 * classifies each one and notes where its value lies. Lookups compare decoded names but take the
 * value from the raw bytes. setValue checks its arguments before it changes a line, and bytes()
 * joins the mark, contents and line ends again. Positions within a line count code units, one or
 * two bytes wide, so they are multiplied by the unit width before they index raw bytes.
 */
#include "IniFile.h"

#include "ZendiTextConversion.h"

namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
constexpr char kUtf16Mark[] = "\xFF\xFE";
// Lies above the range of a byte, so it equals no syntax character and is no blank.
constexpr unsigned kNotAscii = 0x100;

// Upper and lower case lie 32 apart in both ranges: 0xC4 becomes 0xE4. Without the exception, the
// multiplication sign 0xD7 would fold to the division sign 0xF7. Letters beyond Latin-1 are
// compared exactly.
wchar_t Folded(wchar_t c) {
    if (c >= L'A' && c <= L'Z')
        return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) // Latin-1 capitals, not the multiplication sign
        return c + 32;
    return c;
}

bool SameName(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Folded(a[i]) != Folded(b[i]))
            return false;
    return true;
}

std::wstring_view Trimmed(std::wstring_view text) {
    while (!text.empty() && IsCLocaleBlank(static_cast<unsigned>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && IsCLocaleBlank(static_cast<unsigned>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool IsQuote(wchar_t c) {
    return c == L'"' || c == L'\'';
}

// The length test keeps a lone quote character from counting as its own pair.
bool IsQuoted(std::wstring_view text) {
    return text.size() >= 2 && IsQuote(text.front()) && text.front() == text.back();
}

// The code units of a line's raw bytes, seen only as far as the INI syntax needs: ASCII or not.
class Units {
public:
    Units(std::string_view raw, std::size_t width) : m_raw(raw), m_width(width) {}

    // Rounds down, so half a UTF-16 unit at the end is not counted and at() never reads past the
    // bytes for an index below the size.
    std::size_t size() const { return m_raw.size() / m_width; }
    unsigned at(std::size_t index) const {
        const auto low = static_cast<unsigned char>(m_raw[index * m_width]);
        // A low byte alone could mislead: U+0A3D has the low byte of '=', but its high byte 0A
        // marks it as not ASCII. In UTF-8 the bytes of a multi-byte character are all 0x80 or
        // more, so they can't pass for syntax either.
        if (m_width == 2 && m_raw[index * m_width + 1] != 0)
            return kNotAscii;
        return low < 0x80 ? low : kNotAscii;
    }
    // Answers size() when the unit is absent; callers test for that value instead of npos.
    std::size_t find(unsigned c, std::size_t from) const {
        for (std::size_t i = from; i < size(); ++i)
            if (at(i) == c)
                return i;
        return size();
    }
    std::size_t skipBlanks(std::size_t from, std::size_t to) const {
        while (from < to && IsCLocaleBlank(at(from)))
            ++from;
        return from;
    }
    std::size_t trimBack(std::size_t from, std::size_t to) const {
        while (to > from && IsCLocaleBlank(at(to - 1)))
            --to;
        return to;
    }
    std::string_view bytes(std::size_t from, std::size_t to) const {
        return m_raw.substr(from * m_width, (to - from) * m_width);
    }

private:
    std::string_view m_raw;
    std::size_t m_width;
};

// Answers an empty view for a usable name. The reasons are literals, so the view stays valid after
// the return.
std::wstring_view NameProblem(std::wstring_view name) {
    if (name.empty())
        return L"empty name";
    // The explicit length 3 brings the zero character into the set; without it the set would end
    // before the zero.
    if (name.find_first_of(std::wstring_view(L"\r\n\0", 3)) != std::wstring_view::npos)
        return L"line break or zero character in name";
    return {};
}

} // namespace

// Compares values directly, so it takes units above the byte range, which isspace does not allow,
// and ignores the current locale.
bool IsCLocaleBlank(unsigned c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

IniFile::IniFile(std::string_view bytes) {
    if (bytes.substr(0, 2) == kUtf16Mark) {
        m_encoding = Encoding::Utf16Le;
        bytes.remove_prefix(2);
    } else if (bytes.substr(0, 3) == kUtf8Mark) {
        m_encoding = Encoding::Utf8WithMark;
        bytes.remove_prefix(3);
    }
    // The width depends on m_encoding, as does parseLine, so the mark has to be dealt with before
    // this point.
    const std::size_t width = unitWidth();
    const Units units(bytes, width);
    std::size_t lineStart = 0;
    while (lineStart < units.size()) {
        const std::size_t newLine = units.find('\n', lineStart);
        if (newLine == units.size()) {
            // An odd trailing byte of a UTF-16 file stays in the last line's content.
            m_lines.push_back(parseLine(std::string(bytes.substr(lineStart * width)), {}));
            return;
        }
        // A carriage return belongs to the line end only directly before the line feed; elsewhere
        // it stays in the content.
        const std::size_t contentEnd =
            newLine > lineStart && units.at(newLine - 1) == '\r' ? newLine - 1 : newLine;
        m_lines.push_back(parseLine(std::string(units.bytes(lineStart, contentEnd)),
                                    std::string(units.bytes(contentEnd, newLine + 1))));
        lineStart = newLine + 1;
    }
    if (lineStart * width < bytes.size()) // a lone odd byte after the last line end
        m_lines.push_back(parseLine(std::string(bytes.substr(lineStart * width)), {}));
}

// Splits a line by its first '='. In UTF-8, "  k = v " has its first non-blank at 2 and '=' at 4,
// so the name is unit 2, valueBegin is 6 and valueEnd is 7. For "a=b=c" the key is "a" and the
// value "b=c".
IniFile::Line IniFile::parseLine(std::string content, std::string end) const {
    Line line;
    line.content = std::move(content);
    line.end = std::move(end);
    // Looks into line.content, so it is built after the move and the content must not change while
    // it is in use.
    const Units units(line.content, unitWidth());
    const std::size_t size = units.size();
    const std::size_t first = units.skipBlanks(0, size);
    if (first == size || units.at(first) == ';')
        return line;
    if (units.at(first) == '[') {
        const std::size_t close = units.find(']', first + 1);
        // A '[' without a closing bracket is not a section; the line may still be a key, as "[a=b"
        // is, with the name "[a".
        if (close < size) {
            line.kind = Kind::Section;
            line.name = Trimmed(decode(units.bytes(first + 1, close)));
            return line;
        }
    }
    const std::size_t equals = units.find('=', first);
    if (equals == size)
        return line;
    line.kind = Kind::Key;
    line.name = decode(units.bytes(first, units.trimBack(first, equals)));
    line.valueBegin = units.skipBlanks(equals + 1, size);
    line.valueEnd = units.trimBack(line.valueBegin, size);
    if (line.content.size() % unitWidth() != 0) // half a character at the end still belongs to the value
        line.valueEnd = size;
    return line;
}

std::wstring IniFile::decode(std::string_view raw) const {
    if (m_encoding != Encoding::Utf16Le)
        return Vantrel::Text::FromUtf8(raw);
    // Decoded here rather than through the byte reader, which would take a leading FF FE for a mark.
    std::u16string units;
    units.reserve(raw.size() / 2);
    for (std::size_t at = 0; at + 1 < raw.size(); at += 2)
        units += static_cast<char16_t>(static_cast<unsigned char>(raw[at]) |
                                       (static_cast<unsigned char>(raw[at + 1]) << 8));
    std::wstring text = Vantrel::Text::FromUtf16(units);
    // Half a unit shows up as one replacement character instead of vanishing from the text.
    if (raw.size() % 2 != 0)
        text += L'\uFFFD';
    return text;
}

std::string IniFile::encode(std::wstring_view text) const {
    if (m_encoding == Encoding::Utf16Le)
        return Vantrel::Text::ToUtf16LeBytes(text);
    return Vantrel::Text::ToUtf8(text);
}

// Takes the first line end found as the file's style, already in the file's encoding; a file
// without one gets CR LF.
std::string IniFile::newLineEnd() const {
    for (const Line& line : m_lines)
        if (!line.end.empty())
            return line.end;
    return encode(L"\r\n");
}

std::optional<std::size_t> IniFile::findSection(std::wstring_view section) const {
    const std::wstring_view wanted = Trimmed(section);
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == Kind::Section && SameName(m_lines[i].name, wanted))
            return i;
    return std::nullopt;
}

std::optional<std::wstring> IniFile::value(std::wstring_view section, std::wstring_view key) const {
    const std::optional<std::size_t> header = findSection(section);
    if (!header)
        return std::nullopt;
    const std::wstring_view wanted = Trimmed(key);
    for (std::size_t i = *header + 1; i < m_lines.size() && m_lines[i].kind != Kind::Section; ++i) {
        const Line& line = m_lines[i];
        if (line.kind != Kind::Key || !SameName(line.name, wanted))
            continue;
        const Units units(line.content, unitWidth());
        std::string_view raw = units.bytes(line.valueBegin, line.valueEnd);
        // A value that reaches the last whole unit is taken to the end of the raw bytes, which
        // adds a trailing odd byte if there is one; otherwise the bytes are the same.
        if (line.valueEnd == units.size())
            raw = std::string_view(line.content).substr(line.valueBegin * unitWidth());
        std::wstring text = decode(raw);
        if (IsQuoted(text))
            text = text.substr(1, text.size() - 2);
        return text;
    }
    return std::nullopt;
}

// Needed before lines are appended, or the new text would run on in the last line.
void IniFile::terminateLastLine() {
    if (!m_lines.empty() && m_lines.back().end.empty())
        m_lines.back().end = newLineEnd();
}

bool IniFile::setValue(std::wstring_view section, std::wstring_view key, std::wstring_view text,
                       std::wstring* whyNot) {
    const auto refuse = [whyNot](std::wstring_view reason) {
        if (whyNot)
            *whyNot = reason;
        return false;
    };
    // Only the last line can hold an odd byte, since the others are cut at unit boundaries. Text
    // added after it would be shifted by one byte.
    if (m_encoding == Encoding::Utf16Le && !m_lines.empty() && m_lines.back().content.size() % 2 != 0)
        return refuse(L"the UTF-16 file ends in half a character");
    const std::wstring_view sectionName = Trimmed(section);
    const std::wstring_view keyName = Trimmed(key);
    if (const std::wstring_view problem = NameProblem(sectionName); !problem.empty())
        return refuse(std::wstring(L"section: ") + std::wstring(problem));
    if (sectionName.find(L']') != std::wstring_view::npos)
        return refuse(L"section: \"]\" in name");
    if (const std::wstring_view problem = NameProblem(keyName); !problem.empty())
        return refuse(std::wstring(L"key: ") + std::wstring(problem));
    // front() needs a non-empty name, which the check above ensures. A leading ';' or '[' would
    // make the line read back as a comment or possibly a section.
    if (keyName.find(L'=') != std::wstring_view::npos || keyName.front() == L';' || keyName.front() == L'[')
        return refuse(L"key: \"=\" in name or \";\" or \"[\" in front");
    if (text.find_first_of(std::wstring_view(L"\r\n\0", 3)) != std::wstring_view::npos)
        return refuse(L"value: line break or zero character");

    // Blanks at either end or enclosing quotes would be taken off when read; quoting keeps them.
    std::wstring written(text);
    if (!text.empty() && (IsCLocaleBlank(static_cast<unsigned>(text.front())) ||
                          IsCLocaleBlank(static_cast<unsigned>(text.back())) || IsQuoted(text)))
        written = L"\"" + written + L"\"";

    const std::string lineEnd = newLineEnd();
    const std::optional<std::size_t> header = findSection(sectionName);
    if (!header) {
        terminateLastLine();
        m_lines.push_back(parseLine(encode(L"[" + std::wstring(sectionName) + L"]"), lineEnd));
        m_lines.push_back(parseLine(encode(std::wstring(keyName) + L"=" + written), lineEnd));
        return true;
    }
    // Moves on to the last key of the section, so a new key goes before the blank lines and
    // comments that follow it. With the header at 0, a key at 1 and a blank line at 2, the new
    // line gets index 2. A section without keys gets it right below the header.
    std::size_t insertAfter = *header;
    for (std::size_t i = *header + 1; i < m_lines.size() && m_lines[i].kind != Kind::Section; ++i) {
        Line& line = m_lines[i];
        if (line.kind != Kind::Key)
            continue;
        if (SameName(line.name, keyName)) {
            // The key's own spelling, indentation and blanks after "=" stay as they were.
            std::string content = line.content.substr(0, line.valueBegin * unitWidth()) + encode(written);
            // Parsing again renews the value's bounds, which the next read or change relies on.
            // Blanks behind the old value are dropped.
            line = parseLine(std::move(content), std::move(line.end));
            return true;
        }
        insertAfter = i;
    }
    if (m_lines[insertAfter].end.empty())
        m_lines[insertAfter].end = lineEnd;
    const auto at = m_lines.begin() + static_cast<std::ptrdiff_t>(insertAfter + 1);
    m_lines.insert(at, parseLine(encode(std::wstring(keyName) + L"=" + written), lineEnd));
    return true;
}

// Puts back the mark the constructor took off, so an unchanged file comes out with the bytes it
// was read from.
std::string IniFile::bytes() const {
    std::string out;
    if (m_encoding == Encoding::Utf16Le)
        out = kUtf16Mark;
    else if (m_encoding == Encoding::Utf8WithMark)
        out = kUtf8Mark;
    for (const Line& line : m_lines)
        out += line.content + line.end;
    return out;
}
