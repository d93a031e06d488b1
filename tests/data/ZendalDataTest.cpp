/*
 * Checks the value classes that hold a number, a truth value, a key or a text and answer in any of
 * these forms. A table drives most conversions: each case makes a value, feeds it once and
 * compares its text, double, integer and truth views. Separate tests cover the order of keys,
 * validation and 64-bit limits. The formatting and scanning helpers underneath are compared with
 * printf and scanf style results over fixed and seeded random input. The last test repeats
 * conversions under a German locale, where a comma separates decimals.
 */
#include "ZendalData.h"
#include "AssignIfDiffers.h"
#include "WideTextFormat.h"
#include "ZendalDataBoolean1.h"
#include "ZendalDataDecimal8.h"
#include "ZendalDataGuid.h"
#include "ZendalDataNumber4.h"
#include "ZendalDataNumber8.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalDataUnicodeStringWithValidation.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// One conversion: make a value, feed it, and read back what every view of it answers.
struct ConversionCase {
    const char* name;
    // A function and not a finished value, because the case is copied into the test framework and
    // each run needs a fresh object of the right class.
    std::function<std::unique_ptr<ZendalData>()> make;
    std::function<void(ZendalData&)> feed;
    std::wstring text;
    double number;
    std::int32_t integer;
    bool truth;
};

// The arguments are captured by copy, so the maker can run long after this call. A literal arrives
// as a pointer, which stays usable because literals live as long as the program.
template <class T, class... Args> std::function<std::unique_ptr<ZendalData>()> Make(Args... args) {
    return [=] { return std::unique_ptr<ZendalData>(new T(args...)); };
}

// The text is copied into the closure, which outlives the argument. The three helpers below differ
// just in the entry point they feed.
std::function<void(ZendalData&)> Wide(std::wstring text) {
    return [=](ZendalData& value) { value.fromWideString(text); };
}
std::function<void(ZendalData&)> Narrow(std::string text) {
    return [=](ZendalData& value) { value.fromNarrowString(text); };
}
std::function<void(ZendalData&)> Double(double number) {
    return [=](ZendalData& value) { value.setDouble(number); };
}
std::function<void(ZendalData&)> Int(std::int32_t number) {
    return [=](ZendalData& value) { value.fromInt(number); };
}

