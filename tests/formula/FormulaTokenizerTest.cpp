/*
 * Reads formula texts into tokens and checks which kinds come out, where each token starts, what
 * value a number gets and where an unreadable text fails. Most cases go through
 * QuorbitFormula::setText, which asks the FormulaTokenRegistry for the kind at each position;
 * Tokenize flattens that result into plain vectors that tests can compare. The registry tests come
 * first, because the order in which kinds are tried decides how texts such as "<=" or "SQRT"
 * split. The tables that follow cover kinds, failures and numbers, and the last tests cover
 * extreme digit runs and reading a second text into the same formula.
 */
#include "FormulaTestSupport.h"
#include "CasePrinting.h"
#include "FormulaTokenRegistry.h"
#include "QuorbitFormulaTokenNumber4.h"
#include "QuorbitFormulaTokenOperatorAddition.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// What one reading left behind, copied out so that it outlives the formula. Entry i of `ids` and
// entry i of `positions` belong to the same token.
struct Tokens {
    bool read = false;
    std::vector<std::wstring> ids;
    std::vector<int> positions;
    std::wstring errorId;
    int errorPosition = -1;
};

// Reads with a fresh formula each time, so no case sees tokens of another. The error is
// dereferenced after a successful read too, so setText has to supply an error object in both
// outcomes.
Tokens Tokenize(const std::wstring& text) {
    QuorbitFormula formula;
    SmartCountedPtr<QuorbitFormulaSolveError> error;
    Tokens tokens;
    tokens.read = formula.setText(text, error, nullptr);
    for (int index = 0; index < formula.tokenCount(); ++index) {
        tokens.ids.push_back(formula.getToken(index)->idPhrase().text());
        tokens.positions.push_back(formula.getToken(index)->textPosition());
    }
    tokens.errorId = error->errorId().text();
    tokens.errorPosition = error->position();
    return tokens;
}

// The order is by id except where one form begins with another. FormulaNotEqual would sort after
// FormulaMultiplication, but its "<>" starts with "<", so it stands ahead of FormulaLess. Were
// FormulaLess tried first, "<=" would read as "<" followed by "=". A new kind changes this list
// and must keep that rule.
TEST(FormulaTokenRegistryTest, TriesLongerFormsBeforeTheirShorterOnesAndOtherwiseByIdOrder) {
    const std::vector<std::wstring> expected = {
        L"Exp",
        L"FormulaAbs",
        L"FormulaAddition",
        L"FormulaAnd",
        L"FormulaArgumentSeparator",
        L"FormulaCos",
        L"FormulaDiv",
        L"FormulaDivision",
        L"FormulaEqual",
        L"FormulaGreaterThanOrEqual",
        L"FormulaGreater",
        L"FormulaLeftParenthesis",
        L"FormulaLessThanOrEqual",
        L"FormulaNotEqual",
        L"FormulaLess",
        L"FormulaLn",
        L"FormulaLog10",
        L"FormulaMod",
        L"FormulaMultiplication",
        L"FormulaNumber",
        L"FormulaOr",
        L"FormulaPI",
        L"FormulaPow",
        L"FormulaRightParenthesis",
        L"FormulaRound",
        L"FormulaSin",
        L"FormulaSqrt",
        L"FormulaSqr",
        L"FormulaSubtraction",
        L"FormulaTan",
        L"FormulaVariable",
        L"FormulaXor",
    };
    std::vector<std::wstring> order;
    for (const ZendalDataGuid& id : FormulaTokenRegistry::instance().trialOrder())
        order.push_back(id.text());
    EXPECT_EQ(order, expected);
}

