/*
 * Exercises editing a formula held as a list of tokens: inserting and removing by index, and
 * typing number text, minus signs and coefficient names at a caret. The caret counts tokens, so 2
 * stands after the second token; the entry calls take it by reference and move it past a token
 * they add. Tests compare display texts, the caret and some solved values. The fixture installs a
 * token factory that can make coefficients, while the last test installs one that cannot.
 */
#include "FormulaTestSupport.h"
#include "FormulaTokenFactory.h"
#include "QuorbitFormulaTokenLeftParenthesis.h"
#include "QuorbitFormulaTokenOperatorAddition.h"
#include "QuorbitFormulaTokenOperatorMultiplication.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands in for the coefficient operand, which lives with the coefficients.
class TestCoefficient : public QuorbitFormulaTokenNumber4 {
public:
    // The numeric value stays 0.0 because the tests here look at names and ids and never solve a
    // formula with a coefficient.
    TestCoefficient(std::wstring name, std::wstring id)
        : QuorbitFormulaTokenNumber4(0.0), m_name(std::move(name)), m_id(std::move(id)) {}
    bool isSourced() const override { return true; }
    bool isCoefficient() const override { return true; }
    bool keepsSource() const override { return true; }
    std::wstring text() const override { return m_name; }
    std::wstring data2Text() const override { return m_id; }
    // Only a match of the whole name renames, so renaming Fmax would leave Fmax2 alone.
    void renameReference(const std::wstring& oldName, const std::wstring& newName) override {
        if (m_name == oldName)
            m_name = newName;
    }

private:
    std::wstring m_name;
    std::wstring m_id;
};

// Built from text, not from a double, so that the token shows exactly these characters.
SmartCountedPtr<QuorbitFormulaToken> Number(const wchar_t* text) {
    return SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenNumber4(std::wstring(text)));
}

SmartCountedPtr<QuorbitFormulaToken> Plus() {
    return SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenOperatorAddition());
}

// The display texts of the tokens, with the kind for those that show none.
std::vector<std::wstring> Shown(const QuorbitFormula& formula) {
    std::vector<std::wstring> shown;
    for (int index = 0; index < formula.tokenCount(); ++index)
        shown.push_back(formula.getToken(index)->text());
    return shown;
}

class FormulaEditingTest : public ::testing::Test {
protected:
    FormulaEditingTest() {
        m_factory.registerMaker(
            FormulaTokenFactory::kCoefficientId, [](const std::wstring& name, const std::wstring& id) {
                return SmartCountedPtr<QuorbitFormulaToken>(new TestCoefficient(name, id));
            });
    }

    FormulaTokenFactory m_factory;
    // Declared after the factory, so it is destroyed first and the installed pointer does not
    // outlive its target.
    ZendalInstanceSeam<FormulaTokenFactory>::Scoped m_useFactory{&m_factory};
    QuorbitFormula m_formula;
};

// An insert index below zero goes to the front and one past the end goes to the back, so 2, 1, 3
// end up as 1, 2, 3. Empty pointers are not added.
TEST_F(FormulaEditingTest, InsertClampsAndRemoveCountsFromOne) {
    m_formula.insertToken(Number(L"2"), -5);
    m_formula.insertToken(Number(L"1"), -5);
    m_formula.insertToken(Number(L"3"), 99);
    m_formula.insertToken(SmartCountedPtr<QuorbitFormulaToken>(), 0);
    m_formula.appendToken(SmartCountedPtr<QuorbitFormulaToken>());
    EXPECT_EQ(Shown(m_formula), (std::vector<std::wstring>{L"1", L"2", L"3"}));

    // Removal counts from one, so 0 removes nothing and 99 falls back to the last token; getToken
    // counts from zero.
    m_formula.removeToken(0);
    EXPECT_EQ(m_formula.tokenCount(), 3);
    m_formula.removeToken(99);
    EXPECT_EQ(Shown(m_formula), (std::vector<std::wstring>{L"1", L"2"}));
    m_formula.removeToken(1);
    EXPECT_EQ(Shown(m_formula), (std::vector<std::wstring>{L"2"}));
    // An index outside the list gives an empty pointer, so callers must test it before use.
    EXPECT_FALSE(m_formula.getToken(1));
    EXPECT_FALSE(m_formula.getToken(-1));

    QuorbitFormula empty;
    empty.removeToken(1);
    EXPECT_EQ(empty.tokenCount(), 0);
}