// A local static is built on first use, so the table is ready when the parameterised tests are
// registered.
const std::vector<ConversionCase>& Cases() {
    // Wide text takes its first comma as the decimal point, while narrow text stops there: 3,25
    // reads as 3.25 one way and 3.0 the other. Reading ends at the first character that does not
    // fit, so " -2.5kN" is -2.5. Text without a leading number sets a numeric value to zero
    // instead of keeping the old one, as with the 7.0 fed "abc". Numbers beyond the 32-bit range
    // stop at its limit.
    static const std::vector<ConversionCase> cases = {
        {"DecimalCommaByWide", Make<ZendalDataDecimal8>(), Wide(L"3,25"), L"3.250000000000", 3.25, 3, true},
        {"DecimalCommaByNarrowStopsAtComma", Make<ZendalDataDecimal8>(), Narrow("3,25"), L"3.000000000000",
         3.0, 3, true},
        {"DecimalPointByNarrow", Make<ZendalDataDecimal8>(), Narrow("3.25"), L"3.250000000000", 3.25, 3,
         true},
        {"DecimalNotANumber", Make<ZendalDataDecimal8>(7.0), Wide(L"abc"), L"0.000000000000", 0.0, 0, false},
        {"DecimalStopsAtFirstBadCharacter", Make<ZendalDataDecimal8>(), Wide(L" -2.5kN"), L"-2.500000000000",
         -2.5, -2, true},
        {"DecimalOnlyFirstCommaIsAPoint", Make<ZendalDataDecimal8>(), Wide(L"1,5,7"), L"1.500000000000", 1.5,
         1, true},
        {"DecimalPrintsAtLeastFourteen", Make<ZendalDataDecimal8>(2.5), Wide(L"2.5"), L"2.500000000000", 2.5,
         2, true},
        {"DecimalUnsetMarkerTruncatesToLimit", Make<ZendalDataDecimal8>(), Double(1e12),
         L"1000000000000.000000000000", 1e12, INT32_MAX, true},
        {"Number4TruncatesTowardZero", Make<ZendalDataNumber4>(), Double(-2.7), L"-2", -2.0, -2, true},
        {"Number4HoldsBeyondRangeAtLimit", Make<ZendalDataNumber4>(), Wide(L"3000000000"), L"2147483647",
         2147483647.0, INT32_MAX, true},
        {"Number4NotANumberIsZero", Make<ZendalDataNumber4>(5), Narrow("x1"), L"0", 0.0, 0, false},
        {"Number4ReadsLeadingNumber", Make<ZendalDataNumber4>(), Narrow(" +42mm"), L"42", 42.0, 42, true},
        {"Number8KeepsSixtyFourBits", Make<ZendalDataNumber8>(), Wide(L"-9000000000"), L"-9000000000",
         -9000000000.0, 0, true},
        {"Number8HasNoIntView", Make<ZendalDataNumber8>(5), Int(9), L"5", 5.0, 0, true},
        {"BooleanTwoIsTrue", Make<ZendalDataBoolean1>(), Wide(L"2"), L"1", 1.0, 1, true},
        {"BooleanEmptyIsFalse", Make<ZendalDataBoolean1>(true), Wide(L""), L"0", 0.0, 0, false},
        {"BooleanNarrowZero", Make<ZendalDataBoolean1>(true), Narrow("0"), L"0", 0.0, 0, false},
        {"BooleanAnyNonZeroDouble", Make<ZendalDataBoolean1>(), Double(0.25), L"1", 1.0, 1, true},
        {"StringDoubleTakesComma", Make<ZendalDataUnicodeString>(), Wide(L"-2,75"), L"-2,75", -2.75, -2,
         true},
        {"StringSetDoublePrintsTwelveDecimals", Make<ZendalDataUnicodeString>(), Double(-2.5),
         L"-2.500000000000", -2.5, -2, true},
        {"StringNotANumber", Make<ZendalDataUnicodeString>(), Wide(L"abc"), L"abc", 0.0, 0, false},
        {"StringIgnoresNarrowText", Make<ZendalDataUnicodeString>(L"keep"), Narrow("new"), L"keep", 0.0, 0,
         false},
        {"GuidHoldsTextOnly", Make<ZendalDataGuid>(L"cName"), Double(4.0), L"cName", 0.0, 0, false},
        {"BaseIsEmpty", Make<ZendalData>(), Wide(L"5"), L"", 0.0, 0, false},
    };
    return cases;
}

void PrintTo(const ConversionCase& entry, std::ostream* out) {
    *out << entry.name;
}

class ConversionTable : public ::testing::TestWithParam<ConversionCase> {};

} // namespace

TEST_P(ConversionTable, EveryViewAnswers) {
    const ConversionCase& entry = GetParam();
    const std::unique_ptr<ZendalData> value = entry.make();
    // Several cases start from a value such as 7.0 or true, which shows that feeding replaces the
    // old content.
    entry.feed(*value);
    EXPECT_EQ(value->toWideString(), entry.text);
    EXPECT_DOUBLE_EQ(value->toDouble(), entry.number);
    // The 64-bit number takes no part in the int view: it answers 0 and keeps its 5 when fed
    // Int(9). Its content is reached through the 64-bit calls.
    EXPECT_EQ(value->toInt(), entry.integer);
    EXPECT_EQ(value->toBool(), entry.truth);
}

