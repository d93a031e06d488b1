/*
 * Checks what formulas solve to and how they fail. Tables of formula texts, each with its expected
 * value, failure or division by zero, run through several helpers and every listed solve path, and
 * all must agree. An outcome tells whether the text was read, whether it solved, its value and any
 * error with its ids, position and value. Faults of structure fail the solve, while a division by
 * zero leaves an error on a solve that succeeds. The single tests build or change token lists by
 * hand to cover repeated solves, sources, failing operands and error clearing.
 */
#include "FormulaTestSupport.h"
#include "QuorbitFormulaTokenConditionalAnd.h"
#include "QuorbitFormulaTokenFunction.h"
#include "QuorbitFormulaTokenFunctionNegate.h"
#include "QuorbitFormulaTokenLeftParenthesis.h"
#include "QuorbitFormulaTokenNumber4.h"
#include "QuorbitFormulaTokenNumber4WithSource.h"
#include "QuorbitFormulaTokenOperatorAddition.h"
#include "QuorbitFormulaTokenOperatorDivision.h"
#include "QuorbitFormulaTokenRightParenthesis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct ValueCase {
    const wchar_t* text;
    double value;
};

// Google Test prints a parameter through this operator, so a failing row shows its formula. Each
// wide character is narrowed on its own, which suits the plain ASCII texts of the tables.
std::ostream& operator<<(std::ostream& out, const ValueCase& valueCase) {
    return out << std::string(valueCase.text, valueCase.text + std::wcslen(valueCase.text));
}

// The error id says what went wrong and the text id names the token it is blamed on. The position
// counts characters of the text from 0.
struct FailureCase {
    const wchar_t* text;
    const wchar_t* errorId;
    const wchar_t* textId;
    int position;
};

std::ostream& operator<<(std::ostream& out, const FailureCase& failure) {
    return out << std::string(failure.text, failure.text + std::wcslen(failure.text));
}

// Holds no state of its own; every row of the tables below runs through each of the three tests on
// this fixture.
class FormulaValue : public ::testing::TestWithParam<ValueCase> {};

void ExpectValue(const FormulaOutcome& outcome, double expected) {
    // A fatal assertion leaves only this helper, which is enough to keep the value of an unsolved
    // formula from being compared.
    ASSERT_TRUE(outcome.read);
    ASSERT_TRUE(outcome.solved) << std::string(outcome.errorId.begin(), outcome.errorId.end());
    EXPECT_TRUE(outcome.errorId.empty());
    // NaN is unequal even to itself and needs its own check. Other values are compared without
    // tolerance, so rounding residue such as that of COS(90) is part of the expectation.
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(outcome.value)) << outcome.value;
    else
        EXPECT_EQ(outcome.value, expected);
}

void ExpectFailure(const FormulaOutcome& outcome, const FailureCase& failure) {
    // Even faulty formulas must be read: reading only splits the text into tokens, and faults of
    // structure come to light when solving.
    ASSERT_TRUE(outcome.read);
    EXPECT_FALSE(outcome.solved);
    // A failed solve gives 0, which is also a valid result, so callers have to look at the answer
    // of the solve and not at the value.
    EXPECT_EQ(outcome.value, 0.0);
    EXPECT_EQ(outcome.errorId, failure.errorId);
    EXPECT_EQ(outcome.textId, failure.textId);
    EXPECT_EQ(outcome.position, failure.position);
}

TEST_P(FormulaValue, SolvesToExactlyThisValue) {
    ExpectValue(SolveText(GetParam().text), GetParam().value);
}

TEST_P(FormulaValue, SolvesToTheSameThroughTheTokenStack) {
    ExpectValue(SolveTextThroughTokens(GetParam().text), GetParam().value);
}

TEST_P(FormulaValue, SolvesToTheSameOnEveryPath) {
    for (const SolvePath path : kEverySolvePath) {
        // Adds the name of the path to a failure message, since the loop otherwise hides which
        // path differed.
        SCOPED_TRACE(NameOf(path));
        ExpectValue(SolveTextBy(GetParam().text, path), GetParam().value);
    }
}

