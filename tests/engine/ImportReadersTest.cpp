#include "BaseException.h"
#include "ImportReaders.h"
#include "UnitsTable.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::wstring> Lines(std::wstring buffer) {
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
        EXPECT_EQ(Lines(c.buffer), c.lines) << c.name;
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

} // namespace