INSTANTIATE_TEST_SUITE_P(ZendalData, ConversionTable, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZendalData, NarrowAnswersAreCountsOrResults) {
    // An answer of 1 means that a leading number was read and 0 that there was none, in which case
    // a decimal or Number4 is set to zero all the same.
    ZendalDataDecimal8 decimal;
    EXPECT_EQ(decimal.fromNarrowString("abc"), 0);
    EXPECT_EQ(decimal.fromNarrowString("1.5"), 1);
    ZendalDataNumber4 number;
    EXPECT_EQ(number.fromNarrowString(""), 0);
    EXPECT_EQ(number.fromNarrowString("12"), 1);
    ZendalDataBoolean1 boolean;
    EXPECT_EQ(boolean.fromNarrowString("7"), 1);
    EXPECT_EQ(boolean.fromNarrowString("no"), 0);
}

TEST(ZendalData, NarrowTextIsUtf8BothWays) {
    const ZendalDataUnicodeString text(L"\u20ac \u4e2d \u00fc");
    EXPECT_EQ(text.toNarrowString(), "\xe2\x82\xac \xe4\xb8\xad \xc3\xbc");
    EXPECT_EQ(ZendalDataDecimal8(-2.5).toNarrowString(), "-2.500000000000");
}

TEST(ZendalData, SixtyFourBitTextsRoundTrip) {
    ZendalDataUnicodeString text;
    // The smallest value is the hard one: its magnitude has no positive 64-bit counterpart, so
    // reading the digits first and negating afterwards would overflow.
    text.fromInt64(INT64_MIN);
    EXPECT_EQ(text.toWideString(), L"-9223372036854775808");
    EXPECT_EQ(text.toInt64(), INT64_MIN);
    ZendalDataNumber8 number;
    number.fromWideString(text.toWideString());
    EXPECT_EQ(number.toInt64(), INT64_MIN);
    // A double beyond the range has to be held at the limit before the conversion, since C++
    // leaves a direct cast undefined.
    number.setDouble(1e30);
    EXPECT_EQ(number.toInt64(), INT64_MAX);
}

TEST(ZendalData, TypeNames) {
    EXPECT_EQ(ZendalData().typeName(), L"data");
    // Three classes share the name "number", so the name alone does not tell which one a value is.
    EXPECT_EQ(ZendalDataBoolean1().typeName(), L"number");
    EXPECT_EQ(ZendalDataNumber4().typeName(), L"number");
    EXPECT_EQ(ZendalDataNumber8().typeName(), L"number");
    EXPECT_EQ(ZendalDataDecimal8().typeName(), L"decimal");
    EXPECT_EQ(ZendalDataGuid().typeName(), L"guid");
    EXPECT_EQ(ZendalDataUnicodeString().typeName(), L"string");
    EXPECT_EQ(ZendalDataUnicodeStringWithValidation(L"", true, false, true, -1.0, 1.0).typeName(),
              L"stringWithValidation");
}

TEST(ZendalData, DecimalKeepsItsUnitKey) {
    ZendalDataDecimal8 value(1.0);
    EXPECT_TRUE(value.unitKey().isEmpty());
    value.setUnitKey(L"UnitNewton");
    // New content leaves the unit key alone; the two are set independently.
    value.fromWideString(L"4,5");
    EXPECT_EQ(value.unitKey(), ZendalDataGuid(L"UnitNewton"));
    EXPECT_DOUBLE_EQ(value.toDouble(), 4.5);
}

TEST(ZendalDataGuid, OrdersByUnsignedUtf16Units) {
    // A text that begins another sorts before it, and capitals sort before small letters, Z being
    // 0x5A and a 0x61. Where wchar_t has 32 bits, comparing its values directly would put U+1F600
    // above U+FFFD, so the order has to be worked out on UTF-16 units.
    const ZendalDataGuid empty, a(L"A"), b(L"B"), ab(L"AB"), z(L"Z"), lowerA(L"a");
    EXPECT_LT(a, b);
    EXPECT_LT(a, ab);
    EXPECT_LT(ab, b);
    EXPECT_LT(z, lowerA);
    EXPECT_FALSE(lowerA < z);
    for (const ZendalDataGuid* key : {&a, &b, &ab, &z, &lowerA})
        EXPECT_LT(empty, *key);
    // A key must not be less than itself, or std::map could not use the order.
    EXPECT_FALSE(empty < empty);
    // As UTF-16 a character beyond U+FFFF is two surrogates (0xD83D ...), below U+FFFD.
    EXPECT_LT(ZendalDataGuid(L"\U0001F600"), ZendalDataGuid(L"\ufffd"));
    EXPECT_LT(ZendalDataGuid(L"\u00ff"), ZendalDataGuid(L"\U0001F600"));
}

