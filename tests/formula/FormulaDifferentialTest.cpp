#include "FormulaTestSupport.h"
#include "NarrowText.h"
#include "QuorbitFormulaTokenOperatorAddition.h"
#include "QuorbitFormulaTokenOperatorDivision.h"
#include "QuorbitFormulaTokenOperatorMultiplication.h"
#include "QuorbitFormulaTokenOperatorSubtraction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Generates formula texts from the language's grammar together with the value they must have:
//   comparison := sum { (= == <> != < <= > >= AND && & OR || | XOR) sum }
//   sum        := product { (+ -) product }
//   product    := chain { (* /) chain }
//   chain      := element { ^ element }          (left to right, like every operator)
//   element    := number | PI | ( comparison ) | F1 ( comparison ) | F2 ( comparison , comparison )
//               | F1 chain                        (without parentheses: the chain that follows; ends the
//               chain)
// The value is computed as the text is made, operands left to right, so a division by zero is found in
// the order the formula evaluates it.
class ExpressionGenerator {
public:
    explicit ExpressionGenerator(std::uint64_t seed) : m_random(seed) {}

    struct Expression {
        std::wstring text;
        bool fails = false;
        double divisor = 0.0;
        double value = 0.0;
    };

    Expression next() {
        m_tokens.clear();
        m_failed = false;
        m_divisor = 0.0;
        const double value = comparison(0);
        Expression expression;
        expression.text = join();
        expression.fails = m_failed;
        expression.divisor = m_divisor;
        expression.value = value;
        return expression;
    }

private:
    static constexpr int kMaxDepth = 3;
    // Beyond this many tokens no further operators or nesting are added.
    static constexpr std::size_t kTokenBudget = 30;

