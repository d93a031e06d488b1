/*
 * Solves small formulas and checks where their operands get their values: channels, dimensions,
 * variables, run coefficients, calc results and input lines. The fixture fills its own managers,
 * registry and test engine and puts them in place through scoped seams, so the formula code finds
 * them without being handed them. A formula comes from text or from tokens appended directly, and
 * both ways can end in one helper that packs result and error id together. Later tests keep one
 * formula across several solves and frames to show what an operand may keep from an earlier read.
 */
#include "BaseException.h"
#include "FormulaStoredForm.h"
#include "FormulaStoredFormSink.h"
#include "FormulaTokenFactory.h"
#include "FormulaTokenRegistry.h"
#include "FrameTurn.h"
#include "HardwareTestSupport.h"
#include "IniSettings.h"
#include "InputLineSettingsManager.h"
#include "QuorbitChannelManager.h"
#include "QuorbitDimensionManager.h"
#include "QuorbitFormula.h"
#include "QuorbitFormulaTokenCalc.h"
#include "QuorbitFormulaTokenCoefficient.h"
#include "QuorbitFormulaTokenFunctionTol.h"
#include "QuorbitFormulaTokenIOLine.h"
#include "QuorbitFormulaTokenNumber4.h"
#include "QuorbitFormulaTokenNumber4Channel.h"
#include "QuorbitFormulaTokenVariable.h"
#include "QuorbitFormulaVariableList.h"
#include "StandFormulaTokens.h"
#include "XMLElement.h"
#include "ZendalDataNumber4.h"
#include "ZendalDataUnicodeString.h"
#include "ZendiTextConversion.h"
#include "ZendiXML.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Token = SmartCountedPtr<QuorbitFormulaToken>;
using Vantrel::Text::ToUtf8;

// A test with one run: its result coefficients, number variables and ask answers.
class RunEngine : public RecordingEngine {
public:
    struct Coefficient {
        std::wstring value;
        std::int32_t textType;
        bool passed;
    };

    // Test and run are switched apart because their absence differs: with no run a coefficient
    // stays unsolved, with no test as well the solve throws.
    bool hasCurrentTest() const override { return m_hasTest; }
    bool hasCurrentRun() const override { return m_hasRun; }
    // The run id is ignored, so "Run1" exists as long as m_hasRun is set.
    bool hasRun(const ZendalDataGuid&) const override { return m_hasRun; }
    std::optional<RunCoefficient> findRunCoefficient(const ZendalDataGuid&, const std::wstring& name) const override {
        const auto found = m_coefficients.find(name);
        if (found == m_coefficients.end())
            return std::nullopt;
        // A new field is built at every lookup. An operand therefore can't recognise an unchanged
        // value by its field object, only by text and kind.
        SmartCountedPtr<ZendalDataUnicodeStringByCoalition> field(
            new ZendalDataUnicodeStringByCoalition(L"CoefValue", found->second.value, 1, ZendalDataNumber4(20), found->second.textType, 0));
        return RunCoefficient{field, found->second.passed};
    }
    // Leaves value untouched when the name is unknown; the caller has to go by the result.
    bool getVariableValue(const std::wstring& name, double& value) const override {
        const auto found = m_variables.find(name);
        if (found == m_variables.end())
            return false;
        value = found->second;
        return true;
    }
    bool hasAskFieldName(const std::wstring& name) const override { return m_answers.count(name) != 0; }
    // Known answers share index 0, and -1 means there is no such field.
    std::int32_t askAnswerIndex(const std::wstring& name) const override { return m_answers.count(name) ? 0 : -1; }
    std::wstring askAnswerText(const std::wstring& name) const override {
        return m_answers.count(name) ? m_answers.at(name) : std::wstring();
    }

    // Test and run exist by default, so a test only states what it takes away.
    bool m_hasTest = true;
    bool m_hasRun = true;
    std::map<std::wstring, Coefficient> m_coefficients;
    std::map<std::wstring, double> m_variables;
    std::map<std::wstring, std::wstring> m_answers;
};

// A stand whose input and output word the test sets.
class LineHardware : public Hardware {
public:
    std::int32_t ioWord() override { return m_word; }
    std::int32_t m_word = 0;
};