TEST(ZendalDataGuid, ComparesWithAnyValueThroughItsText) {
    const ZendalDataGuid key(L"12");
    EXPECT_TRUE(key.equals(ZendalDataUnicodeString(L"12")));
    // The number is compared through its text "12", so the class of the other value does not
    // matter.
    EXPECT_TRUE(key.equals(ZendalDataNumber4(12)));
    EXPECT_FALSE(key.equals(ZendalDataGuid(L"12 ")));
    // Text order, not number order: "12" comes before "2" because 1 sorts before 2.
    EXPECT_TRUE(key.lessThan(ZendalDataUnicodeString(L"2")));
    EXPECT_TRUE(ZendalDataGuid(L"cName") != ZendalDataGuid(L"cname"));

    // Keys that differ in case stay separate entries, and B comes first.
    std::map<ZendalDataGuid, int> keyed{{L"b", 2}, {L"a", 1}, {L"B", 0}};
    std::wstring order;
    for (const auto& [guid, number] : keyed)
        order += guid.text();
    EXPECT_EQ(order, L"Bab");
}

TEST(ZendalDataGuid, PartsMakeUpperCaseGroups) {
    // The numbers are padded with zeros to 8, 4 and 4 digits. The first two bytes form the fourth
    // group and the other six the last, giving 32 digits and 4 hyphens.
    const ZendalDataGuid key(0x0012abcdu, 0x9a0bu, 0x00efu, {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef});
    EXPECT_EQ(key.toWideString(), L"0012ABCD-9A0B-00EF-0123-456789ABCDEF");
    EXPECT_EQ(key.toWideString().size(), 36u);
}

TEST(ZendalDataGuid, EmptyClearAndSelfAssignment) {
    // The cast selects the pointer constructor, which has to turn null into an empty key.
    ZendalDataGuid key(static_cast<const wchar_t*>(nullptr));
    EXPECT_TRUE(key.isEmpty());
    key.fromWideString(L"cId");
    ZendalDataGuid& same = key;
    key = same;
    // Both this and the self-assignment above feed the key its own content, which must survive
    // being source and target at once.
    key.fromWideString(key.toWideString());
    EXPECT_EQ(key.text(), L"cId");
    key.clear();
    EXPECT_TRUE(key.isEmpty());
}

// Texts of every length up to past the in-line words, equal and differing in one character at every
// place: a word compared at the wrong place would miss the difference there.
TEST(AssignIfDiffers, ComparesEveryCharacterOfEveryLength) {
    for (std::size_t size = 0; size <= 20; ++size) {
        std::wstring text;
        for (std::size_t i = 0; i < size; ++i)
            text += static_cast<wchar_t>(L'a' + i);
        // A separate string with its own storage, so equality has to come from the characters.
        std::wstring same = text;
        EXPECT_TRUE(SameWideText(text, same)) << size;
        for (std::size_t at = 0; at < size; ++at) {
            std::wstring other = text;
            // The texts run from a to t at most, so a capital Z differs at any place.
            other[at] = L'Z';
            EXPECT_FALSE(SameWideText(text, other)) << size << " at " << at;
            AssignIfDiffers(same, other);
            EXPECT_EQ(same, other) << size << " at " << at;
            // Undoes the assignment just made, so that the next round again starts from equal
            // texts.
            same = text;
        }
        // One character more has to count as a difference even when the common part is the same.
        EXPECT_FALSE(SameWideText(text, text + L"a")) << size;
        ZendalDataGuid key(L"x");
        AssignIfDiffers(key, ZendalDataGuid(text));
        EXPECT_EQ(key.text(), text) << size;
    }
}

