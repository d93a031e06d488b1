// Evaluating a parsed formula, ours beside muparser on the same expressions in the same run.
//
// Both fold an expression made only of constants into one number when asked (muparser's optimizer, our
// constant folding), which leaves nothing to evaluate: "Compare" measures evaluation with both off,
// "CompareFolded" both with folding on.
//
// The stand formulas read a channel of the readout and a result coefficient of a run; muparser reads a
// bound variable in their place. Both do the same arithmetic, a multiplication then an addition, each
// optimising as it does by default (muparser's optimizer, our folding). Goals: at most 1 us per evaluation of the channel formula, at most 2x
// muparser's bound variable for the channel and 3x for the coefficient.
//
// Every benchmark stops with an error when a formula does not give the value it should.
#include "DefaultDisplayFormatSource.h"
#include "DisplayFormatSource.h"
#include "FormulaTokenFactory.h"
#include "FormulaTokenRegistry.h"
#include "FrameTurn.h"
#include "QuorbitChannelManager.h"
#include "QuorbitFormula.h"
#include "QuorbitFormulaSolveError.h"
#include "QuorbitFormulaTokenCoefficient.h"
#include "QuorbitFormulaTokenOperatorAddition.h"
#include "QuorbitFormulaTokenOperatorMultiplication.h"
#include "StandFormulaTokens.h"
#include "TestEngineAccess.h"

#include "InTurns.h"
#include "UsedValue.h"

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

struct BenchExpression {
    const char* name;
    const wchar_t* ours;
    const char* muparser;
};

// Written the same in both languages; trigonometric functions take degrees in ours, radians in
// muparser, which costs the same.
const BenchExpression kExpressions[] = {
    {"arithmetic", L"2+3*4-5/2", "2+3*4-5/2"},
    {"parentheses", L"(1.5+2.5)*(3.5-1.25)/(0.5+0.25)", "(1.5+2.5)*(3.5-1.25)/(0.5+0.25)"},
    {"functions", L"sqrt(16)+abs(1-3)*2", "sqrt(16)+abs(1-3)*2"},
    {"trigonometry", L"sin(30)*cos(60)+tan(45)", "sin(30)*cos(60)+tan(45)"},
    {"logic", L"(2>1) && (3<=4) || (1==0)", "(2>1) && (3<=4) || (1==0)"},
    {"long", L"1+2*3-4/5+6*7-8/9+10*11-12/13+14*15", "1+2*3-4/5+6*7-8/9+10*11-12/13+14*15"},
    {"power", L"2^3+4^0.5*(1.5+2)^2", "2^3+4^0.5*(1.5+2)^2"},
};

class OursEvaluator {
public:
    OursEvaluator(const wchar_t* text, bool folds) {
        m_formula.setFoldsConstants(folds);
        if (!m_formula.setText(text, m_error, nullptr)) {
            std::fprintf(stderr, "formula does not read\n");
            std::abort();
        }
    }
    double evaluate() {
        double result = 0.0;
        m_formula.solve(result, m_error, nullptr, false, m_runId);
        return result;
    }

private:
    QuorbitFormula m_formula;
    SmartCountedPtr<QuorbitFormulaSolveError> m_error;
    const ZendalDataGuid m_runId;
};

bool SameValue(double value, double expected) {
    return std::fabs(value - expected) <= 1e-9 * std::fabs(expected);
}

// Stops the benchmark with the error when the value is not the one expected; false then.
bool Checked(benchmark::State& state, double value, double expected, const std::string& what) {
    if (SameValue(value, expected))
        return true;
    state.SkipWithError((what + " gives " + std::to_string(value) + ", not " + std::to_string(expected)).c_str());
    return false;
}

// Ours takes degrees: its trigonometry is checked against muparser's of the same angles in radians.
double ExpectedValue(const BenchExpression& expression) {
    const bool degrees = expression.name == std::string("trigonometry");
    mu::Parser reference;
    reference.SetExpr(degrees ? "sin(30*_pi/180)*cos(60*_pi/180)+tan(45*_pi/180)" : expression.muparser);
    return reference.Eval();
}