// Operators of equal rank group from the left, powers included: 2^3^2 is (2^3)^2 = 64 and not 2^9
// = 512. Powers bind tighter than a subtraction, so 0-2^2 is -4. A negative base with a fractional
// exponent gives NaN and still counts as solved. PI is expected with exactly ten decimals, so 2*PI
// is 6.283185307.
INSTANTIATE_TEST_SUITE_P(
    PrecedenceAndAssociativity, FormulaValue,
    ::testing::Values(ValueCase{L"2+3*4", 14}, ValueCase{L"(2+3)*4", 20}, ValueCase{L"2^3^2", 64},
                      ValueCase{L"10-4-3", 3}, ValueCase{L"8/4/2", 1}, ValueCase{L"7-2-1", 4},
                      ValueCase{L"2*3^2", 18}, ValueCase{L"0-2^2", -4}, ValueCase{L"0-5", -5},
                      ValueCase{L"4^0.5", 2}, ValueCase{L"(0-8)^(1/3)", kNaN}, ValueCase{L"0^0", 1},
                      ValueCase{L" 5 ", 5}, ValueCase{L"((((1))))", 1}, ValueCase{L"1+2*3-4/2", 5},
                      ValueCase{L"2*(3+4)*5", 70}, ValueCase{L"0/0.5", 0},
                      ValueCase{L"1/0.000000051", 1 / 0.000000051}, ValueCase{L"1/0.0000001", 10000000},
                      ValueCase{L"PI", 3.1415926535}, ValueCase{L"2*PI", 6.283185307}));

// Comparisons and logical operators yield 1 or 0, and any operand other than 0 counts as true,
// including 0.5, -1 and NaN. Logical operators share one level with each other and group from the
// left: 2 > 1 OR 0 AND 0 is (1 OR 0) AND 0 = 0, where a tighter AND would give 1. Likewise 3 > 2 >
// 1 becomes 1 > 1 = 0. Equality is exact, and NaN does not equal NaN.
INSTANTIATE_TEST_SUITE_P(
    Conditionals, FormulaValue,
    ::testing::Values(ValueCase{L"5 <= 5", 1}, ValueCase{L"5 >= 5", 1}, ValueCase{L"5 <> 4", 1},
                      ValueCase{L"5 > 5", 0}, ValueCase{L"5 < 5", 0}, ValueCase{L"1 = 1.0000000001", 0},
                      ValueCase{L"1 == 1", 1}, ValueCase{L"1 != 1", 0}, ValueCase{L"2 AND 0.5", 1},
                      ValueCase{L"0 OR 0", 0}, ValueCase{L"3 XOR 4", 0}, ValueCase{L"0 XOR 2", 1},
                      ValueCase{L"(1-2) AND 1", 1}, ValueCase{L"2 & 0", 0}, ValueCase{L"0 | 3", 1},
                      ValueCase{L"(3 > 2) * 10", 10}, ValueCase{L"(2 > 3) * 10", 0},
                      // Arithmetic binds tighter than every comparison; comparisons group from the left.
                      ValueCase{L"1+1 > 1*1", 1}, ValueCase{L"3 > 2 AND 0", 0}, ValueCase{L"2 = 2 = 1", 1},
                      ValueCase{L"1 < 2 < 3", 1}, ValueCase{L"3 > 2 > 1", 0},
                      ValueCase{L"2 > 1 OR 0 AND 0", 0}, ValueCase{L"SQRT(0-1) = SQRT(0-1)", 0},
                      ValueCase{L"SQRT(0-1) <> 1", 1}, ValueCase{L"SQRT(0-1) AND 1", 1}));