TEST(ZendalDataUnicodeStringWithValidation, FollowsTrimThenFlags) {
    struct Case {
        const wchar_t* text;
        bool emptyAccepted, textRequired, trim;
        bool valid;
        const wchar_t* textAfter;
    };
    // Trimming comes first and its result stays in the value; the flags then judge what is left.
    // Blanks alone become empty and fail unless empty text is accepted, and a required text
    // overrides that acceptance. Blanks between words stay, as in "a b". Without trimming, two
    // blanks count as text and pass.
    const Case cases[] = {
        {L" \t \t", false, false, true, false, L""}, {L" \t\r\n", true, false, true, true, L""},
        {L" \t\r\n", true, true, true, false, L""},  {L"  a b\t\n", false, true, true, true, L"a b"},
        {L"  ", false, false, false, true, L"  "},   {L"", true, true, false, false, L""},
    };
    for (const Case& entry : cases) {
        ZendalDataUnicodeStringWithValidation value(entry.text, entry.emptyAccepted, entry.textRequired,
                                                    entry.trim, -100000.0, 100000.0);
        EXPECT_EQ(value.validate(), entry.valid) << "text [" << value.toNarrowString() << "]";
        EXPECT_EQ(value.toWideString(), entry.textAfter);
        // The limits are merely carried here: "a b" is valid though it is no number between them.
        EXPECT_DOUBLE_EQ(value.lowerLimit(), -100000.0);
        EXPECT_DOUBLE_EQ(value.upperLimit(), 100000.0);
    }
}

TEST(WideTextFormat, FormatsIntoTheBufferOrFails) {
    // "42-ab" and its terminator take 6 of the 8 places. The nine digits below do not fit, which
    // gives -1 instead of a shortened text.
    wchar_t buffer[8] = {};
    EXPECT_EQ(FormatWideString(buffer, 8, L"%d-%ls", 42, L"ab"), 5);
    EXPECT_STREQ(buffer, L"42-ab");
    EXPECT_EQ(FormatWideString(buffer, 8, L"%d", 123456789), -1);
    EXPECT_EQ(FormatWideString(nullptr, 8, L"%d", 1), -1);
    // A double too long for the 256-character buffer keeps all its digits.
    EXPECT_EQ(ZendalDataDecimal8(1e300).toWideString().size(), 301u + 13u);
}

TEST(WideTextFormat, ScanAnswersItemsRead) {
    int first = 0;
    double second = 0.0;
    EXPECT_EQ(ScanWideText(L"7 2.5", L"%d %lf", &first, &second), 2);
    EXPECT_EQ(first, 7);
    EXPECT_DOUBLE_EQ(second, 2.5);
    // Empty text answers 0 like unreadable text, where swscanf itself would answer EOF.
    EXPECT_EQ(ScanWideText(L"", L"%d", &first), 0);
    EXPECT_EQ(ScanWideText(L"x", L"%d", &first), 0);
}

