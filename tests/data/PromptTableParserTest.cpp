// The table prompt's file format: the header, rows, comments, line ends, numeric and text cells, the
// byte limit, and the trimming and splitting it is made of.

#include "PromptTableParser.h"
#include "UpperCaseAscii.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Wide = std::vector<std::wstring>;

// A file's text beside the rows expected from it. The two lists numbers and texts run parallel: a
// cell has an entry in both, a numeric one with an empty text and a text one with the number 0. So
// "S-100, 1.25, 12, A" stands as {1.25, 12, 0} next to {"", "", "A"}.
struct ParseCase {
    const char* name;
    std::string file;
    Wide columns;
    Wide names;
    std::vector<std::vector<double>> numbers;
    std::vector<Wide> texts;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure;
// without it the struct would be dumped as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << c.name;
}

const std::string kSpring =
    "Spring, Wire, Coils, Grade\nS-100, 1.25, 12, A\n// discontinued S-150\nS-200, 2.0, 9, B\n";

// The header's first cell heads the names and is not among the columns. A cell takes its leading
// decimal, so 1.2.3 gives 1.2, while 1e5 stays text as a whole and a lone "-" gives 0 with no
// text. A row may be shorter than the header, and its vectors are then shorter too. The UTF-8
// literal is split before its "e" because a hex escape would otherwise take that letter as another
// digit.
const ParseCase kCases[] = {
    {"SpringExample",
     kSpring,
     {L"Wire", L"Coils", L"Grade"},
     {L"S-100", L"S-200"},
     {{1.25, 12, 0}, {2.0, 9, 0}},
     {{L"", L"", L"A"}, {L"", L"", L"B"}}},
    {"CrLfEnds", "N,V\r\nA,1\r\n\r\nB,2", {L"V"}, {L"A", L"B"}, {{1}, {2}}, {{L""}, {L""}}},
    {"CrEnds", "N,V\rA,1\r\rB,2\r", {L"V"}, {L"A", L"B"}, {{1}, {2}}, {{L""}, {L""}}},
    {"BlankOnlyLinesAreSkipped", "N,V\n  \t \nA,1\n \n", {L"V"}, {L"A"}, {{1}}, {{L""}}},
    {"CellsAreTrimmed", "N,V,W\n  A, 1 ,x  \n", {L"V", L"W"}, {L"A"}, {{1, 0}}, {{L"", L"x"}}},
    {"SlashesAnywhereMakeAComment", "N,V\nA,http://x\nB,3\n", {L"V"}, {L"B"}, {{3}}, {{L""}}},
    {"LeadingDecimalOnly",
     "N,V,W,X,Y,Z\nA,1.2.3,-,1e5,1,5,-2.5\n",
     {L"V", L"W", L"X", L"Y", L"Z"},
     {L"A"},
     {{1.2, 0, 0, 1, 5, -2.5}},
     {{L"", L"", L"1e5", L"", L"", L""}}},
    {"EmptyCellBetweenCommasAndNoFinalCell", "N,V,W\nA,,7,\n", {L"V", L"W"}, {L"A"}, {{0, 7}}, {{L"", L""}}},
    {"FewerCellsThanColumns", "N,V,W\nA,4\n", {L"V", L"W"}, {L"A"}, {{4}}, {{L""}}},
    {"HeaderWithoutValueColumns", "Names\nA\nB\n", {}, {L"A", L"B"}, {{}, {}}, {{}, {}}},
    {"HeaderWithoutData", "N,V\n", {L"V"}, {}, {}, {}},
    {"Latin1BytesWiden", "N,V\n\xC4pfel,gr\xFCn\n", {L"V"}, {L"\u00C4pfel"}, {{0}}, {{L"gr\u00FCn"}}},
    {"Utf8IsDecoded",
     "Teil,Gr\xC3\xB6\xC3\x9F"
     "e,Einheit\nFeder,2,\xC2\xB5m\n",
     {L"Gr\u00F6\u00DFe", L"Einheit"},
     {L"Feder"},
     {{2, 0}},
     {{L"", L"\u00B5m"}}},
    // One byte that cannot be UTF-8 makes the whole file Latin-1, its valid-looking pairs too.
    {"OneStrayByteMakesItLatin1",
     "N,V\n\xC3\xA9t\xE9,x\n",
     {L"V"},
     {L"\u00C3\u00A9t\u00E9"},
     {{0}},
     {{L"x"}}},
};

class PromptTableParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(PromptTableParseTest, GivesTheColumnsAndRows) {
    const ParseCase& c = GetParam();
    const PromptTableRows rows = PromptTableParser::parse(c.file);
    EXPECT_TRUE(rows.hasLines);
    EXPECT_EQ(rows.columnNames, c.columns);
    EXPECT_EQ(rows.names, c.names);
    EXPECT_EQ(rows.numbers, c.numbers);
    EXPECT_EQ(rows.texts, c.texts);
    // The loop below checks just the keys that exist, so a missing one would pass unnoticed
    // without this.
    ASSERT_EQ(rows.keys.size(), c.names.size());
    for (std::size_t row = 0; row < rows.keys.size(); ++row)
        EXPECT_EQ(rows.keys[row], L"TableChoice" + std::to_wstring(row + 1)) << "comments take no number";
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Files, PromptTableParseTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Line ends alone leave hasLines false, unlike a header without data, which sets it and gives no
// rows.
TEST(PromptTableParserTest, AnEmptyFileHasNoLine) {
    for (const std::string empty : {"", "\r\n\n\r"})
        EXPECT_FALSE(PromptTableParser::parse(empty).hasLines);
}

// Header numbers start at 1 because position 0 is the name column, which gets no header entry.
TEST(PromptTableParserTest, TheLogNamesHeadersLinesAndValuesOfNamedColumns) {
    const PromptTableRows rows = PromptTableParser::parse("Spring, Wire, Grade\nS-100, 1.25, A, extra\n");
    EXPECT_EQ(rows.log, (Wide{L"AskTable:    header (1) = 'Wire'\n", L"AskTable:    header (2) = 'Grade'\n",
                              L"AskTable:    parsing line 'S-100, 1.25, A, extra'\n",
                              L"AskTable:        Wire = 1.25\n", L"AskTable:        Grade = A\n"}));
    // Three cells stand against two columns here, so a cell's index is not always a valid index
    // into columnNames.
    EXPECT_EQ(rows.texts.at(0).size(), 3u) << "a cell beyond the columns is kept, not logged";
}

TEST(PromptTableParserTest, OnlyTheFirstTenMillionBytesAreRead) {
    // The last row ends exactly at the limit.
    std::string file = "N,V\n" + std::string(PromptTableParser::kMaxBytes - 9, '#') + "\nA,1Z";
    // The header takes 4 bytes and the last row with its leading line end takes 5, hence the 9
    // taken off the filler.
    ASSERT_EQ(file.size(), PromptTableParser::kMaxBytes);
    // Had the extra byte been read, the cell would be 1Z9. The Z makes the cell text, so the
    // difference shows in texts.
    for (const char* more : {"", "9"}) {
        const PromptTableRows rows = PromptTableParser::parse(file + more);
        ASSERT_EQ(rows.names.size(), 2u) << more;
        EXPECT_EQ(rows.names[1], L"A");
        EXPECT_EQ(rows.texts[1], Wide{L"1Z"}) << "the byte past the limit is not read";
    }
}

// A separator ends a part and does not open a new one: "a," gives one part and "," a single empty
// one, while leading and middle empty parts stay. That is why a row ending in a comma gets no
// final cell.
TEST(PromptTableParserTest, TrimAndSplitKeepTheirEmptyParts) {
    EXPECT_EQ(TrimWhitespaceNarrow(" \t a b \r\n"), "a b");
    EXPECT_EQ(TrimWhitespaceNarrow(" \t\r\n"), "");
    const struct {
        std::string text;
        std::vector<std::string> parts;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a,", {"a"}},
        {",a", {"", "a"}},
        {"a,,b", {"a", "", "b"}},
        {" a , b ", {"a", "b"}},
        {",", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitAndTrim(c.text, ','), c.parts) << c.text;
    // Only a to z change; the umlaut keeps its lower case.
    EXPECT_EQ(UpperCaseAscii(L"s-2\u00e4z"), L"S-2\u00e4Z");
    // The bytes of a UTF-8 letter stay as they are.
    EXPECT_EQ(UpperCaseAscii(std::string("s-2\xc3\xa4z")), "S-2\xc3\xa4Z");
}

} // namespace