// Collects the stored form in one string. Both text calls append unchanged, which suits the round
// trip below because its names hold no markup characters.
class StringSink : public FormulaStoredFormSink {
public:
    void writeText(const std::wstring& text) override { m_text += text; }
    void writeEscapedText(const std::wstring& text) override { m_text += text; }
    void writeLineEnd() override { m_text += L"\r\n"; }
    std::wstring m_text;
};

// The error id stays empty unless reading or solving reported an error, so a test can compare it
// directly with the id it expects.
struct Outcome {
    bool solved = false;
    double value = 0.0;
    std::wstring errorId;
};

class StandFormula : public HardwareFixture {
protected:
    void SetUp() override {
        HardwareFixture::SetUp();
        // The manager and the fixture share this stand, so a test can change m_word after the
        // manager has taken it.
        m_manager->setHardware(m_lineHardware);
        RegisterStandFormulaTokens(m_registry, m_factory);
        m_channels.at(0)->setFieldText(L"ChannelName", L"X");
        m_channels.at(0)->setFieldText(L"ChannelValue", L"2.5");
        // A channel with an empty name stays in the catalogue to show that it matches no text.
        m_channels.at(1)->setFieldText(L"ChannelName", L"");
        // The name XY competes with channel X followed by dimension Y, which is what makes the
        // text "xy" ambiguous in the first test.
        m_dimensions.at(0)->setFieldText(QuorbitDimension::kNameField, L"XY");
        // Only the value is set here. The tests reach this dimension as Y, the name it already
        // has.
        m_dimensions.at(1)->setFieldText(QuorbitDimension::kValueField, L"4");
        m_lines.at(0)->setFieldText(L"InputLine4", L"Gate");
        m_lineHardware->m_word = 0x2; // line 4 set
    }

    // Solves for the run "Run1" in every case; a test that needs another run has to call the
    // formula itself.
    Outcome solve(QuorbitFormula& formula, QuorbitFormulaVariableList* variables = nullptr, bool checkOnly = false) {
        SmartCountedPtr<QuorbitFormulaSolveError> error;
        Outcome outcome;
        outcome.solved = formula.solve(outcome.value, error, variables, checkOnly, ZendalDataGuid(L"Run1"));
        if (error)
            outcome.errorId = error->errorId().text();
        return outcome;
    }
    Outcome solveText(const std::wstring& text, QuorbitFormulaVariableList* variables = nullptr) {
        QuorbitFormula formula;
        SmartCountedPtr<QuorbitFormulaSolveError> error;
        // Relies on setText filling error whenever it returns false, since the id is read without
        // a null check. A text refused here is never solved, so the error id can come from either
        // of the two steps.
        if (!formula.setText(text, error, variables))
            return {false, 0.0, error->errorId().text()};
        // The same list serves both steps: reading needs it to recognise a variable's name,
        // solving to get its value.
        return solve(formula, variables);
    }
    // Builds the formula without any text, for operands such as coefficients and calc results. The
    // formula is new at each call, but the tokens are shared, so a token passed twice brings along
    // whatever it keeps.
    Outcome solveTokens(const std::vector<Token>& tokens, bool checkOnly = false) {
        QuorbitFormula formula;
        for (const Token& token : tokens)
            formula.appendToken(token);
        return solve(formula, nullptr, checkOnly);
    }
    // The second argument turns up in the log next to the name, as in "Gate" and "C-1".
    static Token coefficient(const wchar_t* name) { return Token(new QuorbitFormulaTokenCoefficient(name, L"C-1")); }

    // Each seam is declared after the object it points to. Members are destroyed in reverse order,
    // so a seam ends before its object does; swapping a pair would leave the seam pointing at a
    // destroyed object.
    FormulaTokenRegistry m_registry;
    FormulaTokenFactory m_factory;
    ZendalInstanceSeam<FormulaTokenRegistry>::Scoped m_useRegistry{&m_registry};
    ZendalInstanceSeam<FormulaTokenFactory>::Scoped m_useFactory{&m_factory};
    QuorbitChannelManager m_channels;
    ZendalInstanceSeam<QuorbitChannelManager>::Scoped m_useChannels{&m_channels};
    QuorbitDimensionManager m_dimensions;
    ZendalInstanceSeam<QuorbitDimensionManager>::Scoped m_useDimensions{&m_dimensions};
    InputLineSettingsManager m_lines;
    ZendalInstanceSeam<InputLineSettingsManager>::Scoped m_useLines{&m_lines};
    RunEngine m_run;
    ZendalInstanceSeam<TestEngineAccess>::Scoped m_useRun{&m_run};
    SmartCountedPtr<LineHardware> m_lineHardware{new LineHardware};
};