// Angles are in degrees. MOD takes the sign of its first argument, so MOD(0-7,3) is -1 and
// MOD(7,0-3) is 1. The ROUND rows match adding slightly less than a half and cutting toward zero:
// 2.5 gives 2, and -2 becomes about -1.5 and then -1. NaN and values beyond 32 bits give the
// lowest 32-bit integer. Arguments may be separated by a comma or a blank. SQRT 16 + 9 is 4 + 9 =
// 13, not the root of 25.
INSTANTIATE_TEST_SUITE_P(
    Functions, FormulaValue,
    ::testing::Values(
        ValueCase{L"SQRT(16)", 4}, ValueCase{L"POW(2,3)", 8}, ValueCase{L"POW 2 3", 8},
        ValueCase{L"POW(2 3)", 8}, ValueCase{L"MOD(7,2)", 1}, ValueCase{L"MOD(7,3)", 1},
        ValueCase{L"MOD(7.5,2)", 1.5}, ValueCase{L"MOD(0-7,3)", -1}, ValueCase{L"MOD(7,0-3)", 1},
        ValueCase{L"DIV(7,2)", 3.5}, ValueCase{L"COS(90)", 6.123233995736766e-17},
        ValueCase{L"COS(90) = 0", 0}, ValueCase{L"SIN(30)", 0.49999999999999994},
        ValueCase{L"TAN(45)", 0.9999999999999999}, ValueCase{L"TAN(90)", 1.633123935319537e16},
        ValueCase{L"ROUND(2.5)", 2}, ValueCase{L"ROUND(2.4999)", 2}, ValueCase{L"ROUND(2.5000000011)", 3},
        ValueCase{L"ROUND(0.4999)", 0}, ValueCase{L"ROUND(3)", 3}, ValueCase{L"ROUND(0-0.6)", 0},
        ValueCase{L"ROUND(0-2)", -1}, ValueCase{L"ROUND(0-2.6)", -2},
        ValueCase{L"ROUND(10000000000)", -2147483648.0}, ValueCase{L"ROUND(SQRT(0-1))", -2147483648.0},
        ValueCase{L"SQR(0-3)", 9}, ValueCase{L"SQRT(0-1)", kNaN}, ValueCase{L"LN(1)", 0},
        ValueCase{L"LOG10(1000)", 3}, ValueCase{L"LN(0)", -std::numeric_limits<double>::infinity()},
        ValueCase{L"ABS(1-3)", 2}, ValueCase{L"ABS(0-0)", 0},
        // Without parentheses a function takes the operand that follows it.
        ValueCase{L"SIN 30 * 2", 0.49999999999999994 * 2}, ValueCase{L"SQRT 4 ^ 2", 4},
        ValueCase{L"SQRT 16 + 9", 13}, ValueCase{L"2 * SQRT 16", 8}, ValueCase{L"2 ^ SQRT 4 ^ 2", 16},
        ValueCase{L"SQRT(16)^2", 16}, ValueCase{L"SQRT SQRT 16", 2}, ValueCase{L"POW(1+1, 2*2)", 16},
        ValueCase{L"POW(MOD(7,4), DIV(4,2))", 9}, ValueCase{L"ABS(1-2) + POW(2,(1+1))", 5}));

// Mirrors the value fixture for formulas that must not solve; the table of divisions followed by a
// structural fault runs on it too.
class FormulaFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FormulaFailure, FailsWithAnErrorAtItsPosition) {
    ExpectFailure(SolveText(GetParam().text), GetParam());
}

TEST_P(FormulaFailure, FailsTheSameThroughTheTokenStack) {
    ExpectFailure(SolveTextThroughTokens(GetParam().text), GetParam());
}

TEST_P(FormulaFailure, FailsTheSameOnEveryPath) {
    for (const SolvePath path : kEverySolvePath) {
        SCOPED_TRACE(NameOf(path));
        ExpectFailure(SolveTextBy(GetParam().text, path), GetParam());
    }
}