TEST_F(FormulaEditingTest, TypedDigitsAfterAnOperatorBuildOneNumber) {
    std::int32_t cursor = 0;
    EXPECT_TRUE(m_formula.enterNumberText(L"7", cursor));
    EXPECT_EQ(cursor, 1);
    m_formula.appendToken(Plus());
    // appendToken knows nothing of the caret, so the test places it behind the plus itself.
    cursor = 2;
    for (const wchar_t* key : {L"1", L"2", L".", L"5"})
        EXPECT_TRUE(m_formula.enterNumberText(key, cursor));
    // The first key adds a number and moves the caret from 2 to 3; the other three extend that
    // number and leave the caret there.
    EXPECT_EQ(cursor, 3);
    EXPECT_EQ(Shown(m_formula), (std::vector<std::wstring>{L"7", L"+", L"12.5"}));
    EXPECT_EQ(m_formula.getToken(2)->value(), 12.5);
    EXPECT_EQ(SolveFormula(m_formula).value, 19.5);
}

// A minus begins a number where no operand stands before the caret, and becomes a subtraction
// after one. The answer is false only in the second case here.
TEST_F(FormulaEditingTest, MinusStartsANegativeNumberOrSubtractsAfterAnOperand) {
    std::int32_t cursor = 0;
    EXPECT_TRUE(m_formula.enterNumberText(L"-", cursor));
    EXPECT_TRUE(m_formula.enterNumberText(L"5", cursor));
    ASSERT_EQ(m_formula.tokenCount(), 1);
    EXPECT_EQ(m_formula.getToken(0)->text(), L"-5");
    EXPECT_EQ(m_formula.getToken(0)->value(), -5.0);

    EXPECT_FALSE(m_formula.enterNumberText(L"-", cursor)) << "a subtraction now stands before the caret";
    EXPECT_EQ(cursor, 1);
    EXPECT_EQ(m_formula.getToken(1)->idPhrase().text(), L"FormulaSubtraction");
    // The subtraction went in without moving the caret, so the caller steps over it before typing
    // on. The next minus then follows an operator and starts -3, giving -5 - -3 = -2.
    cursor = 2;
    EXPECT_TRUE(m_formula.enterNumberText(L"-", cursor));
    EXPECT_TRUE(m_formula.enterNumberText(L"3", cursor));
    EXPECT_EQ(Shown(m_formula), (std::vector<std::wstring>{L"-5", L"-", L"-3"}));
    EXPECT_EQ(SolveFormula(m_formula).value, -2.0);
}