// The plain-decimal reading must give the scan's bits on every text it takes, and leave every other
// text to the scan: generated decimals of every length and sign, and texts just off the plain form.
TEST(WideTextFormat, PlainDecimalsReadAsTheScanReadsThem) {
    const auto scanned = [](const std::wstring& text, bool& read) {
        double value = 0.0;
        read = ScanWideText(text.c_str(), L"%lf", &value) == 1;
        return value;
    };
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937_64 random(20261215);
    // These lie around the edge of the plain form: signs alone, a point at either end, exponents,
    // hexadecimal, blanks, and 9007199254740993, which is 2 to the 53rd plus 1 and has no exact
    // double.
    std::vector<std::wstring> texts{L"0", L"-0", L"+7", L".5", L"5.", L"-.25", L"00012.50", L"0.1",
                                    L"9007199254740993", L"2.2250738585072011e-308", L"1e5", L" 3", L"3 ",
                                    L"-", L".", L"+-1", L"1.2.3", L"12abc", L"0x1p3", L"inf", L"nan", L""};
    for (int i = 0; i < 20000; ++i) {
        std::wstring text = (random() & 1) ? L"-" : L"";
        const int digits = 1 + static_cast<int>(random() % 24);
        // Runs from -1 to digits. Both ends leave the text without a point, as d reaches neither;
        // 0 puts the point in front of the first digit.
        const int point = static_cast<int>(random() % (digits + 2)) - 1;
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                text += L'.';
            text += static_cast<wchar_t>(L'0' + random() % 10);
        }
        texts.push_back(text);
    }
    for (const std::wstring& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        bool scanRead = false;
        const double scan = scanned(text, scanRead);
        // A starting value that shows whether a refused text still wrote something.
        double plain = -1.0;
        if (ReadPlainDecimal(text, false, plain)) {
            ASSERT_TRUE(scanRead);
            // Bits are compared because == would take -0 for 0 and allow no match between NaNs.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(plain), std::bit_cast<std::uint64_t>(scan));
        } else {
            EXPECT_EQ(plain, -1.0) << "the value stays untouched";
        }
        double whole = -1.0;
        EXPECT_EQ(ScanWideDouble(text, whole), scanRead);
        if (scanRead) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(whole), std::bit_cast<std::uint64_t>(scan));
        }
        // Typed numbers: the first comma is the point, as the copy with it replaced reads.
        std::wstring typed = text;
        // Turns 1.2.3 into 1,2.3, which FirstCommaToPoint below turns back, so both readings meet
        // the same digits.
        if (const std::size_t point = typed.find(L'.'); point != std::wstring::npos)
            typed[point] = L',';
        ZendalDataUnicodeString value(typed);
        bool typedRead = false;
        const double expected = scanned(FirstCommaToPoint(typed), typedRead);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(value.toDouble()),
                  std::bit_cast<std::uint64_t>(typedRead ? expected : 0.0));
    }
}

// The in-place number texts must be printf's texts to the character: values that round on a tie either
// way, negative zero, the not-set mark, the largest and smallest doubles, the non-finite ones, and
// random bit patterns and decimals; every width and precision the values are written with. The text
// written over is longer, shorter or empty.
TEST(WideTextFormat, InPlaceNumberTextsArePrintfsTexts) {
    std::mt19937_64 random(20261220);
    // Exact ties go to the even digit: without decimals 0.5 gives 0 while 1.5 and 2.5 both give 2.
    // 0.0001220703125 is 2 to the -13th and has thirteen decimals, the last a 5, so it is a tie at
    // twelve.
    std::vector<double> values{0.0, -0.0, 1e12, -1e12, 0.5, 1.5, 2.5, -2.5, 0.125, 0.0001220703125,
                               -0.0001220703125, 1.0000000000005, 0.0000000000005, 123456.7890123455,
                               1e15, 9007199254740993.0, 1e300, -1.7976931348623157e308, 4.9406564584124654e-324,
                               2.2250738585072014e-308, std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                               -std::numeric_limits<double>::quiet_NaN()};
    for (int i = 0; i < 4000; ++i) {
        // Random bits reach exponents and NaN patterns that generated decimals would hardly ever
        // hit.
        values.push_back(std::bit_cast<double>(random()));
        // Decimals of a few places, and odd multiples of small powers of two, which end on a 5.
        values.push_back(static_cast<double>(static_cast<std::int64_t>(random() % 2000000001) - 1000000000) /
                         std::pow(10.0, static_cast<double>(random() % 14)));
        // An odd number times 2 to the -k has k decimals ending in 5. The k of 1, 4, 7 and 13 thus
        // give exact ties for the 0, 3, 6 and 12 decimals written below.
        values.push_back(static_cast<double>(2 * (random() % 100000) + 1) *
                         std::ldexp(1.0, -static_cast<int>(random() % 50)));
    }
    const std::wstring before[] = {L"", L"2", L"a text longer than any number written over it here"};
    for (const double value : values)
        for (const auto& [width, decimals] : {std::pair{14, 12}, {0, 0}, {10, 3}, {0, 6}}) {
            // The old content is chosen at random; none of it may remain when the new number is
            // shorter.
            std::wstring text = before[random() % 3];
            AssignWideFixed(text, value, width, decimals);
            ASSERT_EQ(text, FormatWideText(L"%*.*lf", width, decimals, value))
                << std::bit_cast<std::uint64_t>(value) << " as %" << width << "." << decimals << "lf";
        }
    std::vector<std::int64_t> integers{0, 1, -1, 9, 10, INT32_MAX, INT32_MIN, INT64_MAX, INT64_MIN};
    for (int i = 0; i < 2000; ++i)
        integers.push_back(static_cast<std::int64_t>(random()) >> (random() % 64));
    for (const std::int64_t integer : integers) {
        std::wstring text = before[random() % 3];
        AssignWideDecimal(text, integer);
        ASSERT_EQ(text, FormatWideText(L"%lld", static_cast<long long>(integer)));
    }
}