// In a text a minus is always the operator, so -5 lacks a left operand and other rows write 0-5
// instead. A missing operand is blamed on the operator or function that wanted it, as in 2*-3 on
// the multiplication at 1. A missing operator is blamed on the operand left over. A token after a
// blank is placed at the blank: in 7 8 the second number is reported at 1. An empty text has no
// token to blame, so the error id stands in for it.
INSTANTIATE_TEST_SUITE_P(
    Structure, FormulaFailure,
    ::testing::Values(
        FailureCase{L"", L"FormulaErrorEmpty", L"FormulaErrorEmpty", 0},
        FailureCase{L"   ", L"FormulaErrorEmpty", L"FormulaErrorEmpty", 0},
        FailureCase{L"7 8", L"FormulaErrorMissingOperator", L"FormulaNumber", 1},
        FailureCase{L"(1+2) (3)", L"FormulaErrorMissingOperator", L"FormulaNumber", 7},
        FailureCase{L"(2+3", L"FormulaErrorUnmatchedParenthesis", L"FormulaLeftParenthesis", 0},
        FailureCase{L"2+3)", L"FormulaErrorUnmatchedParenthesis", L"FormulaRightParenthesis", 3},
        FailureCase{L"-5", L"FormulaErrorMissingOperand", L"FormulaSubtraction", 0},
        FailureCase{L"2*-3", L"FormulaErrorMissingOperand", L"FormulaMultiplication", 1},
        FailureCase{L"-2^2", L"FormulaErrorMissingOperand", L"FormulaSubtraction", 0},
        FailureCase{L"2+", L"FormulaErrorMissingOperand", L"FormulaAddition", 1},
        FailureCase{L"SQRT", L"FormulaErrorMissingOperand", L"FormulaSqrt", 0},
        FailureCase{L"POW(2)", L"FormulaErrorMissingOperand", L"FormulaPow", 0},
        FailureCase{L"2,3", L"FormulaErrorMisplacedSeparator", L"FormulaArgumentSeparator", 1},
        FailureCase{L"()", L"FormulaErrorEmpty", L"FormulaLeftParenthesis", 0},
        FailureCase{L"SQRT(4", L"FormulaErrorUnmatchedParenthesis", L"FormulaLeftParenthesis", 4}));

// A division that does not divide yields 0 and solving goes on: solve answers true and leaves the
// divide-by-zero error, with its divisor, for the callers that ask.
struct ZeroDivisionCase {
    const wchar_t* text;
    // The value of the whole formula after the failed quotient has counted as 0, so 3/0+1 expects
    // 1.
    double value;
    const wchar_t* textId; // empty: no error
    int position;
    // Kept as computed, sign included, even where it is not exactly zero: 1/(0-0.00000005) expects
    // -0.00000005.
    double divisor;
};

std::ostream& operator<<(std::ostream& out, const ZeroDivisionCase& zero) {
    return out << std::string(zero.text, zero.text + std::wcslen(zero.text));
}

void ExpectZeroDivision(const FormulaOutcome& outcome, const ZeroDivisionCase& zero) {
    ASSERT_TRUE(outcome.read);
    // Here solved does not mean free of errors, so a caller that cares about a division by zero
    // has to look at the error as well.
    EXPECT_TRUE(outcome.solved);
    EXPECT_EQ(outcome.value, zero.value);
    // Rows with an empty text id are divisions that do go through; their position and divisor are
    // placeholders and are not compared.
    if (std::wcslen(zero.textId) == 0) {
        EXPECT_EQ(outcome.errorId, L"");
        return;
    }
    EXPECT_EQ(outcome.errorId, L"FormulaErrorDivideBy0");
    EXPECT_EQ(outcome.textId, zero.textId);
    EXPECT_EQ(outcome.position, zero.position);
    EXPECT_EQ(outcome.errorValue, zero.divisor);
}

// Separate from the failure fixture because these formulas solve: the error and a usable value
// have to be checked side by side.
class FormulaZeroDivision : public ::testing::TestWithParam<ZeroDivisionCase> {};

TEST_P(FormulaZeroDivision, YieldsZeroAndGoesOnWithTheError) {
    ExpectZeroDivision(SolveText(GetParam().text), GetParam());
}

TEST_P(FormulaZeroDivision, DoesTheSameThroughTheTokenStack) {
    ExpectZeroDivision(SolveTextThroughTokens(GetParam().text), GetParam());
}

TEST_P(FormulaZeroDivision, DoesTheSameOnEveryPath) {
    for (const SolvePath path : kEverySolvePath) {
        SCOPED_TRACE(NameOf(path));
        ExpectZeroDivision(SolveTextBy(GetParam().text, path), GetParam());
    }
}