TEST(FormulaTokenRegistryTest, SecondPrototypeOfAnIdIsRefusedAndTheFirstKept) {
    // Built with `false`, the registry starts without the standard kinds, which is why the count
    // below is 1 after one accepted registration.
    FormulaTokenRegistry registry(false);
    const SmartCountedPtr<QuorbitFormulaToken> first(new QuorbitFormulaTokenOperatorAddition());
    EXPECT_TRUE(registry.registerToken(first));
    EXPECT_FALSE(registry.registerToken(
        SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenOperatorAddition())));
    EXPECT_FALSE(registry.registerToken(SmartCountedPtr<QuorbitFormulaToken>()));
    EXPECT_EQ(registry.count(), 1);

    // Both input and output: parseAt starts reading here and moves it past the match, from 0 to 1
    // for "+". The token has to be a new one because each occurrence carries its own text
    // position, as the two numbers of "1+2" do.
    std::int32_t position = 0;
    SmartCountedPtr<QuorbitFormulaToken> token;
    SmartCountedPtr<QuorbitFormulaSolveError> error;
    EXPECT_TRUE(registry.parseAt(L"+", position, token, error, nullptr));
    EXPECT_EQ(position, 1);
    EXPECT_NE(token.get(), first.get()) << "parse makes a new token";
}

// A kind that claims a match without reading anything, as a name-matching kind with an empty name would.
class EmptyMatch : public QuorbitFormulaToken {
public:
    // The id sorts ahead of "Exp", the first of the standard kinds, so by id order this kind gets
    // its try before any real one.
    EmptyMatch() : QuorbitFormulaToken(ZendalDataGuid(L"AAEmpty")) {}
    // Reports success and hands out a token but leaves the position alone, so the unchanged
    // position is the only sign that nothing was read.
    bool parse(const std::wstring&, std::int32_t&, SmartCountedPtr<QuorbitFormulaToken>& token,
               QuorbitFormulaVariableList*) const override {
        token = SmartCountedPtr<QuorbitFormulaToken>(new EmptyMatch());
        return true;
    }
};

// If an empty match counted, reading would stay at the same character and never reach the number.
// In "1$" the number is read, then only the empty kind claims the "$", so the failure must still
// be reported at 1.
TEST(FormulaTokenRegistryTest, AMatchOfNoCharactersIsNoMatch) {
    FormulaTokenRegistry registry;
    ASSERT_TRUE(registry.registerToken(SmartCountedPtr<QuorbitFormulaToken>(new EmptyMatch())));
    // Formulas read through this registry while `use` lives. The registry is declared first and so
    // outlives the scope that points to it.
    ZendalInstanceSeam<FormulaTokenRegistry>::Scoped use(&registry);

    const Tokens plus = Tokenize(L"1+2");
    EXPECT_TRUE(plus.read);
    EXPECT_EQ(plus.ids, (std::vector<std::wstring>{L"FormulaNumber", L"FormulaAddition", L"FormulaNumber"}));
    const Tokens unknown = Tokenize(L"1$");
    EXPECT_FALSE(unknown.read);
    EXPECT_EQ(unknown.errorPosition, 1);
}