// "xy" could be the dimension XY, but channels are tried first: X takes the first letter and the
// rest is read as dimension Y. The typed case doesn't matter, and the token stores Y although y
// was typed.
TEST_F(StandFormula, ReadoutNamesAreReadFirstMatchWinsChannelsFirst) {
    QuorbitFormula formula;
    SmartCountedPtr<QuorbitFormulaSolveError> error;
    ASSERT_TRUE(formula.setText(L"xy", error, nullptr));
    ASSERT_EQ(formula.tokenCount(), 2);
    EXPECT_EQ(formula.getToken(0)->idPhrase(), ZendalDataGuid(L"FormulaChannel"));
    EXPECT_EQ(formula.getToken(1)->idPhrase(), ZendalDataGuid(L"FormulaDimension"));
    EXPECT_EQ(formula.getToken(1)->storedText(), L"Y");

    // The first case works out as 2.5 * 2 + 4 = 9. An unsolved formula has to leave 0 as its
    // value, which is compared as well.
    struct Case {
        const wchar_t* text;
        bool solved;
        double value;
    } const cases[] = {
        {L"X*2+Y", true, 9.0}, // channel value 2.5, dimension Y 4
        {L"Z+Q", true, 0.0},   // default dimensions hold 0
        {L"X+", false, 0.0},
    };
    for (const Case& c : cases) {
        const Outcome outcome = solveText(c.text);
        EXPECT_EQ(outcome.solved, c.solved) << ToUtf8(c.text);
        EXPECT_DOUBLE_EQ(outcome.value, c.value) << ToUtf8(c.text);
    }
    // The unnamed channel and a name longer than the rest of the text match nothing.
    EXPECT_EQ(solveText(L"W").errorId, L"FormulaErrorUnknownToken");
}

TEST_F(StandFormula, VariablesNeedAListAndAnswerOnlyForTheirWholeName) {
    EXPECT_EQ(solveText(L"B").errorId, L"FormulaErrorUnknownToken");

    QuorbitFormulaVariableList variables;
    // The test keeps its own pointer to this variable to look at its flags after the solve.
    const SmartCountedPtr<QuorbitFormulaVariable> b(new QuorbitFormulaVariable(L"b", 3.0));
    // A nameless variable stands first in the list. The result 3 * 2 = 6 shows that the search
    // passes over it instead of taking 99.
    variables.add(SmartCountedPtr<QuorbitFormulaVariable>(new QuorbitFormulaVariable(L"", 99.0)));
    variables.add(b);
    const Outcome read = solveText(L"B*2", &variables);
    EXPECT_TRUE(read.solved);
    EXPECT_DOUBLE_EQ(read.value, 6.0);
    EXPECT_TRUE(b->referenced());
    EXPECT_TRUE(b->used());

    // A token of "BC" (as the stored form gives it) is not answered by "b".
    QuorbitFormula stored;
    stored.appendToken(Token(new QuorbitFormulaTokenVariable(L"BC")));
    EXPECT_EQ(solve(stored, &variables).errorId, L"FormulaErrorMissingDimension");
    // The name differs from the token's in case only and still answers. The same formula failed
    // just before, so a failed search must not be remembered once the variable is there.
    variables.add(SmartCountedPtr<QuorbitFormulaVariable>(new QuorbitFormulaVariable(L"Bc", 5.0)));
    EXPECT_DOUBLE_EQ(solve(stored, &variables).value, 5.0);
}