// Numbers are exchanged in the "C" form whatever locale the operator runs: a German locale, whose
// decimal separator is a comma, must change nothing.
class GermanLocale : public ::testing::Test {
protected:
    // The locale belongs to the whole process. TearDown also runs after a failed ASSERT, so the
    // comma does not reach later tests.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(GermanLocale, ConversionsIgnoreTheUserLocale) {
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the de_DE.UTF-8 locale is missing; tools/install-deps generates it";
    wchar_t localeProof[16] = {};
    // Proves that the locale is really in force: if plain swprintf printed a point, the checks
    // below would pass without testing anything.
    std::swprintf(localeProof, 16, L"%.1f", 2.5);
    ASSERT_STREQ(localeProof, L"2,5");

    EXPECT_EQ(ZendalDataDecimal8(2.5).toWideString(), L"2.500000000000");
    EXPECT_EQ(ZendalDataDecimal8(-2.5).toNarrowString(), "-2.500000000000");
    ZendalDataDecimal8 decimal;
    decimal.fromWideString(L"3,25");
    EXPECT_DOUBLE_EQ(decimal.toDouble(), 3.25);
    decimal.fromWideString(L"3.75");
    EXPECT_DOUBLE_EQ(decimal.toDouble(), 3.75);
    // Narrow text still stops at the comma, although a scan using this locale would read on and
    // give 3.25.
    EXPECT_EQ(decimal.fromNarrowString("3,25"), 1);
    EXPECT_DOUBLE_EQ(decimal.toDouble(), 3.0);
    decimal.fromNarrowString("1.125e2");
    EXPECT_DOUBLE_EQ(decimal.toDouble(), 112.5);

    ZendalDataUnicodeString text;
    text.setDouble(-0.5);
    EXPECT_EQ(text.toWideString(), L"-0.500000000000");
    text.fromWideString(L"6.5");
    EXPECT_DOUBLE_EQ(text.toDouble(), 6.5);
    ZendalDataNumber8 big;
    big.fromNarrowString("1234567890123");
    EXPECT_EQ(big.toWideString(), L"1234567890123");
    ZendalDataNumber4 number;
    number.fromWideString(L"-17");
    EXPECT_EQ(number.toWideString(), L"-17");

    wchar_t buffer[32] = {};
    // The answer counts the characters of "1.500000" without the terminator.
    EXPECT_EQ(FormatWideString(buffer, 32, L"%f", 1.5), 8);
    EXPECT_STREQ(buffer, L"1.500000");
    double scanned = 0.0;
    EXPECT_EQ(ScanWideText(L"0.25", L"%lf", &scanned), 1);
    EXPECT_DOUBLE_EQ(scanned, 0.25);
}