struct KindCase {
    const wchar_t* text;
    std::vector<std::wstring> ids;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// KindCase.
void PrintTo(const KindCase& c, std::ostream* out) {
    PrintCase(c, out);
}

class FormulaTokenKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(FormulaTokenKinds, TextReadsAsTheseKinds) {
    const Tokens tokens = Tokenize(GetParam().text);
    EXPECT_TRUE(tokens.read) << "error at " << tokens.errorPosition;
    EXPECT_EQ(tokens.ids, GetParam().ids);
}

// Blanks separate symbols: "<=" is one token but "< =" is two, and "& &" is two where "&&" is one.
// Lower-case names match because the text is upper-cased first. The comma always separates
// arguments, so "1,5" is two numbers and not a decimal. Blank and empty texts read successfully
// with no tokens.
INSTANTIATE_TEST_SUITE_P(
    TrialOrder, FormulaTokenKinds,
    ::testing::Values(KindCase{L"<=", {L"FormulaLessThanOrEqual"}},
                      KindCase{L">=", {L"FormulaGreaterThanOrEqual"}}, KindCase{L"<>", {L"FormulaNotEqual"}},
                      KindCase{L"!=", {L"FormulaNotEqual"}}, KindCase{L"SQRT", {L"FormulaSqrt"}},
                      KindCase{L"SQR", {L"FormulaSqr"}}, KindCase{L"< =", {L"FormulaLess", L"FormulaEqual"}},
                      KindCase{L"<", {L"FormulaLess"}}, KindCase{L">", {L"FormulaGreater"}},
                      KindCase{L"=", {L"FormulaEqual"}}, KindCase{L"==", {L"FormulaEqual"}},
                      KindCase{L"&", {L"FormulaAnd"}}, KindCase{L"&&", {L"FormulaAnd"}},
                      KindCase{L"and", {L"FormulaAnd"}}, KindCase{L"& &", {L"FormulaAnd", L"FormulaAnd"}},
                      KindCase{L"|", {L"FormulaOr"}}, KindCase{L"||", {L"FormulaOr"}},
                      KindCase{L"Or", {L"FormulaOr"}}, KindCase{L"XOR", {L"FormulaXor"}},
                      KindCase{L"^", {L"Exp"}}, KindCase{L",", {L"FormulaArgumentSeparator"}},
                      KindCase{L"PI", {L"FormulaPI"}}, KindCase{L"LN", {L"FormulaLn"}},
                      KindCase{L"LOG10", {L"FormulaLog10"}}, KindCase{L"round", {L"FormulaRound"}},
                      KindCase{L"ABS COS SIN TAN DIV MOD POW",
                               {L"FormulaAbs", L"FormulaCos", L"FormulaSin", L"FormulaTan", L"FormulaDiv",
                                L"FormulaMod", L"FormulaPow"}},
                      KindCase{L"1,5", {L"FormulaNumber", L"FormulaArgumentSeparator", L"FormulaNumber"}},
                      // A name is matched without looking at what follows it.
                      KindCase{L"ORDIV", {L"FormulaOr", L"FormulaDiv"}},
                      KindCase{L"(2+3)",
                               {L"FormulaLeftParenthesis", L"FormulaNumber", L"FormulaAddition",
                                L"FormulaNumber", L"FormulaRightParenthesis"}},
                      KindCase{L"   ", {}}, KindCase{L"", {}}));

TEST(FormulaTokenizerTest, TextIsStoredUpperCasedOnlyForAsciiLetters) {
    QuorbitFormula formula;
    SmartCountedPtr<QuorbitFormulaSolveError> error;
    formula.setText(L"a+b\u00e9", error, nullptr);
    EXPECT_EQ(formula.text(), L"A+B\u00e9");
}

// Blanks before a token count as part of it: in "1 + 2" the number ends at 1, so the "+" gets
// position 1 although it stands at 2, and the second number gets 3 although it stands at 4.
TEST(FormulaTokenizerTest, PositionIsWhereThePreviousTokenEnded) {
    const Tokens tokens = Tokenize(L"1 + 2");
    EXPECT_EQ(tokens.positions, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(Tokenize(L"  7").positions, (std::vector<int>{0}));
}

// Unlike a token's position, an error's position is that of the offending character itself, after
// any blanks: 2 for "2 $ 3".
struct UnknownCase {
    const wchar_t* text;
    int position;
};
void PrintTo(const UnknownCase& c, std::ostream* out) {
    PrintCase(c, out);
}

class FormulaUnknownText : public ::testing::TestWithParam<UnknownCase> {};

// Tokens read before the failure are dropped as well: "2 $ 3" starts with a good number, yet the
// count is 0.
TEST_P(FormulaUnknownText, FailsAtTheFirstUnreadableCharacterWithNoTokens) {
    QuorbitFormula formula;
    SmartCountedPtr<QuorbitFormulaSolveError> error;
    EXPECT_FALSE(formula.setText(GetParam().text, error, nullptr));
    EXPECT_EQ(formula.tokenCount(), 0);
    EXPECT_TRUE(error->hasError());
    EXPECT_EQ(error->errorId().text(), L"FormulaErrorUnknownToken");
    EXPECT_EQ(error->textId().text(), L"FormulaErrorUnknownToken");
    EXPECT_EQ(error->position(), GetParam().position);
}

// Only the space is skipped, so a tab or a line break is an unknown character. "COST" reads COS
// and then fails on the T at 3; "1E5" fails at 1 because numbers have no exponent form; "!" is
// known only as part of "!=".
INSTANTIATE_TEST_SUITE_P(Cases, FormulaUnknownText,
                         ::testing::Values(UnknownCase{L"2 $ 3", 2}, UnknownCase{L"2\t3", 1},
                                           UnknownCase{L"1\n", 1}, UnknownCase{L"!", 0},
                                           UnknownCase{L"COST", 3}, UnknownCase{L"1E5", 1},
                                           UnknownCase{L"X", 0}, UnknownCase{L"5 + \u00e9", 4}));

struct NumberCase {
    const wchar_t* text;
    double value;
};
void PrintTo(const NumberCase& c, std::ostream* out) {
    PrintCase(c, out);
}

class FormulaNumberText : public ::testing::TestWithParam<NumberCase> {};

// The values are compared exactly, not within a tolerance, so a reader that gathers rounding
// errors digit by digit would fail on cases such as 3.14159.
TEST_P(FormulaNumberText, ReadsAsOneNumberOfThisValue) {
    QuorbitFormula formula;
    SmartCountedPtr<QuorbitFormulaSolveError> error;
    ASSERT_TRUE(formula.setText(GetParam().text, error, nullptr));
    ASSERT_EQ(formula.tokenCount(), 1);
    EXPECT_EQ(formula.getToken(0)->value(), GetParam().value);
    EXPECT_EQ(formula.getToken(0)->text(), L"") << "a number read from text has no display text";
}

// Only the first point counts: in "1.2.3" the second is passed over and the 3 becomes the next
// decimal, giving 1.23. A lone point is a number of value 0. The 30-digit case has more digits
// than a double can hold and is rounded.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormulaNumberText,
    ::testing::Values(NumberCase{L"007", 7.0}, NumberCase{L"3.14159", 3.14159}, NumberCase{L"12.5", 12.5},
                      NumberCase{L".5", 0.5}, NumberCase{L"12.", 12.0}, NumberCase{L".", 0.0},
                      NumberCase{L"1.2.3", 1.23}, NumberCase{L"0.1", 0.1}, NumberCase{L" 42 ", 42.0},
                      NumberCase{L"123456789012345678901234567890", 1.2345678901234568e29}));

// 400 nines are about 1e400, beyond the largest double of about 1.8e308, so the value is infinity.
// The second text is 1e-401, below the smallest positive double, and becomes 0. Both still read as
// numbers.
TEST(FormulaTokenizerTest, AnOverlongRunOfDigitsIsInfinityNotAFailure) {
    QuorbitFormula formula;
    SmartCountedPtr<QuorbitFormulaSolveError> error;
    ASSERT_TRUE(formula.setText(std::wstring(400, L'9'), error, nullptr));
    EXPECT_TRUE(std::isinf(formula.getToken(0)->value()));
    ASSERT_TRUE(formula.setText(L"0." + std::wstring(400, L'0') + L"1", error, nullptr));
    EXPECT_EQ(formula.getToken(0)->value(), 0.0);
}

// Appending would leave four tokens. The same error object is passed to both calls and must hold
// no error after the second.
TEST(FormulaTokenizerTest, SetTextReplacesTheWholeList) {
    QuorbitFormula formula;
    SmartCountedPtr<QuorbitFormulaSolveError> error;
    ASSERT_TRUE(formula.setText(L"1+2", error, nullptr));
    ASSERT_TRUE(formula.setText(L"7", error, nullptr));
    EXPECT_EQ(formula.tokenCount(), 1);
    EXPECT_FALSE(error->hasError());
}

} // namespace