TEST_F(StandFormula, CoefficientsReadTheRunInTheirOrder) {
    constexpr std::int32_t kLoad = 1;
    // The load's display resolution is 0.01.
    constexpr double shown = 12.35;
    m_run.m_coefficients = {{L"Gate", {L"7", 0, true}}, {L"Peak", {L"12.3456", kLoad, true}}};
    m_run.m_variables = {{L"Speed", 7.0}};
    // The answer is typed with a decimal comma and has to be read as 4.5.
    m_run.m_answers = {{L"Width", L"4,5"}};

    struct Case {
        const wchar_t* name;
        bool solved;
        double value;
    } const cases[] = {
        {L"Gate", true, 1.0}, // line 4 beats the coefficient of its name
        {L"Peak", true, shown},
        {L"Speed", true, 7.0},
        {L"Width", true, 4.5},
        {L"Nope", false, 0.0},
    };
    for (const Case& c : cases) {
        const Outcome outcome = solveTokens({coefficient(c.name)});
        EXPECT_EQ(outcome.solved, c.solved) << ToUtf8(c.name);
        EXPECT_DOUBLE_EQ(outcome.value, c.value) << ToUtf8(c.name);
    }
    // The log tells which source answered: Gate through the input line, and Nope through none of
    // them.
    EXPECT_EQ(m_log.count("IO formula token \"Gate\" and \"C-1\" is 1"), 1u);
    EXPECT_EQ(m_log.count("Could not find coef \"Nope\""), 1u);

    WriteIniString(IniFileName, L"Options", L"UseFullResForCalc", L"1");
    // With the option on, the coefficient's text is taken as it stands instead of being rounded to
    // 12.35 first.
    EXPECT_DOUBLE_EQ(solveTokens({coefficient(L"Peak")}).value, 12.3456);
    EXPECT_EQ(m_log.count("Coef \"Peak\" = 12.3456"), 1u);

    // The formula box's check: only that a run will answer the name.
    EXPECT_TRUE(solveTokens({coefficient(L"Gate")}, true).solved);
    // Peak has a coefficient in the run and still fails the check, while Gate passes; the check
    // doesn't follow the order of a full solve.
    EXPECT_FALSE(solveTokens({coefficient(L"Peak")}, true).solved);
    // Speed is still among the variables, yet without a run it isn't answered.
    m_run.m_hasRun = false;
    EXPECT_FALSE(solveTokens({coefficient(L"Speed")}).solved);
    m_run.m_hasTest = false;
    // Without a test the solve throws instead of returning false, so a caller has to be ready for
    // both.
    EXPECT_THROW(solveTokens({coefficient(L"Speed")}), BaseException);
}

// The full-resolution option is looked at once a frame for every operand: an edit of the settings file
// shows from the next frame on.
TEST_F(StandFormula, TheFullResolutionOptionIsLookedAtOnceAFrame) {
    m_run.m_coefficients = {{L"Peak", {L"12.3456", 1, true}}};
    QuorbitFormula peak;
    peak.appendToken(coefficient(L"Peak"));
    // An optional holds the frame so that the test can end one and begin the next at a chosen
    // point, while the same formula lives on.
    std::optional<FrameTurn::Scope> frame;
    frame.emplace();
    EXPECT_DOUBLE_EQ(solve(peak).value, 12.35);
    // Changes the file directly instead of through WriteIniString, as an edit from outside would.
    // The open frame has already looked at the option and keeps its answer.
    writeDataFile("Settings/Vantrel.ini", "[Options]\r\nUseFullResForCalc=1\r\n");
    EXPECT_DOUBLE_EQ(solve(peak).value, 12.35) << "the frame of the look";
    frame.reset();
    frame.emplace();
    EXPECT_DOUBLE_EQ(solve(peak).value, 12.3456) << "the next frame";
    frame.reset();
    frame.emplace();
    // Written after the frame began, and still valid for the solve inside it, unlike the direct
    // edit of the file above.
    WriteIniString(IniFileName, L"Options", L"UseFullResForCalc", L"0");
    EXPECT_DOUBLE_EQ(solve(peak).value, 12.35) << "a write by this process";
}