class MuParserEvaluator {
public:
    MuParserEvaluator(const char* text, bool optimize) {
        m_parser.EnableOptimizer(optimize);
        m_parser.SetExpr(text);
        m_parser.Eval();
    }
    double evaluate() { return m_parser.Eval(); }

private:
    mu::Parser m_parser;
};

DefaultDisplayFormatSource& BenchFormats() {
    static DefaultDisplayFormatSource formats;
    return formats;
}

// A run with one coefficient, "Peak", a load whose value field the formula reads as shown.
class BenchRun : public TestEngineAccess {
public:
    // Its one coefficient is never added, dropped or renamed: nothing moves the names count.
    BenchRun()
        : TestEngineAccess(CountsNames{}),
          m_field(new ZendalDataUnicodeStringByCoalition(L"CoefValue", L"12.5", 1)) {
        m_field->setTextType(1);
    }
    ZendalDataUnicodeStringByCoalition& field() { return *m_field; }
    bool hasCurrentTest() const override { return true; }
    bool hasCurrentRun() const override { return true; }
    bool hasRun(const ZendalDataGuid&) const override { return true; }
    std::optional<RunCoefficient> findRunCoefficient(const ZendalDataGuid&, const std::wstring& name) const override {
        if (name != L"Peak")
            return std::nullopt;
        return RunCoefficient{m_field, true};
    }

private:
    SmartCountedPtr<ZendalDataUnicodeStringByCoalition> m_field;
};

// Channel 0 named "X" at 2.5, the run above and display formats of their own, for every stand formula.
BenchRun& PrepareStand() {
    static BenchRun run;
    static const bool prepared = [] {
        RegisterStandFormulaTokens();
        QuorbitChannelManager::instance().at(0)->setFieldText(L"ChannelName", L"X");
        QuorbitChannelManager::instance().at(0)->setFieldText(L"ChannelValue", L"2.5");
        TestEngineAccess::install(&run);
        DisplayFormatSource::install(&BenchFormats());
        return true;
    }();
    // As in the program once any formula has run: every frame turn looks at what coefficients ask.
    {
        const FrameTurn::Scope frame;
        QuorbitFormula formula;
        formula.appendToken(SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenCoefficient(L"Peak")));
        SmartCountedPtr<QuorbitFormulaSolveError> error;
        double value = 0.0;
        formula.solve(value, error, nullptr, false, ZendalDataGuid());
    }
    (void)prepared;
    return run;
}

class StandEvaluator {
public:
    // The text "X*2+1" reads the channel; "Peak*2+1" is made of a coefficient operand.
    explicit StandEvaluator(bool coefficient) {
        PrepareStand();
        if (!coefficient) {
            m_formula.setText(L"X*2+1", m_error, nullptr);
            return;
        }
        using Token = SmartCountedPtr<QuorbitFormulaToken>;
        m_formula.appendToken(Token(new QuorbitFormulaTokenCoefficient(L"Peak")));
        m_formula.appendToken(Token(new QuorbitFormulaTokenOperatorMultiplication()));
        m_formula.appendToken(Token(new QuorbitFormulaTokenNumber4(2.0)));
        m_formula.appendToken(Token(new QuorbitFormulaTokenOperatorAddition()));
        m_formula.appendToken(Token(new QuorbitFormulaTokenNumber4(1.0)));
    }
    // Out of line, as the peer's evaluation is: a call each, alike.
    [[gnu::noinline]] double evaluate() {
        double result = 0.0;
        m_formula.solve(result, m_error, nullptr, false, m_runId);
        return result;
    }

private:
    QuorbitFormula m_formula;
    SmartCountedPtr<QuorbitFormulaSolveError> m_error;
    const ZendalDataGuid m_runId;
};

using Clock = std::chrono::steady_clock;

constexpr int kEvaluationsPerFrame = 2000 / 60 + 1;
constexpr int kBusyEvaluationsPerFrame = 2000 / 1000;

double Nanoseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::nano>(duration).count();
}

