#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What a table prompt's text file holds: the value columns' names (from the header line), and per data
// row its key ("TableChoice1", "TableChoice2", ...), its name (cell 0) and its value cells as numbers
// and as texts (the text empty where the cell is numeric, the number 0 where it is not). A file of valid
// UTF-8 is decoded as such; any other is widened byte by byte (Latin-1). `log` holds the lines the
// prompt writes to the debug log.
struct PromptTableRows {
    bool hasLines = false;
    std::vector<std::wstring> columnNames;
    std::vector<std::wstring> keys;
    std::vector<std::wstring> names;
    std::vector<std::vector<std::wstring>> texts;
    std::vector<std::vector<double>> numbers;
    std::vector<std::wstring> log;
};

// The table file format: 8-bit text, at most the first kMaxBytes bytes, lines ended by runs of CR and LF;
// the first line is the header (its cell 0 ignored, the others naming the value columns); every further
// line trimmed of blanks, tabs, CR and LF is a data row, unless it is blank or holds "//" anywhere (a
// comment). Cells split at every comma and are trimmed. A value cell is numeric when it is not empty
// and holds only digits, "-", "," and "."; its number is the longest leading decimal number read in the
// "C" locale, 0 when none ("1.2.3" is 1.2, "-" is 0; "1e5" is text). Never reads past the bytes given.
class PromptTableParser {
public:
    static constexpr std::size_t kMaxBytes = 10'000'000;

    static PromptTableRows parse(std::string bytes);
};

// A copy without leading and trailing blanks, tabs, CR and LF.
std::string TrimWhitespaceNarrow(const std::string& text);
// The parts between delimiters, each trimmed: none for an empty text, no final empty part after a
// trailing delimiter, an empty part between two delimiters and before a leading one.
std::vector<std::string> SplitAndTrim(const std::string& text, char delimiter);
// Each byte one character (bytes above 127 as Latin-1).
std::wstring WidenLatin1(const std::string& text);