// A calc token reads its result from the engine's variables by name and is unsolved when there is
// none.
TEST_F(StandFormula, CalcResultsAndInputLines) {
    m_run.m_variables = {{L"Area", 0.25}};
    const Outcome calc = solveTokens({Token(new QuorbitFormulaTokenCalc(L"Area"))});
    EXPECT_TRUE(calc.solved);
    EXPECT_DOUBLE_EQ(calc.value, 0.25);
    EXPECT_EQ(m_log.count("Calc \"Area\" = 0.25"), 1u);
    EXPECT_FALSE(solveTokens({Token(new QuorbitFormulaTokenCalc(L"Missing"))}).solved);

    // The key in the second argument picks the line, not the name: no line is called Door, yet
    // InputLine4 reads 1 from the word 0x2. InputLine3 gives 0 from the same word, and InputLine11
    // can't be solved.
    EXPECT_DOUBLE_EQ(solveTokens({Token(new QuorbitFormulaTokenIOLine(L"Door", L"InputLine4"))}).value, 1.0);
    EXPECT_DOUBLE_EQ(solveTokens({Token(new QuorbitFormulaTokenIOLine(L"Door", L"InputLine3"))}).value, 0.0);
    EXPECT_FALSE(solveTokens({Token(new QuorbitFormulaTokenIOLine(L"Door", L"InputLine11"))}).solved);

    EXPECT_EQ(m_lines.lineNumberOfName(L"Gate"), 4);
    EXPECT_FALSE(m_lines.lineNumberOfName(L"gate").has_value());
    EXPECT_FALSE(m_lines.lineNumberOfName(L"").has_value()) << "unnamed lines are no line of any name";
    EXPECT_EQ(InputLineNumberOfKey(L"InputLine10"), 10);
    EXPECT_EQ(InputLineNumberOfKey(L"InputLine2"), kNoInputLine);
}

