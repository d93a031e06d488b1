#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One INI file held as its lines, each kept as the bytes it had, so that a change rewrites only the
// line it touches and every other line, comment and blank line stays byte for byte. Reads UTF-8 (with
// or without the mark EF BB BF) and UTF-16LE with the mark FF FE; new lines are encoded as the file was.
// Sections and keys match case-insensitively (ASCII and Latin-1 letters); blanks around section names,
// keys and values are ignored; lines whose first non-blank character is ';' are comments; the first
// matching section, and in it the first matching key, wins.
class IniFile {
public:
    enum class Encoding { Utf8, Utf8WithMark, Utf16Le };

    // An empty new file (UTF-8 without mark).
    IniFile() = default;
    explicit IniFile(std::string_view bytes);

    Encoding encoding() const { return m_encoding; }

    // The value with one pair of enclosing matching quotes removed; nullopt when section or key is missing.
    std::optional<std::wstring> value(std::wstring_view section, std::wstring_view key) const;

    // Sets the key's value, replacing an existing value in place, else appending the key at the end of its
    // section, else appending the section at the end of the file. A name or value that would not read back
    // as given (line breaks, "]" in a section, "=" in a key, empty names) is refused: false, with the reason;
    // so is any change to a UTF-16 file that ends in half a character. Values with blanks at either end or
    // enclosing quotes are written inside quotes, so they read back as given.
    bool setValue(std::wstring_view section, std::wstring_view key, std::wstring_view text,
                  std::wstring* whyNot = nullptr);

    // The whole file as it would be written.
    std::string bytes() const;

private:
    enum class Kind { Other, Section, Key };

    struct Line {
        std::string content; // raw bytes without the line end
        std::string end;     // the raw line end, empty on an unterminated last line
        Kind kind = Kind::Other;
        std::wstring name;          // section name or key, blanks trimmed
        std::size_t valueBegin = 0; // the value's code units in content, blanks trimmed
        std::size_t valueEnd = 0;
    };

    std::size_t unitWidth() const { return m_encoding == Encoding::Utf16Le ? 2 : 1; }
    Line parseLine(std::string content, std::string end) const;
    std::wstring decode(std::string_view raw) const;
    std::string encode(std::wstring_view text) const;
    std::string newLineEnd() const;
    std::optional<std::size_t> findSection(std::wstring_view section) const;
    void terminateLastLine();

    Encoding m_encoding = Encoding::Utf8;
    std::vector<Line> m_lines;
};

// The blanks the C library's isspace knows in the "C" locale.
bool IsCLocaleBlank(unsigned c);
