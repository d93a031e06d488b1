/*
 * Checks how import text is split into lines and how a number, with or without a unit line behind
 * it, becomes a float. Fixed tables give the line and value cases, with ConvertToBaseUnit
 * supplying some of the expected conversions. The last test feeds fixed and generated numbers to
 * both value readers and takes the stream reader as the reference for the plain one, which may
 * refuse a text but must not differ where it accepts.
 */
#include "BaseException.h"
#include "ImportReaders.h"
#include "UnitsTable.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The parser gets a pointer into this by-value copy, which lives until the function returns, and
// each line is copied out before the next one is asked for.
std::vector<std::wstring> ParsedLines(std::wstring buffer) {
    AsciiParser<wchar_t> parser(buffer.data(), buffer.size());
    std::vector<std::wstring> lines;
    while (const wchar_t* line = parser.nextLine())
        lines.emplace_back(line);
    return lines;
}

TEST(ImportReadersTest, NextLine) {
    struct Case {
        const char* name;
        std::wstring buffer;
        std::vector<std::wstring> lines;
    };
    const Case cases[] = {
        {"ended by a line feed", L"a\tb\nc d\n", {L"a\tb", L"c d"}},
        {"carriage returns and empty lines", L"\r\n\r\nfirst\r\n\r\nsecond\r\n", {L"first", L"second"}},
        {"only line ends", L"\r\n\n\r", {}},
        {"empty", L"", {}},
        {"a last line without a line end stays whole", L"one\ntwo", {L"one", L"two"}},
        {"a single character", L"x", {L"x"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParsedLines(c.buffer), c.lines) << c.name;
    AsciiParser<wchar_t> none(nullptr, 5);
    EXPECT_EQ(none.nextLine(), nullptr);
    std::string narrow = "12\n34";
    AsciiParser<char> twin(narrow.data(), narrow.size());
    EXPECT_STREQ(twin.nextLine(), "12");
    EXPECT_STREQ(twin.nextLine(), "34");
    EXPECT_EQ(twin.nextLine(), nullptr);
}

TEST(ImportReadersTest, ValuesWithUnits) {
    struct Case {
        const wchar_t* fields;
        bool withUnit;
        double expected;
    };
    const double kgf = *ConvertToBaseUnit(12.5, L"LoadKGF");
    // Unit names match case for case: kgf converts, while KGF leaves 12.5 as it is. Lengths go to
    // millimetres, so 3 cm gives 30, and text without a number gives 0 instead of throwing.
    const Case cases[] = {
        {L"12.5\nkgf\n", true, kgf},
        {L"12.5\nKGF\n", true, 12.5},
        {L"2\nin\n", true, *ConvertToBaseUnit(2.0, L"Distin")},
        {L"3\ncm", true, 30.0},
        {L"4\nN", true, 4.0},
        {L"12.5\nkgf\n", false, 12.5},
        {L"abc\nmm", true, 0.0},
    };
    for (const Case& c : cases) {
        std::wistringstream fields(c.fields);
        EXPECT_FLOAT_EQ(ReadImportValue(fields, c.withUnit), static_cast<float>(c.expected)) << c.fields;
    }
    EXPECT_NE(kgf, 12.5);
    // An empty number line and an empty unit line both throw; in the third text the mm one line
    // further down is not taken as the unit.
    for (const wchar_t* missing : {L"", L"\n5", L"5\n\nmm"}) {
        std::wistringstream fields(missing);
        try {
            ReadImportValue(fields, true);
            ADD_FAILURE() << missing;
        } catch (const BaseException& error) {
            EXPECT_STREQ(error.message(), "missing") << missing;
        }
    }
}

// Plain numbers read without the stream must give the stream's float to the bit, with each unit and
// without; other texts are left to the stream.
TEST(ImportReadersTest, PlainValuesReadAsTheStreamReadsThem) {
    std::mt19937_64 random(20261215);
    std::vector<std::wstring> numbers{L"0",  L"-0", L"+7",   L".5",       L"5.",  L"-.25", L"16777217",
                                      L"1e3", L"-",  L"1.2.3", L"12abc", L"0x10", L"inf", L"3.4e39"};
    for (int i = 0; i < 5000; ++i) {
        std::wstring number = (random() & 1) ? L"-" : L"";
        const int digits = 1 + static_cast<int>(random() % 20);
        // The range is -1 to digits, and both ends mean no point: with 3 digits, 0 gives .ddd, 2
        // gives dd.d, and -1 or 3 match no d.
        const int point = static_cast<int>(random() % (digits + 2)) - 1;
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                number += L'.';
            number += static_cast<wchar_t>(L'0' + random() % 10);
        }
        numbers.push_back(number);
    }
    const std::wstring units[] = {L"N", L"kgf", L"lbf", L"mm", L"cm", L"in", L"MM"};
    for (const std::wstring& number : numbers) {
        for (const std::wstring& unit : units) {
            SCOPED_TRACE(testing::PrintToString(number + L" " + unit));
            for (const bool withUnit : {false, true}) {
                std::wistringstream fields(withUnit ? number + L"\n" + unit : number);
                const float streamed = ReadImportValue(fields, withUnit);
                // A marker value: a refused text must leave the output argument untouched.
                float plain = -1.0f;
                if (ReadPlainImportValue(number, withUnit ? &unit : nullptr, plain)) {
                    // Bits are compared because == would take -0 and 0 as equal.
                    EXPECT_EQ(std::bit_cast<std::uint32_t>(plain), std::bit_cast<std::uint32_t>(streamed));
                } else {
                    EXPECT_EQ(plain, -1.0f);
                }
            }
        }
    }
}

} // namespace