// What reading the clock twice costs, taken from every timed span.
Clock::duration ClockCost() {
    constexpr int kSpans = 1000;
    Clock::duration total{};
    for (int index = 0; index < kSpans; ++index) {
        const Clock::time_point start = Clock::now();
        total += Clock::now() - start;
    }
    return total / kSpans;
}

// One frame per iteration: the frame turn, then the frame's evaluations of ours and as many of
// muparser's, each of the three timed as one span. The frame turn looks at what every frame looks at
// (the settings file's full-resolution option, whether the log viewer runs) whether or not a formula
// runs: it is reported apart ("frame_turn_ns", per frame), while everything a formula does again in a new
// frame (the coefficient's look at the display formats and the input lines) falls on its first
// evaluation of the frame.
//
// Frames: 2000 evaluations a second (the highest sampling rate, a formula of an If step solved at every
// sample) and a frame every 16 ms (the main loop's frame goal, 60 a second) give 34 evaluations a frame,
// the goals' rate. "_busy" turns a frame every 1 ms, as the main loop may while samples come, 2
// evaluations a frame; it has no goal and shows what a new frame costs a formula.
void BM_CompareStand(benchmark::State& state, bool coefficient, int evaluationsPerFrame) {
    StandEvaluator ours(coefficient);
    double bound = coefficient ? 12.5 : 2.5;
    mu::Parser muparser;
    muparser.DefineVar("v", &bound);
    muparser.SetExpr("v*2+1");
    const double expected = bound * 2 + 1;
    if (!Checked(state, ours.evaluate(), expected, "ours") || !Checked(state, muparser.Eval(), expected, "muparser"))
        return;
    const Clock::duration clockCost = ClockCost();
    Clock::duration oursTime{};
    Clock::duration peerTime{};
    Clock::duration turnTime{};
    std::int64_t frames = 0;
    std::optional<FrameTurn::Scope> frame;
    double oursLast = 0.0;
    double peerLast = 0.0;
    const auto timeOurs = [&] {
        const Clock::time_point start = Clock::now();
        for (int index = 0; index < evaluationsPerFrame; ++index) {
            oursLast = ours.evaluate();
            MarkUsed(oursLast);
        }
        oursTime += Clock::now() - start - clockCost;
    };
    const auto timePeer = [&] {
        const Clock::time_point start = Clock::now();
        for (int index = 0; index < evaluationsPerFrame; ++index) {
            peerLast = muparser.Eval();
            MarkUsed(peerLast);
        }
        peerTime += Clock::now() - start - clockCost;
    };
    for (auto _ : state) {
        const Clock::time_point turn = Clock::now();
        frame.reset();
        frame.emplace();
        turnTime += Clock::now() - turn - clockCost;
        // Each first after every other frame turn, so that what the turn leaves behind (its system
        // call) falls on both alike.
        if (frames % 2 == 0) {
            timeOurs();
            timePeer();
        } else {
            timePeer();
            timeOurs();
        }
        ++frames;
    }
    frame.reset();
    if (!Checked(state, oursLast, expected, "ours") || !Checked(state, peerLast, expected, "muparser"))
        return;
    // A channel's value is read again once it changes, not kept from before.
    if (!coefficient) {
        const FrameTurn::Scope changed;
        QuorbitChannelManager::instance().at(0)->setFieldText(L"ChannelValue", L"3.25");
        const bool followed = Checked(state, ours.evaluate(), 7.5, "ours after the channel changed");
        QuorbitChannelManager::instance().at(0)->setFieldText(L"ChannelValue", L"2.5");
        if (!followed)
            return;
    }
    // A coefficient's value follows its value and the load's display resolution at once, in a later frame.
    if (coefficient) {
        const FrameTurn::Scope later;
        ZendalDataUnicodeStringByCoalition& value = PrepareStand().field();
        value.fromWideString(L"12.46");
        bool followed = Checked(state, ours.evaluate(), 25.92, "ours after the coefficient changed");
        BenchFormats().setItemText(L"FormatLoad", L"0.1");
        followed =
            followed && Checked(state, ours.evaluate(), 26.0, "ours after the load's resolution changed");
        BenchFormats().setItemText(L"FormatLoad", L"0.01");
        value.fromWideString(L"12.5");
        if (!followed)
            return;
    }
    const double evaluations = static_cast<double>(frames) * evaluationsPerFrame;
    const double oursNs = Nanoseconds(oursTime) / evaluations;
    const double peerNs = Nanoseconds(peerTime) / evaluations;
    state.counters["ours_ns"] = oursNs;
    state.counters["muparser_ns"] = peerNs;
    state.counters["ratio"] = oursNs / peerNs;
    state.counters["frame_turn_ns"] = Nanoseconds(turnTime) / static_cast<double>(frames);
    state.counters["evaluations_a_frame"] = evaluationsPerFrame;
    if (evaluationsPerFrame != kEvaluationsPerFrame)
        return;
    if (!coefficient)
        state.counters["within_1us"] = oursNs <= 1000.0 ? 1.0 : 0.0;
    state.counters["within_200ns"] = oursNs <= 200.0 ? 1.0 : 0.0;
    state.counters[coefficient ? "within_3x" : "within_2x"] =
        oursNs / peerNs <= (coefficient ? 3.0 : 2.0) ? 1.0 : 0.0;
}