// The slash treats a divisor near zero as zero, on both sides of it: 0.00000005 still counts as
// zero, while 0.000000051 divides. DIV has no such band at that size and divides by 0.00000001. In
// the last row both quotients count as 0, so the sum is 0 and the error is that of the second
// division, at position 7 with its own divisor.
INSTANTIATE_TEST_SUITE_P(
    DivisionByZero, FormulaZeroDivision,
    ::testing::Values(ZeroDivisionCase{L"1/0", 0, L"FormulaDivision", 1, 0.0},
                      ZeroDivisionCase{L"DIV(7,0)", 0, L"FormulaDiv", 0, 0.0},
                      ZeroDivisionCase{L"MOD(7,0)", 0, L"FormulaMod", 0, 0.0},
                      ZeroDivisionCase{L"1/0.00000005", 0, L"FormulaDivision", 1, 0.00000005},
                      ZeroDivisionCase{L"1/(0-0.00000005)", 0, L"FormulaDivision", 1, -0.00000005},
                      ZeroDivisionCase{L"1/0.00000001", 0, L"FormulaDivision", 1, 0.00000001},
                      ZeroDivisionCase{L"1/0.000000051", 1 / 0.000000051, L"", 0, 0.0},
                      ZeroDivisionCase{L"DIV(1,0.00000001)", 1 / 0.00000001, L"", 0, 0.0},
                      // The 0 takes the quotient's place in what follows.
                      ZeroDivisionCase{L"3/0+1", 1, L"FormulaDivision", 1, 0.0},
                      ZeroDivisionCase{L"1 + 2 / (1-1)", 1, L"FormulaDivision", 5, 0.0},
                      ZeroDivisionCase{L"2+MOD(7,0)", 2, L"FormulaMod", 2, 0.0},
                      ZeroDivisionCase{L"(1/0 = 0) * 5", 5, L"FormulaDivision", 2, 0.0},
                      // A later division by zero replaces the error of an earlier one.
                      ZeroDivisionCase{L"1/0 + 4/0.00000001", 0, L"FormulaDivision", 7, 0.00000001}));

// The division yields 0 and leaves two operands with no operator between them, 7 and that 0. The
// leftover one came from the division, so the error names the division at 3 and not one of the
// numbers.
INSTANTIATE_TEST_SUITE_P(
    DivisionThenStructure, FormulaFailure,
    // A fault of structure still fails the solve, and its error replaces the division's.
    ::testing::Values(FailureCase{L"7 1/0", L"FormulaErrorMissingOperator", L"FormulaDivision", 3}));

// The divisor travels with the error unrounded, which lets a caller tell a true zero from a very
// small number.
TEST(FormulaSolveTest, DivideErrorCarriesTheDivisor) {
    EXPECT_EQ(SolveText(L"1/0.00000001").errorValue, 0.00000001);
    EXPECT_EQ(SolveText(L"1/0").errorValue, 0.0);
    EXPECT_EQ(SolveText(L"MOD(7,0)").errorValue, 0.0);
}

TEST(FormulaSolveTest, DivisorJustAboveTheZeroBandAndDivModOfTinyDivisorsDivide) {
    EXPECT_TRUE(SolveText(L"DIV(1,0.00000001)").solved);
    // A refused division would also count as solved but give 0, so it is the value that shows DIV
    // really divided.
    EXPECT_EQ(SolveText(L"DIV(1,0.00000001)").value, 1 / 0.00000001);
    EXPECT_TRUE(SolveText(L"MOD(1,0.00000001)").solved);
}

// Tokens built directly, not read from a text, have no place in one, and the error reports that as
// -1. The value and the error id are the same as for typed text.
TEST(FormulaSolveTest, ADivisionInsertedByTheBoxReportsNoPosition) {
    QuorbitFormula formula;
    formula.appendToken(SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenNumber4(1.0)));
    formula.appendToken(SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenOperatorDivision()));
    formula.appendToken(SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenNumber4(0.0)));
    const FormulaOutcome outcome = SolveFormula(formula);
    EXPECT_TRUE(outcome.solved);
    EXPECT_EQ(outcome.value, 0.0);
    EXPECT_EQ(outcome.errorId, L"FormulaErrorDivideBy0");
    EXPECT_EQ(outcome.position, -1);
}