TEST_F(StandFormula, TolTestsNumbersAndTheRunsCoefficients) {
    // TOL gives 1 for a number that isn't zero and 0 for zero, where 0.00000004 still counts as
    // zero. Without brackets it takes only the next operand: "TOL 1+1" is 1 + 1 = 2, whereas over
    // the whole sum it would be 1.
    struct Case {
        const wchar_t* text;
        double value;
    } const cases[] = {{L"TOL(5)", 1.0}, {L"TOL(0)", 0.0}, {L"TOL(0.00000004)", 0.0}, {L"TOL 1+1", 2.0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(solveText(c.text).value, c.value) << ToUtf8(c.text);

    // Both coefficients have the value 3 and differ only in the passed flag, so the results 1 and
    // 0 can only come from the flag.
    m_run.m_coefficients = {{L"Passed", {L"3", 0, true}}, {L"Failed", {L"3", 0, false}}};
    const Token tol(new QuorbitFormulaTokenFunctionTol());
    EXPECT_DOUBLE_EQ(solveTokens({tol, coefficient(L"Passed")}).value, 1.0);
    EXPECT_DOUBLE_EQ(solveTokens({tol, coefficient(L"Failed")}).value, 0.0);
    // A plain number under TOL needs no run, so taking the run away changes nothing for it.
    m_run.m_hasRun = false;
    EXPECT_DOUBLE_EQ(solveTokens({tol, Token(new QuorbitFormulaTokenNumber4(3.0))}).value, 1.0);
}

TEST_F(StandFormula, EveryOperandKindReadsBackFromTheStoredForm) {
    QuorbitFormulaVariableList variables;
    variables.add(SmartCountedPtr<QuorbitFormulaVariable>(new QuorbitFormulaVariable(L"V", 1.0)));
    QuorbitFormula formula;
    SmartCountedPtr<QuorbitFormulaSolveError> error;
    // The list has to be given for V to be recognised while the text is read.
    ASSERT_TRUE(formula.setText(L"X+Y+V+TOL(2)+PI", error, &variables));
    // The tokens appended from here on have no operators between them. The formula is only written
    // and read back as a whole, never solved.
    formula.appendToken(coefficient(L"Peak"));
    formula.appendToken(Token(new QuorbitFormulaTokenCalc(L"Area")));
    formula.appendToken(Token(new QuorbitFormulaTokenIOLine(L"Door", L"InputLine4")));
    // This token is built without a channel and stays the last one; the end of the test finds it
    // by that position.
    formula.appendToken(Token(new QuorbitFormulaTokenNumber4Channel()));

    StringSink sink;
    FormulaStoredForm::write(&formula, sink);
    // The parser gets UTF-16 units with a byte order mark in front, and a root element around the
    // tokens because the sink holds only the formula's own part.
    const std::u16string units = u"\xFEFF" + Vantrel::Text::ToUtf16(L"<c>\r\n" + sink.m_text + L"</c>\r\n");
    // The length is counted in UTF-16 units, not in bytes.
    ZendiXML reader(units.data(), static_cast<std::int32_t>(units.size()));
    XMLElement* const parsed = reader.parse();
    ASSERT_NE(parsed, nullptr);
    // The pointer takes over the tree that restoreOrder returns, so the tree must outlive the
    // iterator walking its children below.
    const std::unique_ptr<XMLElement> root(reader.restoreOrder(parsed));
    XMLElement* iterator = root->firstChild();
    QuorbitFormula back;
    ASSERT_TRUE(FormulaStoredForm::read(iterator, back));

    // An ASSERT, because the loop indexes both formulas by the same count.
    ASSERT_EQ(back.tokenCount(), formula.tokenCount());
    for (int index = 0; index < formula.tokenCount(); ++index) {
        const Token written = formula.getToken(index);
        const Token read = back.getToken(index);
        EXPECT_EQ(read->idPhrase(), written->idPhrase()) << index;
        EXPECT_EQ(FormulaStoredForm::storedData(*read), FormulaStoredForm::storedData(*written)) << index;
        EXPECT_EQ(read->data2Text(), written->data2Text()) << index;
    }
    // The read channel is the catalogue's record again; the one without a record still has none.
    m_channels.at(0)->setFieldText(L"ChannelValue", L"6");
    // The channel's value was changed after reading. Getting 6 and not 2.5 shows that the token
    // looks at the live record and not at a copied number.
    QuorbitFormula channel;
    channel.appendToken(back.getToken(0));
    EXPECT_DOUBLE_EQ(solve(channel).value, 6.0);
    QuorbitFormula missing;
    missing.appendToken(back.getToken(back.tokenCount() - 1));
    EXPECT_EQ(solve(missing).errorId, L"FormulaErrorMissingChannel");
    // Asked directly, a token without a channel gives 8888 and reports no failure; only solve
    // turns it into an error.
    EXPECT_DOUBLE_EQ(back.getToken(back.tokenCount() - 1)->value(), 8888.0);
}

// A run engine whose coefficients live on between lookups, as a test's do: each run's value fields by
// coefficient name.
class HeldRunEngine : public RecordingEngine {
public:
    using Field = SmartCountedPtr<ZendalDataUnicodeStringByCoalition>;
    bool hasCurrentTest() const override { return true; }
    bool hasCurrentRun() const override { return true; }
    // A run stays known after its last coefficient is erased, because its entry in the map
    // remains.
    bool hasRun(const ZendalDataGuid& runId) const override { return m_runs.count(runId.text()) != 0; }
    // Hands out the held field itself, so repeated lookups give the same object, in contrast to
    // RunEngine. The passed flag is always true here.
    std::optional<RunCoefficient> findRunCoefficient(const ZendalDataGuid& runId, const std::wstring& name) const override {
        const auto run = m_runs.find(runId.text());
        if (run == m_runs.end() || !run->second.count(name))
            return std::nullopt;
        return RunCoefficient{run->second.at(name), true};
    }
    void set(const std::wstring& run, const std::wstring& name, const std::wstring& value) {
        // Puts a new field in place instead of changing the old one, so an operand still holding
        // the old field would go on showing the old value. A run is created with its first
        // coefficient.
        m_runs[run][name] = Field(new ZendalDataUnicodeStringByCoalition(L"CoefValue", value, 1));
    }
    std::map<std::wstring, std::map<std::wstring, Field>> m_runs;
};

// A coefficient's value is formatted again, frame after frame, whenever its text, its kind or the full
// resolution option differs from the last read, whatever field holds it (the engine hands out a new one
// at every lookup, as a run's results copied anew at each computation are).
TEST_F(StandFormula, AValueReadInAnotherFieldIsShownByItsTextAndKind) {
    constexpr std::int32_t kLoad = 1;
    constexpr std::int32_t kPlain = 0;
    // The second step repeats the first; every later one changes just the text, the kind or the
    // option. Going back to 12.3456 after each change shows that a value kept from an earlier step
    // isn't taken for the current one.
    struct Step {
        const wchar_t* text;
        std::int32_t kind;
        bool full;
        double value;
    } const steps[] = {
        {L"12.3456", kLoad, false, 12.35},    {L"12.3456", kLoad, false, 12.35},
        {L"12.3", kLoad, false, 12.3},        {L"12.3456", kLoad, false, 12.35},
        {L"12.3456", kPlain, false, 12.3456}, {L"12.3456", kLoad, false, 12.35},
        {L"12.3456", kLoad, true, 12.3456},   {L"12.3456", kLoad, false, 12.35},
        {L"7.777", kLoad, false, 7.78},
    };
    // One token goes through all steps. With a new token at each step, nothing kept from the last
    // read could be put to the test.
    QuorbitFormula peak;
    peak.appendToken(coefficient(L"Peak"));
    for (const Step& step : steps) {
        WriteIniString(IniFileName, L"Options", L"UseFullResForCalc", step.full ? L"1" : L"0");
        m_run.m_coefficients = {{L"Peak", {step.text, step.kind, true}}};
        // Each step is a frame of its own. The option is written before it opens, so the frame's
        // look at it finds the new setting.
        const FrameTurn::Scope frame;
        EXPECT_DOUBLE_EQ(solve(peak).value, step.value) << ToUtf8(step.text) << " kind " << step.kind;
    }
}

// Within a frame an operand keeps what its name found, but not past what changes it: the coefficient
// deleted, a new frame after one is added, another run, a new value of the channel after its rename.
TEST_F(StandFormula, OperandsFollowWhatTheyNameWithinAFrame) {
    HeldRunEngine engine;
    // Takes the place of the fixture's engine until the test ends. It is declared after the engine
    // so that it goes first.
    const ZendalInstanceSeam<TestEngineAccess>::Scoped useEngine(&engine);
    engine.set(L"Run1", L"Peak", L"12");
    engine.set(L"Run2", L"Peak", L"30");
    QuorbitFormula peak;
    peak.appendToken(coefficient(L"Peak"));
    QuorbitFormula channel;
    SmartCountedPtr<QuorbitFormulaSolveError> error;
    ASSERT_TRUE(channel.setText(L"X*2+1", error, nullptr));
    // Solves for a run of the test's choice. A failure comes back as -1, which no coefficient here
    // has as its value.
    const auto solveRun = [&peak](const wchar_t* run) {
        double value = 0.0;
        SmartCountedPtr<QuorbitFormulaSolveError> failure;
        const bool solved = peak.solve(value, failure, nullptr, false, ZendalDataGuid(run));
        return solved ? value : -1.0;
    };
    {
        const FrameTurn::Scope frame;
        EXPECT_DOUBLE_EQ(solveRun(L"Run1"), 12.0);
        // The same token is asked for another run in the same frame, so what it found for Run1
        // must not answer.
        EXPECT_DOUBLE_EQ(solveRun(L"Run2"), 30.0);
        // Only the coefficient goes, while the run itself stays, so the failure that follows is a
        // missing coefficient and not a missing run.
        engine.m_runs[L"Run1"].erase(L"Peak");
        EXPECT_DOUBLE_EQ(solveRun(L"Run1"), -1.0);
        EXPECT_EQ(m_log.count("Could not find coef \"Peak\""), 1u);
        // Added within the frame that has just missed it; its value is asked for only in the next
        // frame, below.
        engine.set(L"Run1", L"Peak", L"14");

        EXPECT_DOUBLE_EQ(solve(channel).value, 6.0);
        // The token was read as X, and it keeps following its record under the new name: 4 * 2 + 1
        // = 9, after 2.5 * 2 + 1 = 6.
        m_channels.at(0)->setFieldText(L"ChannelName", L"Z");
        m_channels.at(0)->setFieldText(L"ChannelValue", L"4");
        EXPECT_DOUBLE_EQ(solve(channel).value, 9.0);
    }
    // Opened only after the block above has ended its own frame, so the two frames don't overlap.
    const FrameTurn::Scope next;
    EXPECT_DOUBLE_EQ(solveRun(L"Run1"), 14.0);
    EXPECT_DOUBLE_EQ(solve(channel).value, 9.0);
}

} // namespace
