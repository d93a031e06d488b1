/*
 * Turns the bytes of a table prompt into parallel lists: keys, names, texts and numbers gain one
 * entry per data row, so one index serves all four. The parser settles the encoding once for the
 * whole input, takes the header, then goes through the remaining lines. Cells are split and
 * trimmed as bytes and widened afterwards; this works for UTF-8 because commas and blanks never
 * occur inside a multi-byte character.
 */
#include "PromptTableParser.h"

#include "AsciiParser.h"
#include "WideTextFormat.h"
#include "ZendiTextConversion.h"

#include <charconv>

namespace {

bool IsTrimmed(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsNumericCell(const std::string& cell) {
    if (cell.empty())
        return false;
    for (const char c : cell)
        if (!(c >= '0' && c <= '9') && c != '-' && c != ',' && c != '.')
            return false;
    return true;
}

// The longest leading part that reads as a decimal number, locale-free; 0 when none does.
double LeadingNumber(const std::string& cell) {
    double value = 0.0;
    // Reading stops at the first character that does not fit, so "1-2" gives 1. A number out of
    // range also ends as 0.
    const auto result =
        std::from_chars(cell.data(), cell.data() + cell.size(), value, std::chars_format::fixed);
    return result.ec == std::errc() ? value : 0.0;
}

} // namespace

std::string TrimWhitespaceNarrow(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsTrimmed(text[first]))
        ++first;
    // The bound on first ends the loop for a text of blanks only, which gives an empty result.
    while (last > first && IsTrimmed(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

std::vector<std::string> SplitAndTrim(const std::string& text, char delimiter) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // After a trailing delimiter start equals the size, so "a,b," gives two parts, while "a,,b"
    // gives three with an empty middle.
    while (start < text.size()) {
        const std::size_t end = text.find(delimiter, start);
        if (end == std::string::npos) {
            parts.push_back(TrimWhitespaceNarrow(text.substr(start)));
            break;
        }
        parts.push_back(TrimWhitespaceNarrow(text.substr(start, end - start)));
        start = end + 1;
    }
    return parts;
}

std::wstring WidenLatin1(const std::string& text) {
    std::wstring wide;
    wide.reserve(text.size());
    // The step through unsigned char keeps bytes above 127 positive where char is signed: byte
    // 0xE9 becomes 233.
    for (const char c : text)
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return wide;
}

PromptTableRows PromptTableParser::parse(std::string bytes) {
    if (bytes.size() > kMaxBytes)
        bytes.resize(kMaxBytes);
    PromptTableRows rows;
    // Editors save UTF-8 today; a file that is not valid UTF-8 is older 8-bit text, read as Latin-1.
    const bool utf8 = Vantrel::Text::IsValidUtf8(bytes);
    const auto widen = [utf8](const std::string& text) {
        return utf8 ? Vantrel::Text::FromUtf8(text) : WidenLatin1(text);
    };
    AsciiParser<char> lines(bytes.data(), bytes.size());
    const char* header = lines.nextLine();
    if (!header)
        return rows;
    rows.hasLines = true;
    const std::vector<std::string> headerCells = SplitAndTrim(header, ',');
    // Starts at 1, so value cell n belongs to columnNames[n - 1].
    for (std::size_t column = 1; column < headerCells.size(); ++column) {
        rows.columnNames.push_back(widen(headerCells[column]));
        rows.log.push_back(L"AskTable:    header (" + std::to_wstring(column) + L") = '" +
                           rows.columnNames.back() + L"'\n");
    }
    while (const char* raw = lines.nextLine()) {
        const std::string line = TrimWhitespaceNarrow(raw);
        // A blank line would give a row without a name.
        if (line.empty() || line.find("//") != std::string::npos)
            continue;
        rows.log.push_back(L"AskTable:    parsing line '" + widen(line) + L"'\n");
        const std::vector<std::string> cells = SplitAndTrim(line, ',');
        // Numbered by the rows kept so far, so skipped lines leave no gap in the keys.
        rows.keys.push_back(L"TableChoice" + std::to_wstring(rows.keys.size() + 1));
        // The line is not empty here, so there is at least one cell; for ",5" it is the empty one
        // before the comma.
        rows.names.push_back(widen(cells.front()));
        std::vector<std::wstring>& texts = rows.texts.emplace_back();
        std::vector<double>& numbers = rows.numbers.emplace_back();
        for (std::size_t cell = 1; cell < cells.size(); ++cell) {
            const bool numeric = IsNumericCell(cells[cell]);
            // Both lists grow for every value cell, so they stay in step: "Rope, 12.5, red" stores
            // the numbers 12.5 and 0 and the texts "" and "red".
            numbers.push_back(numeric ? LeadingNumber(cells[cell]) : 0.0);
            texts.push_back(numeric ? std::wstring() : widen(cells[cell]));
            // A row may have more cells than the header names. The extra ones are stored but have
            // no column name to log.
            if (cell > rows.columnNames.size())
                continue;
            rows.log.push_back(L"AskTable:        " + rows.columnNames[cell - 1] + L" = " +
                               (numeric ? FormatWideText(L"%.12g", numbers.back()) : texts.back()) + L"\n");
        }
    }
    return rows;
}