TEST(FormulaSolveTest, NegationAppliesToTheOperandThatFollowsIt) {
    // negation, 0, And, 1 is (negation of 0) And 1.
    QuorbitFormula formula;
    // The negation is a logical one: it turns 0 into 1, and 1 And 1 gives 1.
    formula.appendToken(SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenFunctionNegate()));
    formula.appendToken(SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenNumber4(0.0)));
    formula.appendToken(SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenConditionalAnd()));
    formula.appendToken(SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenNumber4(1.0)));
    EXPECT_EQ(SolveFormula(formula).value, 1.0);

    QuorbitFormula negateTwo;
    negateTwo.appendToken(SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenFunctionNegate()));
    negateTwo.appendToken(SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenNumber4(2.0)));
    EXPECT_EQ(SolveFormula(negateTwo).value, 0.0);
    // getToken hands out the formula's own token, so the change takes effect in the next solve.
    // NaN counts as true, like 2 before it, and its negation is 0.
    negateTwo.getToken(1)->setValue(kNaN);
    EXPECT_EQ(SolveFormula(negateTwo).value, 0.0);
}

TEST(FormulaSolveTest, SolvingTwiceGivesTheSameAndSeesChangedValuesAndTokens) {
    QuorbitFormula formula;
    SmartCountedPtr<QuorbitFormulaSolveError> error;
    ASSERT_TRUE(formula.setText(L"2*3+1", error, nullptr));
    EXPECT_EQ(SolveFormula(formula).value, 7.0);
    EXPECT_EQ(SolveFormula(formula).value, 7.0);
    // Sets the leading 2 to 5, so the same list now means 5*3+1 = 16. A result remembered from the
    // two solves before would still say 7.
    formula.getToken(0)->setValue(5.0);
    EXPECT_EQ(SolveFormula(formula).value, 16.0);
    // Removal counts from one, and going from the back keeps the remaining number valid: first the
    // 1, then the plus, which leaves 5*3 = 15.
    formula.removeToken(5);
    formula.removeToken(4);
    EXPECT_EQ(SolveFormula(formula).value, 15.0);
    formula.appendToken(SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenOperatorDivision()));
    EXPECT_EQ(SolveFormula(formula).errorId, L"FormulaErrorMissingOperand");
    formula.clearTokens();
    EXPECT_EQ(SolveFormula(formula).errorId, L"FormulaErrorEmpty");
}

TEST(FormulaSolveTest, ASuccessfulSolveClearsAnEarlierError) {
    QuorbitFormula formula;
    SmartCountedPtr<QuorbitFormulaSolveError> error(
        new QuorbitFormulaSolveError(ZendalDataGuid(L"Old"), ZendalDataGuid(L"Old"), 3, 1.0));
    // It is setText, given the old error, that does the clearing here. Afterwards the error is
    // still an object that can be asked, with position -1 and value 0 as its cleared state.
    ASSERT_TRUE(formula.setText(L"1", error, nullptr));
    EXPECT_FALSE(error->hasError());
    EXPECT_EQ(error->position(), -1);
    EXPECT_EQ(error->value(), 0.0);
}

TEST(FormulaSolveTest, DeepNestingNeitherRecursesNorFails) {
    // With one nested call per parenthesis this text would need 20000 levels of the call stack, so
    // both reading and solving have to keep their own stack or count.
    const std::wstring text = std::wstring(20000, L'(') + L"1" + std::wstring(20000, L')');
    const FormulaOutcome outcome = SolveText(text);
    EXPECT_TRUE(outcome.solved);
    EXPECT_EQ(outcome.value, 1.0);
}

// An operand whose value a later function wants to trace back to it, as the coefficient operand does.
class SourceKeepingOperand : public SourcedTestNumber {
public:
    SourceKeepingOperand() : SourcedTestNumber(5.0) {}
    // Asks the solve to pass the operand on together with a pointer to this token, where a plain
    // operand would arrive as a bare value.
    bool keepsSource() const override { return true; }
};