TEST_F(FormulaEditingTest, AppendingMinusTogglesTheNumbersSign) {
    m_formula.appendToken(Number(L"12"));
    std::int32_t index = 0;
    // A minus is not added to the end of the digits but flips the sign, so a second one restores
    // 12. The index moves from 0 to 1, just past the number.
    m_formula.appendTextToNumber(m_formula.getToken(0), L"-", index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(m_formula.getToken(0)->text(), L"-12");
    index = 0;
    m_formula.appendTextToNumber(m_formula.getToken(0), L"-", index);
    EXPECT_EQ(m_formula.getToken(0)->text(), L"12");
    EXPECT_EQ(m_formula.getToken(0)->value(), 12.0);
    index = 0;
    // With no number to extend, the text becomes a new token at the index, here in front of 12.
    m_formula.appendTextToNumber(SmartCountedPtr<QuorbitFormulaToken>(), L"4", index);
    EXPECT_EQ(Shown(m_formula), (std::vector<std::wstring>{L"4", L"12"}));
}

TEST_F(FormulaEditingTest, CursorInsideTheListAppendsToTheOperandBeforeItOrInserts) {
    m_formula.appendToken(Number(L"1"));
    m_formula.appendToken(Plus());
    m_formula.appendToken(Number(L"2"));
    std::int32_t cursor = 1;
    // The caret at 1 stands right after the number 1, so the digit extends it to 10.
    EXPECT_TRUE(m_formula.enterNumberText(L"0", cursor));
    EXPECT_EQ(cursor, 1);
    cursor = 2;
    // Only the token before the caret counts: the plus cannot take digits, so 3 becomes a token of
    // its own although a number follows.
    EXPECT_TRUE(m_formula.enterNumberText(L"3", cursor));
    EXPECT_EQ(cursor, 3);
    EXPECT_EQ(Shown(m_formula), (std::vector<std::wstring>{L"10", L"+", L"3", L"2"}));

    std::int32_t below = -1;
    // A negative caret is answered with true but changes neither the list nor the caret.
    EXPECT_TRUE(m_formula.enterNumberText(L"9", below));
    EXPECT_EQ(below, -1);
    EXPECT_EQ(m_formula.tokenCount(), 4);
}

TEST_F(FormulaEditingTest, NumberAfterAParenthesisOrFunctionStartsANewNumber) {
    m_formula.appendToken(SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenLeftParenthesis()));
    std::int32_t cursor = 1;
    // A left parenthesis is not an operand, so the minus starts a number, which shows a lone minus
    // until digits come.
    EXPECT_TRUE(m_formula.enterNumberText(L"-", cursor));
    EXPECT_EQ(cursor, 2);
    EXPECT_EQ(m_formula.getToken(1)->text(), L"-");
}

TEST_F(FormulaEditingTest, CoefficientNamesAreTypedIntoOneToken) {
    std::int32_t cursor = 0;
    m_formula.enterCoefficient(L"Fm", cursor);
    EXPECT_EQ(cursor, 1);
    m_formula.enterCoefficient(L"ax", cursor);
    EXPECT_EQ(cursor, 1);
    // Digits typed straight after a coefficient belong to its name, so no separate number appears.
    EXPECT_TRUE(m_formula.enterNumberText(L"2", cursor));
    EXPECT_EQ(Shown(m_formula), (std::vector<std::wstring>{L"Fmax2"}));
    EXPECT_TRUE(m_formula.getToken(0)->isCoefficient());
    EXPECT_EQ(m_formula.getToken(0)->data2Text(), L"") << "a typed name has no coefficient id";

    m_formula.appendToken(
        SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenOperatorMultiplication()));
    cursor = 2;
    m_formula.enterCoefficient(L"E", cursor);
    EXPECT_EQ(cursor, 3);
    cursor = 0;
    // At caret 0 nothing stands before it to extend, so the name goes in as a new token at the
    // front.
    m_formula.enterCoefficient(L"A", cursor);
    EXPECT_EQ(cursor, 1);
    EXPECT_EQ(Shown(m_formula), (std::vector<std::wstring>{L"A", L"Fmax2", L"*", L"E"}));

    m_formula.renameReference(L"Fmax2", L"Peak");
    EXPECT_EQ(m_formula.getToken(1)->text(), L"Peak");
}

TEST(FormulaEditingWithoutCoefficients, CoefficientEntryDoesNothingUntilTheKindIsRegistered) {
    FormulaTokenFactory factory;
    ZendalInstanceSeam<FormulaTokenFactory>::Scoped use(&factory);
    QuorbitFormula formula;
    std::int32_t cursor = 0;
    // Without a maker no coefficient token can be made, so the list and the caret stay as they
    // were.
    formula.enterCoefficient(L"Fmax", cursor);
    EXPECT_EQ(formula.tokenCount(), 0);
    EXPECT_EQ(cursor, 0);
}

} // namespace
