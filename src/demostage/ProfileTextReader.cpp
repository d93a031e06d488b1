/*
 * Turns white-space separated text into a flat vector of floats, and loads whole files into
 * strings. nextToken walks a view of the text and counts newlines on the way; readTable takes the
 * count first, checks it, then pulls tokens until count times valuesPerEntry numbers are in. A bad
 * or absent token ends the reading with a message and no values, so a partly filled table is not
 * returned.
 */
#include "ProfileTextReader.h"

#include "DemoStageNumbers.h"

#include <fstream>
#include <sstream>

namespace {

bool IsProfileBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string LineText(int line) {
    return " on line " + std::to_string(line);
}

} // namespace

std::string_view ProfileTextReader::nextToken() {
    while (m_offset < m_text.size() && IsProfileBlank(m_text[m_offset])) {
        if (m_text[m_offset] == '\n')
            ++m_line;
        ++m_offset;
    }
    const std::size_t start = m_offset;
    while (m_offset < m_text.size() && !IsProfileBlank(m_text[m_offset]))
        ++m_offset;
    // Taken once the blanks are skipped, so it is the line the token itself stands on. At the end
    // of the text the returned view is empty, which a real token cannot be.
    m_tokenLine = m_line;
    return m_text.substr(start, m_offset - start);
}

ProfileTextReader::Table ProfileTextReader::readTable(std::string_view text, int valuesPerEntry,
                                                      int maxEntries) {
    ProfileTextReader reader(text);
    Table table;
    const std::string_view countText = reader.nextToken();
    if (countText.empty()) {
        table.m_error = "no count";
        return table;
    }
    const std::optional<std::int64_t> count = ParseWholeInteger(countText);
    if (!count) {
        table.m_error = "the count \"" + std::string(countText) + "\"" + LineText(reader.m_tokenLine) +
                        " is not a whole number";
        return table;
    }
    if (*count <= 0)
        return table;
    if (*count > maxEntries) {
        table.m_error = "the count " + std::to_string(*count) + " is above " + std::to_string(maxEntries);
        return table;
    }
    // Both factors are widened first, so the product is not formed in int. A count of 3 with 2
    // values per entry wants 6 numbers.
    const std::size_t wanted = static_cast<std::size_t>(*count) * static_cast<std::size_t>(valuesPerEntry);
    table.m_values.reserve(wanted);
    while (table.m_values.size() < wanted) {
        const std::string_view token = reader.nextToken();
        if (token.empty()) {
            // The integer division leaves out a partial entry: 5 numbers read at 2 per entry are
            // reported as 2 complete entries.
            table.m_error = "the count " + std::to_string(*count) +
                            " is beyond the data: the file ends after " +
                            std::to_string(table.m_values.size() / valuesPerEntry) + " complete entries";
            table.m_values.clear();
            return table;
        }
        const std::optional<float> value = ParseWholeFloat(token);
        if (!value) {
            table.m_error =
                "\"" + std::string(token) + "\"" + LineText(reader.m_tokenLine) + " is not a finite number";
            table.m_values.clear();
            return table;
        }
        table.m_values.push_back(*value);
    }
    return table;
}

std::optional<std::string> ProfileTextReader::readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream content;
    // An empty file inserts no characters and sets failbit on content only; str() then gives an
    // empty string, not nullopt.
    content << in.rdbuf();
    return content.str();
}