    bool spent() const { return m_tokens.size() >= kTokenBudget; }

    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }
    bool chance(int percent) { return pick(100) < percent; }

    void emit(const std::wstring& token) { m_tokens.push_back(token); }

    // Blanks are optional except where two tokens would run together into another one.
    std::wstring join() const {
        std::wstring text;
        std::minstd_rand spacing(static_cast<unsigned>(m_tokens.size()) * 7919u + 17u);
        for (const std::wstring& token : m_tokens) {
            const bool glued = !text.empty() && std::iswalnum(text.back()) && std::iswalnum(token.front());
            const bool dotted = !text.empty() && (text.back() == L'.' || token.front() == L'.');
            if (!text.empty() && (glued || dotted || spacing() % 3 == 0))
                text += L' ';
            text += token;
        }
        return text;
    }

    // Solving goes on with 0 for the quotient; the last division by zero is the error reported.
    void fail(double divisor) {
        m_failed = true;
        m_divisor = divisor;
    }

    double comparison(int depth) {
        double value = sum(depth);
        const int count = depth < 2 && !spent() && chance(25) ? 1 + pick(2) : 0;
        static const wchar_t* const kOperators[] = {L"=",   L"==", L"<>", L"!=", L"<",  L"<=", L">",  L">=",
                                                    L"AND", L"&&", L"&",  L"OR", L"||", L"|",  L"XOR"};
        for (int index = 0; index < count; ++index) {
            const int which = pick(15);
            emit(kOperators[which]);
            const double right = sum(depth);
            const double a = value;
            const double b = right;
            bool holds = false;
            switch (which) {
            case 0:
            case 1:
                holds = a == b;
                break;
            case 2:
            case 3:
                holds = a != b;
                break;
            case 4:
                holds = a < b;
                break;
            case 5:
                holds = a <= b;
                break;
            case 6:
                holds = a > b;
                break;
            case 7:
                holds = a >= b;
                break;
            case 8:
            case 9:
            case 10:
                holds = a != 0.0 && b != 0.0;
                break;
            case 11:
            case 12:
            case 13:
                holds = a != 0.0 || b != 0.0;
                break;
            default:
                holds = (a != 0.0) != (b != 0.0);
                break;
            }
            value = holds ? 1.0 : 0.0;
        }
        return value;
    }

    double sum(int depth) {
        double value = product(depth);
        const int count = spent() ? 0 : pick(depth == 0 ? 3 : 2);
        for (int index = 0; index < count; ++index) {
            const bool plus = chance(50);
            emit(plus ? L"+" : L"-");
            const double right = product(depth);
            value = plus ? value + right : value - right;
        }
        return value;
    }

    double product(int depth) {
        double value = chain(depth, true);
        const int count = spent() ? 0 : pick(depth == 0 ? 3 : 2);
        for (int index = 0; index < count; ++index) {
            const bool times = chance(55);
            emit(times ? L"*" : L"/");
            const double right = chain(depth, true);
            if (times) {
                value = value * right;
            } else if (std::fabs(right) <= 5e-8) {
                fail(right);
                value = 0.0;
            } else {
                value = value / right;
            }
        }
        return value;
    }

    double chain(int depth, bool parenthesisAllowed) {
        bool endsChain = false;
        double value = element(depth, parenthesisAllowed, endsChain);
        const int count = !spent() && chance(20) ? 1 + pick(2) : 0;
        for (int index = 0; index < count && !endsChain; ++index) {
            emit(L"^");
            value = std::pow(value, element(depth, true, endsChain));
        }
        return value;
    }

    double number() {
        static const wchar_t* const kNumbers[] = {
            L"0",   L"1",     L"2",       L"3",   L"7",     L"10",         L"0.5",
            L"2.5", L".25",   L"12.",     L"007", L"1.2.3", L"45",         L"90",
            L"180", L"0.125", L"3.14159", L"100", L"0.1",   L"0.00000001", L"0.000000051",
            L"1.5", L"4",     L"5",       L"6",   L"8",     L"9",          L"16"};
        const std::wstring text = kNumbers[pick(static_cast<int>(std::size(kNumbers)))];
        emit(text);
        // Digits after the first point are the fraction; later points are skipped.
        std::string digits;
        bool point = false;
        for (const wchar_t character : text) {
            if (character == L'.') {
                if (!point)
                    digits += '.';
                point = true;
            } else {
                digits += static_cast<char>(character);
            }
        }
        return std::strtod(digits.c_str(), nullptr);
    }

    double element(int depth, bool parenthesisAllowed, bool& endsChain) {
        const int kind = depth >= kMaxDepth || spent() ? pick(2) : pick(parenthesisAllowed ? 7 : 6);
        switch (kind) {
        case 0:
            return number();
        case 1:
            if (chance(70))
                return number();
            emit(L"PI");
            return 3.1415926535;
        case 2:
        case 3:
            return callOne(depth, endsChain, true);
        case 4:
            return callOne(depth, endsChain, false);
        case 5:
            return callTwo(depth);
        default: {
            emit(L"(");
            const double value = comparison(depth + 1);
            emit(L")");
            return value;
        }
        }
    }

    static double applyOne(int which, double x) {
        constexpr double kDegree = 3.141592653589793;
        switch (which) {
        case 0:
            return std::fabs(x);
        case 1:
            return std::cos(x * kDegree / 180.0);
        case 2:
            return std::sin(x * kDegree / 180.0);
        case 3:
            return std::tan(x * kDegree / 180.0);
        case 4:
            return std::log(x);
        case 5:
            return std::log10(x);
        case 6: {
            const double sum = x + 0.499999999;
            if (!(sum > -2147483649.0 && sum < 2147483648.0))
                return -2147483648.0;
            return std::trunc(sum);
        }
        case 7:
            return x * x;
        default:
            return std::sqrt(x);
        }
    }

    // A one-argument function, called with parentheses or applied to the chain that follows it.
    double callOne(int depth, bool& endsChain, bool withParentheses) {
        static const wchar_t* const kNames[] = {L"ABS",   L"COS",   L"SIN", L"TAN", L"LN",
                                                L"LOG10", L"ROUND", L"SQR", L"SQRT"};
        const int which = pick(9);
        emit(kNames[which]);
        if (withParentheses) {
            emit(L"(");
            const double argument = comparison(depth + 1);
            emit(L")");
            return applyOne(which, argument);
        }
        // The chain must not open with "(", which would make this a call; and it takes the rest of any
        // chain this element stands in.
        endsChain = true;
        return applyOne(which, chain(depth + 1, false));
    }

    double callTwo(int depth) {
        static const wchar_t* const kNames[] = {L"POW", L"MOD", L"DIV"};
        const int which = pick(3);
        emit(kNames[which]);
        emit(L"(");
        const double a = comparison(depth + 1);
        emit(L",");
        const double b = comparison(depth + 1);
        emit(L")");
        if (which == 0)
            return std::pow(a, b);
        if (b == 0.0) {
            fail(b);
            return 0.0;
        }
        return which == 1 ? std::fmod(a, b) : a / b;
    }

    std::mt19937_64 m_random;
    std::vector<std::wstring> m_tokens;
    bool m_failed = false;
    double m_divisor = 0.0;
};

bool Agrees(double actual, double expected) {
    if (std::isnan(expected))
        return std::isnan(actual);
    if (std::isinf(expected))
        return actual == expected;
    const double scale = std::max({1.0, std::fabs(actual), std::fabs(expected)});
    return std::fabs(actual - expected) <= 1e-12 * scale;
}

