/*
 * These tests run AsciiParser over char and wchar_t buffers and compare the lines it hands out.
 * The parser works in place: it turns line ends into zeros and returns pointers into the caller's
 * buffer, so each test gives it a writable copy and reads a line while that buffer is alive.
 */
#include "AsciiParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

template <class Char> class AsciiParserTest : public ::testing::Test {};

using CharTypes = ::testing::Types<char, wchar_t>;
TYPED_TEST_SUITE(AsciiParserTest, CharTypes);

// Converts character by character without decoding, which suits the plain ASCII texts used here.
template <class Char> std::basic_string<Char> Widened(const std::string& text) {
    return std::basic_string<Char>(text.begin(), text.end());
}

TYPED_TEST(AsciiParserTest, LinesBetweenRunsOfLineEnds) {
    using Char = TypeParam;
    struct Case {
        const char* name;
        std::string buffer;
        std::vector<std::string> lines;
    };
    // A run of CR and LF in any mix counts as one separator, so blank lines are never reported.
    const Case cases[] = {
        {"one-character lines", "a\r\n\r\nb\n", {"a", "b"}},
        {"only line ends", "\r\n\n\r\r", {}},
        {"empty", "", {}},
        {"leading line ends", "\n\nfirst\r\nsecond\r", {"first", "second"}},
        {"a last line without a line end keeps its last character", "one\ntwo", {"one", "two"}},
        {"a single character", "x", {"x"}},
        {"blanks are part of a line", " a b \n\t\n", {" a b ", "\t"}},
    };
    for (const Case& c : cases) {
        std::basic_string<Char> buffer = Widened<Char>(c.buffer);
        AsciiParser<Char> parser(buffer.data(), buffer.size());
        std::vector<std::string> lines;
        while (const Char* line = parser.nextLine()) {
            // A last line without a line end gets no zero from the parser; here the string's own
            // terminator at buffer.size() ends it.
            const std::basic_string<Char> text(line);
            lines.emplace_back(text.begin(), text.end());
        }
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(parser.nextLine(), nullptr) << c.name << ": stays at the end";
    }
    // A null buffer has to be treated as empty even though the length says 5.
    AsciiParser<Char> none(nullptr, 5);
    EXPECT_EQ(none.nextLine(), nullptr);
}

// The reader never looks at or changes what lies at or beyond the length, even inside a line.
TYPED_TEST(AsciiParserTest, NeverTouchesBeyondTheLength) {
    using Char = TypeParam;
    std::basic_string<Char> buffer = Widened<Char>("ab\r\ncd\nef\r\n");
    const std::size_t length = 9; // cuts the third line before its line end: "...e" stays, "f\r\n" beyond
    // Copied before parsing, so the later comparison notices any write past the length.
    std::basic_string<Char> beyond = buffer.substr(length);
    AsciiParser<Char> parser(buffer.data(), length);
    EXPECT_EQ(std::basic_string<Char>(parser.nextLine()), Widened<Char>("ab"));
    EXPECT_EQ(std::basic_string<Char>(parser.nextLine()), Widened<Char>("cd"));
    const Char* last = parser.nextLine();
    ASSERT_NE(last, nullptr);
    // Only one character is read, because no zero is written after this line and building a string
    // would run past the length.
    EXPECT_EQ(last[0], Char('e')) << "the last line keeps its characters";
    EXPECT_EQ(parser.nextLine(), nullptr);
    EXPECT_EQ(buffer.substr(length), beyond);
    EXPECT_EQ(buffer[2], Char(0)) << "line ends become zeros in place";
    EXPECT_EQ(buffer[3], Char(0));
}

} // namespace