// A function that answers 1 when its operand carries the source it expects, as the tolerance test does.
class SourceProbe : public QuorbitFormulaTokenFunction {
public:
    explicit SourceProbe(const QuorbitFormulaToken* expected)
        : QuorbitFormulaTokenFunction(ZendalDataGuid(L"TestSourceProbe")), m_expected(expected) {}
    std::int32_t arity() const override { return 1; }
    // Follows the contract of a function token: the argument is the last entry of the value stack,
    // the function removes it, and the result goes back through the reference.
    bool evaluate(FormulaValueStack& valueStack, double& result, SmartCountedPtr<QuorbitFormulaSolveError>&,
                  QuorbitFormulaVariableList*, bool, const ZendalDataGuid&) override {
        // A plain number fails the cast and gives a null pointer, which the probe answers with 0.
        const auto* withSource =
            dynamic_cast<const QuorbitFormulaTokenNumber4WithSource*>(valueStack.back().get());
        result = withSource && withSource->source() == m_expected ? 1.0 : 0.0;
        // Popped only after the source was compared, because removing the entry may release the
        // value that withSource points to.
        valueStack.pop_back();
        return true;
    }

private:
    // Not owned and used only to compare addresses; the test holds the operand for as long as the
    // probe is in use.
    const QuorbitFormulaToken* m_expected;
};

TEST(FormulaSolveTest, AnOperandThatKeepsItsSourceReachesTheNextFunctionWithIt) {
    // Held by the test itself, because its address goes to the probes and the same token stands in
    // both formulas.
    const SmartCountedPtr<QuorbitFormulaToken> operand(new SourceKeepingOperand());
    QuorbitFormula formula;
    formula.appendToken(SmartCountedPtr<QuorbitFormulaToken>(new SourceProbe(operand.get())));
    formula.appendToken(operand);
    EXPECT_EQ(SolveFormula(formula).value, 1.0);

    // A computed value no longer carries it.
    QuorbitFormula sum;
    sum.appendToken(SmartCountedPtr<QuorbitFormulaToken>(new SourceProbe(operand.get())));
    // The parentheses make the probe's argument the sum 5 + 1, a newly computed value that has no
    // single operand to point back to.
    sum.appendToken(SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenLeftParenthesis()));
    sum.appendToken(operand);
    sum.appendToken(SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenOperatorAddition()));
    sum.appendToken(SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenNumber4(1.0)));
    sum.appendToken(SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenRightParenthesis()));
    const FormulaOutcome outcome = SolveFormula(sum);
    // A failed solve would also give 0, so this check shows that the 0 below is the probe's
    // answer.
    EXPECT_TRUE(outcome.solved);
    EXPECT_EQ(outcome.value, 0.0);
}

// An operand that cannot be read fails the solve with its own error.
class FailingOperand : public SourcedTestNumber {
public:
    FailingOperand() : SourcedTestNumber(0.0) {}
    bool evaluate(FormulaValueStack&, double&, SmartCountedPtr<QuorbitFormulaSolveError>& error,
                  QuorbitFormulaVariableList*, bool, const ZendalDataGuid&) override {
        // Puts a new object into the caller's pointer, so no error object has to exist beforehand.
        // The position is the operand's own, which is how the test can trace the error to it.
        error = SmartCountedPtr<QuorbitFormulaSolveError>(
            new QuorbitFormulaSolveError(ZendalDataGuid(L"FormulaErrorMissingChannel"),
                                         ZendalDataGuid(L"FormulaChannel"), textPosition(), 0.0));
        return false;
    }
};

TEST(FormulaSolveTest, AFailingOperandStopsTheSolveWithItsError) {
    QuorbitFormula formula;
    SmartCountedPtr<QuorbitFormulaSolveError> error;
    ASSERT_TRUE(formula.setText(L"1+", error, nullptr));
    SmartCountedPtr<QuorbitFormulaToken> failing(new FailingOperand());
    // A token made by hand has no text position; 2 is where an operand typed after 1+ would stand.
    failing->setTextPosition(2);
    formula.appendToken(failing);
    const FormulaOutcome outcome = SolveFormula(formula);
    EXPECT_FALSE(outcome.solved);
    EXPECT_EQ(outcome.errorId, L"FormulaErrorMissingChannel");
    EXPECT_EQ(outcome.position, 2);
}