TEST(FormulaDifferentialTest, GeneratedExpressionsAgreeWithAnIndependentEvaluator) {
    ExpressionGenerator generator(20240611);
    constexpr int kExpressions = 600;
    int divisionFailures = 0;
    int noParenthesisCalls = 0;
    for (int index = 0; index < kExpressions; ++index) {
        const ExpressionGenerator::Expression expression = generator.next();
        SCOPED_TRACE(Narrow(expression.text));
        for (const SolvePath path : kEverySolvePath) {
            SCOPED_TRACE(NameOf(path));
            const FormulaOutcome outcome = SolveTextBy(expression.text, path);
            ASSERT_TRUE(outcome.read) << "unreadable at " << outcome.position;
            ASSERT_TRUE(outcome.solved) << Narrow(outcome.errorId) << " at " << outcome.position;
            if (expression.fails) {
                EXPECT_EQ(outcome.errorId, L"FormulaErrorDivideBy0");
                EXPECT_EQ(outcome.errorValue, expression.divisor);
            } else {
                EXPECT_EQ(outcome.errorId, L"");
            }
            EXPECT_TRUE(Agrees(outcome.value, expression.value))
                << "formula " << outcome.value << ", reference " << expression.value;
        }
        divisionFailures += expression.fails ? 1 : 0;
        noParenthesisCalls += expression.text.find(L"SQRT ") != std::wstring::npos ? 1 : 0;
    }
    // The run covers both outcomes of division and functions written without parentheses.
    EXPECT_GT(divisionFailures, 10);
    EXPECT_LT(divisionFailures, kExpressions / 2);
    EXPECT_GT(noParenthesisCalls, 5);
}

// An operand followed by operations with constants runs as a chain of its own, its multiplications and
// the additions after them fused. Bit for bit what the tokens give one operation at a time, for values
// and constants at the edges of doubles: zeros of either sign, infinities, not-a-number, the largest and
// the smallest.
TEST(FormulaDifferentialTest, ChainsOfOperationsWithConstantsGiveWhatEachOperationGives) {
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    const double kInfinity = std::numeric_limits<double>::infinity();
    const double kEdges[] = {0.0,      -0.0,   1.0, -1.0,      2.5,        -3.75, 1e308, -1e308,
                             4.9e-324, 1e-300, 0.1, kInfinity, -kInfinity, kNaN,  -kNaN, 7.0};
    using Token = SmartCountedPtr<QuorbitFormulaToken>;
    const auto operation = [](std::uint64_t which) -> Token {
        switch (which % 4) {
        case 0:
            return Token(new QuorbitFormulaTokenOperatorAddition());
        case 1:
            return Token(new QuorbitFormulaTokenOperatorSubtraction());
        case 2:
            return Token(new QuorbitFormulaTokenOperatorMultiplication());
        default:
            return Token(new QuorbitFormulaTokenOperatorDivision());
        }
    };
    // A not-a-number's sign is the compiler's choice (it may swap a product's operands) on every path.
    const auto same = [](double a, double b) {
        return std::isnan(a) ? std::isnan(b)
                             : std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    };
    std::mt19937_64 random(20261220);
    const auto edge = [&random, &kEdges] { return kEdges[random() % std::size(kEdges)]; };
    int fused = 0;
    for (int index = 0; index < 4000; ++index) {
        const double operand = edge();
        const std::size_t operations = 1 + random() % 4;
        std::vector<std::uint64_t> codes;
        std::vector<double> constants;
        for (std::size_t step = 0; step < operations; ++step) {
            codes.push_back(random());
            constants.push_back(edge());
        }
        // Left to right, as "X op c op c" reads: each operation applies to everything before it.
        const auto made = [&](bool throughTokens) {
            auto formula = std::make_unique<QuorbitFormula>();
            formula->appendToken(throughTokens ? Token(new UnknownKindTestNumber(operand))
                                               : Token(new SourcedTestNumber(operand)));
            for (std::size_t step = 0; step < operations; ++step) {
                formula->appendToken(operation(codes[step]));
                formula->appendToken(Token(new QuorbitFormulaTokenNumber4(constants[step])));
            }
            return formula;
        };
        const auto chain = made(false);
        const auto tokens = made(true);
        const FormulaOutcome byChain = SolveFormula(*chain);
        const FormulaOutcome byTokens = SolveFormula(*tokens);
        std::string text = std::to_string(operand);
        for (std::size_t step = 0; step < operations; ++step)
            text += std::string(" ") + "+-*/"[codes[step] % 4] + " " + std::to_string(constants[step]);
        SCOPED_TRACE(text);
        ASSERT_EQ(byChain.solved, byTokens.solved);
        EXPECT_EQ(byChain.errorId, byTokens.errorId);
        EXPECT_TRUE(same(byChain.value, byTokens.value)) << byChain.value << " against " << byTokens.value;
        // A second solve runs the program kept from the first.
        EXPECT_TRUE(same(SolveFormula(*chain).value, byTokens.value));
        const bool divides =
            std::any_of(codes.begin(), codes.end(), [](std::uint64_t code) { return code % 4 == 3; });
        fused += divides ? 0 : 1;
    }
    EXPECT_GT(fused, 1000);
}

} // namespace
