#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads the stage's profile files: a count, then that many entries of a fixed number of decimal
// numbers, all separated by white space. Anything after the last entry is ignored.
class ProfileTextReader {
public:
    struct Table {
        std::vector<float> m_values; // count x values per entry, in file order
        std::string m_error;         // empty when the text was good; says what and on which line
    };

    // A count of 0 or below gives an empty table without error; a count above `maxEntries`, a count or
    // number that is not one, a value that is not a finite 32-bit float, or too few numbers is an error.
    static Table readTable(std::string_view text, int valuesPerEntry, int maxEntries);

    // The whole file; nothing when it cannot be opened.
    static std::optional<std::string> readFile(const std::filesystem::path& file);

private:
    explicit ProfileTextReader(std::string_view text) : m_text(text) {}

    // The next token, or empty at the end of the text; m_tokenLine is its line.
    std::string_view nextToken();

    std::string_view m_text;
    std::size_t m_offset{0};
    int m_line{1};
    int m_tokenLine{1};
};