// Values are read on every solve: a number set since the last solve and a sourced operand that reads
// something else now both count, folded or not.
TEST(FormulaSolveTest, ASolveReadsTheOperandsAsTheyAreNow) {
    for (const bool folds : {true, false}) {
        SCOPED_TRACE(folds ? "folded" : "unfolded");
        QuorbitFormula formula;
        // Folding works out parts made only of literals in advance. Running both settings shows
        // that it must not change any result, not even after a literal is changed.
        formula.setFoldsConstants(folds);
        SmartCountedPtr<QuorbitFormulaSolveError> error;
        ASSERT_TRUE(formula.setText(L"(2+3)*4", error, nullptr));
        const SmartCountedPtr<QuorbitFormulaToken> sourced(new SourcedTestNumber(1.0));
        formula.appendToken(SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenOperatorAddition()));
        formula.appendToken(sourced);
        EXPECT_EQ(SolveFormula(formula).value, 21.0);
        // Token 0 is the parenthesis, so this changes the first 2: (5+3)*4+1 = 33. A folded 20
        // that was not renewed would still give 21.
        formula.getToken(1)->setValue(5.0);
        EXPECT_EQ(SolveFormula(formula).value, 33.0);
        // The sourced operand changes outside the formula, which gets no call about it: 32 + 10 =
        // 42.
        sourced->setValue(10.0);
        EXPECT_EQ(SolveFormula(formula).value, 42.0);
        // A divisor that is no longer zero divides.
        ASSERT_TRUE(formula.setText(L"1/(2-2)", error, nullptr));
        EXPECT_EQ(SolveFormula(formula).errorId, L"FormulaErrorDivideBy0");
        // Token 5 is the second 2 inside the parentheses, so the divisor becomes 2-1 = 1 and the
        // error of the last solve must be gone.
        formula.getToken(5)->setValue(1.0);
        const FormulaOutcome divided = SolveFormula(formula);
        EXPECT_EQ(divided.errorId, L"");
        EXPECT_EQ(divided.value, 1.0);
        // A formula of literals only, folded to one number.
        ASSERT_TRUE(formula.setText(L"2*3", error, nullptr));
        EXPECT_EQ(SolveFormula(formula).value, 6.0);
        // Nothing but literals is left, so the whole formula may have been folded to 6; the change
        // must still reach the result, 4*3 = 12.
        formula.getToken(0)->setValue(4.0);
        EXPECT_EQ(SolveFormula(formula).value, 12.0);
    }
}

// A caller that solves again with the error of its last solve gets it cleared by a solve that succeeds.
TEST(FormulaSolveTest, ASolvedFormulaClearsTheCallersLastError) {
    QuorbitFormula good;
    QuorbitFormula failing;
    SmartCountedPtr<QuorbitFormulaSolveError> error;
    ASSERT_TRUE(good.setText(L"2*3", error, nullptr));
    // An unfinished formula can be read, and the missing operand shows only when it is solved.
    ASSERT_TRUE(failing.setText(L"2*", error, nullptr));
    double value = 0.0;
    // Solved once before the loop, so each success inside it is a repeated solve, and a repeated
    // solve has to clear the error too.
    ASSERT_TRUE(good.solve(value, error, nullptr, false, ZendalDataGuid()));
    // The second round shows that a failure is reported again after the shared error object was
    // cleared.
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(failing.solve(value, error, nullptr, false, ZendalDataGuid()));
        EXPECT_TRUE(error->hasError());
        EXPECT_TRUE(good.solve(value, error, nullptr, false, ZendalDataGuid()));
        EXPECT_FALSE(error->hasError());
        EXPECT_EQ(value, 6.0);
    }
}

TEST(FormulaSolveTest, ATokenOfNoRoleIsReportedWhereItStands) {
    QuorbitFormula formula;
    SmartCountedPtr<QuorbitFormulaSolveError> error;
    ASSERT_TRUE(formula.setText(L"1+2", error, nullptr));
    // The base class is neither operand, operator, function nor parenthesis, so the solve has no
    // rule for it and names it by the id it was built with.
    SmartCountedPtr<QuorbitFormulaToken> stray(new QuorbitFormulaToken(ZendalDataGuid(L"TestStray")));
    // Position and list index are set separately; both are 1 here, as the token goes between the 1
    // and the plus.
    stray->setTextPosition(1);
    formula.insertToken(stray, 1);
    const FormulaOutcome outcome = SolveFormula(formula);
    EXPECT_FALSE(outcome.solved);
    EXPECT_EQ(outcome.errorId, L"FormulaErrorMisplacedToken");
    EXPECT_EQ(outcome.textId, L"TestStray");
    EXPECT_EQ(outcome.position, 1);
}

} // namespace