void BM_Ours(benchmark::State& state, const BenchExpression& expression) {
    OursEvaluator ours(expression.ours, false);
    double value = 0.0;
    for (auto _ : state) {
        value = ours.evaluate();
        MarkUsed(value);
    }
    Checked(state, value, ExpectedValue(expression), expression.name);
}

void BM_MuParser(benchmark::State& state, const BenchExpression& expression, bool optimize) {
    MuParserEvaluator muparser(expression.muparser, optimize);
    double value = 0.0;
    for (auto _ : state) {
        value = muparser.evaluate();
        MarkUsed(value);
    }
    // muparser's trigonometry takes radians, ours degrees: only its other expressions have a shared value.
    if (expression.name != std::string("trigonometry"))
        Checked(state, value, ExpectedValue(expression), expression.name);
}

// Both evaluated in turn within each iteration, so machine noise falls on both alike; both folding
// constants or neither.
void BM_Compare(benchmark::State& state, const BenchExpression& expression, bool folds) {
    OursEvaluator ours(expression.ours, folds);
    MuParserEvaluator muparser(expression.muparser, folds);
    double value = 0.0;
    TimeInTurns(
        state, "muparser",
        [&] {
            value = ours.evaluate();
            MarkUsed(value);
        },
        [&] { benchmark::DoNotOptimize(muparser.evaluate()); });
    if (Checked(state, value, ExpectedValue(expression), expression.name))
        state.counters["same_value"] = 1;
}

const bool kRegistered = [] {
    for (const BenchExpression& expression : kExpressions) {
        const std::string name = expression.name;
        benchmark::RegisterBenchmark(("Ours/" + name).c_str(), BM_Ours, expression);
        benchmark::RegisterBenchmark(("MuParser/" + name).c_str(), BM_MuParser, expression, false);
        benchmark::RegisterBenchmark(("MuParserFolded/" + name).c_str(), BM_MuParser, expression, true);
        benchmark::RegisterBenchmark(("Compare/" + name).c_str(), BM_Compare, expression, false);
        benchmark::RegisterBenchmark(("CompareFolded/" + name).c_str(), BM_Compare, expression, true);
    }
    benchmark::RegisterBenchmark("CompareStand/channel", BM_CompareStand, false, kEvaluationsPerFrame);
    benchmark::RegisterBenchmark("CompareStand/coefficient", BM_CompareStand, true, kEvaluationsPerFrame);
    benchmark::RegisterBenchmark("CompareStand/channel_busy", BM_CompareStand, false, kBusyEvaluationsPerFrame);
    benchmark::RegisterBenchmark("CompareStand/coefficient_busy", BM_CompareStand, true, kBusyEvaluationsPerFrame);
    return true;
}();

} // namespace
