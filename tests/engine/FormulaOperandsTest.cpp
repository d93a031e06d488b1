#include "BaseException.h"
#include "CurrentTestQueries.h"
#include "DisplayFormatManager.h"
#include "DisplayFormatManagerSource.h"
#include "FakeQuerySteps.h"
#include "FormulaTokenFactory.h"
#include "FormulaTokenRegistry.h"
#include "FrameTurn.h"
#include "HardwareLog.h"
#include "InputLineSettingsManager.h"
#include "KvTest.h"
#include "QuorbitChannelManager.h"
#include "QuorbitFormula.h"
#include "QuorbitFormulaSolveError.h"
#include "QuorbitFormulaTokenCoefficient.h"
#include "QuorbitFormulaTokenNumber4Channel.h"
#include "QuorbitFormulaTokenOperatorAddition.h"
#include "QuorbitFormulaTokenOperatorDivision.h"
#include "QuorbitFormulaTokenOperatorMultiplication.h"
#include "QuorbitFormulaTokenOperatorSubtraction.h"
#include "StandFormulaTokens.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every debug-log line, in order, while lines are wanted (as while the log viewer runs).
class LinesLog : public HardwareLog {
public:
    void writeText(const std::string& text) override { lines.push_back(text); }
    bool takesText() override { return wanted; }
    std::vector<std::string> lines;
    bool wanted = true;
};

// What one solve gave: success, the value's bits, the error and the log lines it wrote.
struct Solved {
    bool solved = false;
    std::uint64_t bits = 0;
    std::wstring error;
    std::int32_t position = -1;
    std::vector<std::string> lines;
    bool operator==(const Solved&) const = default;
};

// A formula of operands and operators made afresh from its recipe: a fresh formula has nothing kept, so
// it looks every name up as it solves; made without folding, each operation is a step of its own.
using Recipe = std::vector<std::function<SmartCountedPtr<QuorbitFormulaToken>()>>;

// Formulas solved within frames keep what their names found; each is compared, after every change the
// operands could notice, with the same formula made afresh and solved at that moment. Their operands are
// three coefficients (one a load, shown in the display format's unit and resolution), one that no run
// has, a test variable, the channel and a number. With the log's lines wanted and without: solves that
// write no line may answer from what an operand read before.
class FormulaOperandsTest : public EngineSeamTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        EngineSeamTest::SetUp();
        m_log.wanted = GetParam();
        RegisterStandFormulaTokens(m_registry, m_factory);
        m_channels.at(0)->setFieldText(L"ChannelName", L"X");
        m_channels.at(0)->setFieldText(L"ChannelValue", L"2.5");
        gKvTestPtr = KvTestPtr(new KvTest);
        m_first = runWith({{L"Peak", L"12.5"}, {L"Area", L"4"}, {L"Force", L"12.3456"}});
        m_second = runWith({{L"Peak", L"30"}, {L"Area", L"0"}, {L"Force", L"-0.0449"}});
        DisplayFormatManagerSource::install();
        gKvTestPtr->setCurrentRun(m_first);
        gKvTestPtr->setShownRuns({m_first, m_second}, {0, 1});
        gKvTestPtr->setVariableValue(L"Var1", 2.0);
        m_setUpTest = gKvTestPtr;
    }

    void TearDown() override {
        DisplayFormatSource::install(nullptr);
        EngineSeamTest::TearDown();
    }

    KvRunPtr runWith(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> values) {
        const KvRunPtr run = MakeCounted<KvRun>();
        for (const auto& [label, value] : values)
            run->coefficients().push_back(coefficient(label, value));
        gKvTestPtr->runs().push_back(run);
        return run;
    }
    static KvCoefficientPtr coefficient(const wchar_t* label, const wchar_t* value) {
        const KvCoefficientPtr made =
            MakeCounted<FakeRecordCoefficient>(L"KvCalcDiscoveredCoefficient", label, false, true);
        made->setLabel(label);
        made->valueHolder()->fromWideString(value);
        if (label == std::wstring(L"Force"))
            made->valueHolder()->setTextType(1);
        return made;
    }

    // Operands and operators in turn, drawn from the generator.
    Recipe generated(std::mt19937& draw) {
        using Token = SmartCountedPtr<QuorbitFormulaToken>;
        const QuorbitFormulaTokenNumber4Channel::RecordPtr channel = m_channels.at(0);
        const std::vector<std::function<Token()>> operands = {
            [] { return Token(new QuorbitFormulaTokenCoefficient(L"Peak")); },
            [] { return Token(new QuorbitFormulaTokenCoefficient(L"Area")); },
            [] { return Token(new QuorbitFormulaTokenCoefficient(L"Force")); },
            [] { return Token(new QuorbitFormulaTokenCoefficient(L"Width")); },
            [] { return Token(new QuorbitFormulaTokenCoefficient(L"Var1")); },
            [channel] { return Token(new QuorbitFormulaTokenNumber4Channel(channel)); },
            [] { return Token(new QuorbitFormulaTokenNumber4(3.0)); },
            [] { return Token(new QuorbitFormulaTokenNumber4(0.0)); },
        };
        const std::vector<std::function<Token()>> operators = {
            [] { return Token(new QuorbitFormulaTokenOperatorAddition()); },
            [] { return Token(new QuorbitFormulaTokenOperatorSubtraction()); },
            [] { return Token(new QuorbitFormulaTokenOperatorMultiplication()); },
            [] { return Token(new QuorbitFormulaTokenOperatorDivision()); },
        };
        Recipe recipe{operands[draw() % operands.size()]};
        for (std::uint32_t more = draw() % 4; more > 0; --more) {
            recipe.push_back(operators[draw() % operators.size()]);
            recipe.push_back(operands[draw() % operands.size()]);
        }
        return recipe;
    }
    static SmartCountedPtr<QuorbitFormula> made(const Recipe& recipe, bool folds = true) {
        auto formula = MakeCounted<QuorbitFormula>();
        formula->setFoldsConstants(folds);
        for (const auto& token : recipe)
            formula->appendToken(token());
        return formula;
    }

    Solved solve(QuorbitFormula& formula, const ZendalDataGuid& runId) {
        m_log.lines.clear();
        Solved outcome;
        double value = 0.0;
        SmartCountedPtr<QuorbitFormulaSolveError> error;
        outcome.solved = formula.solve(value, error, nullptr, false, runId);
        outcome.bits = outcome.solved ? std::bit_cast<std::uint64_t>(value) : 0;
        if (error) {
            outcome.error = error->errorId().text();
            outcome.position = error->position();
        }
        outcome.lines = m_log.lines;
        return outcome;
    }

    // Each kept formula against the same made afresh: those of the current run, and those of the second
    // run by its id.
    void expectSameAsLookedUp(const std::string& after) {
        for (std::size_t index = 0; index < m_recipes.size(); ++index)
            for (const bool second : {false, true}) {
                const ZendalDataGuid runId = second ? m_second->runId() : ZendalDataGuid();
                const Solved kept = solve(*(second ? m_keptOfSecond : m_kept)[index], runId);
                const Solved lookedUp = solve(*made(m_recipes[index], false), runId);
                EXPECT_TRUE(kept == lookedUp)
                    << "formula " << index << (second ? " of the second run" : "") << " after " << after
                    << ": kept " << kept.bits << " " << kept.solved << ", looked up " << lookedUp.bits << " "
                    << lookedUp.solved;
            }
    }

    FormulaTokenRegistry m_registry;
    ZendalInstanceSeam<FormulaTokenRegistry>::Scoped m_useRegistry{&m_registry};
    FormulaTokenFactory m_factory;
    ZendalInstanceSeam<FormulaTokenFactory>::Scoped m_useFactory{&m_factory};
    QuorbitChannelManager m_channels;
    ZendalInstanceSeam<QuorbitChannelManager>::Scoped m_useChannels{&m_channels};
    CurrentTestQueries m_queries;
    ZendalInstanceSeam<TestEngineAccess>::Scoped m_useQueries{&m_queries};
    LinesLog m_log;
    ZendalInstanceSeam<HardwareLog>::Scoped m_useLog{&m_log};
    DisplayFormatManager m_formats;
    ZendalInstanceSeam<DisplayFormatManager>::Scoped m_useFormats{&m_formats};
    InputLineSettingsManager m_lines;
    ZendalInstanceSeam<InputLineSettingsManager>::Scoped m_useLines{&m_lines};
    KvRunPtr m_first, m_second;
    // The test made in SetUp, alive while another is current.
    KvTestPtr m_setUpTest;
    std::vector<Recipe> m_recipes;
    std::vector<SmartCountedPtr<QuorbitFormula>> m_kept, m_keptOfSecond;
};

TEST_P(FormulaOperandsTest, KeptOperandsGiveWhatLookingUpGivesAfterEveryChange) {
    std::mt19937 draw(144);
    for (int count = 0; count < 60; ++count) {
        m_recipes.push_back(generated(draw));
        m_kept.push_back(made(m_recipes.back()));
        m_keptOfSecond.push_back(made(m_recipes.back()));
    }
    // A change that a load or an edit makes shows at once; a record put in place of another without
    // loading shows from the next frame.
    struct Change {
        const char* what;
        std::function<void()> change;
        bool atOnce = true;
    };
    const std::vector<Change> changes = {
        {"nothing", [] {}},
        {"a later Peak added", [this] { m_first->coefficients().push_back(coefficient(L"Peak", L"7")); }},
        {"that Peak removed", [this] { m_first->coefficients().pop_back(); }},
        {"Area renamed Width", [this] { m_first->findCoefficientByName(L"Area")->setLabel(L"Width"); }},
        {"Width renamed Area", [this] { m_first->findCoefficientByName(L"Width")->setLabel(L"Area"); }},
        {"Peak deleted", [this] { m_first->coefficients().erase(m_first->coefficients().begin()); }},
        {"Peak back", [this] { m_first->coefficients().push_back(coefficient(L"Peak", L"12.5")); }},
        {"Peak's value set",
         [this] { m_first->findCoefficientByName(L"Peak")->valueHolder()->fromWideString(L"9"); }},
        {"Peak's value field assigned another's",
         [this] {
             *m_first->findCoefficientByName(L"Peak")->valueHolder() =
                 *m_first->findCoefficientByName(L"Area")->valueHolder();
         }},
        {"the channel's value set as a number",
         [this] { m_channels.at(0)->atKey(ZendalDataGuid(L"ChannelValue"))->setDouble(4.25); }},
        {"the second run's Area renamed Peak",
         [this] { m_second->findCoefficientByName(L"Area")->setLabel(L"Peak"); }},
        {"Var1 set", [] { gKvTestPtr->setVariableValue(L"Var1", -6.0); }},
        {"a coefficient Var1 added",
         [this] { m_first->coefficients().push_back(coefficient(L"Var1", L"5")); }},
        {"the channel renamed with a new value",
         [this] {
             m_channels.at(0)->setFieldText(L"ChannelName", L"Y");
             m_channels.at(0)->setFieldText(L"ChannelValue", L"-1.5");
         }},
        {"the load resolution", [this] { m_formats.at(0)->setFieldText(L"FormatLoad", L"0.1"); }},
        {"the load unit", [this] { m_formats.at(0)->setFieldText(L"LoadFlag", L"LoadLBF"); }},
        {"the notation engineering",
         [this] {
             m_formats.at(0)->setFieldText(L"Notation", L"NotationEngineering");
             m_formats.at(0)->setFieldText(L"MinEngineeringThreshold", L"0.05");
         }},
        {"the notation copied from the stored SI one",
         [] { DisplayFormatManager::copyNotationToCurrent(1); }},
        {"the imperial notation current",
         [this] {
             const DisplayFormatManager::RecordPtr records[] = {m_formats.at(2), m_formats.at(1),
                                                                m_formats.at(0)};
             m_formats.clear();
             for (const DisplayFormatManager::RecordPtr& record : records)
                 m_formats.add(record->recordKey(), record);
         },
         false},
        {"input line 4 named Force", [this] { m_lines.at(0)->setFieldText(L"InputLine4", L"Force"); }},
        {"the input lines' record replaced by one naming line 5 Area",
         [this] {
             m_lines.clear();
             m_lines.addRecord(new InputLineSettings(ZendalDataGuid(InputLineSettingsManager::kRecordId)))
                 ->setFieldText(L"InputLine5", L"Area");
         },
         false},
        {"another run current", [this] { gKvTestPtr->setCurrentRun(m_second); }},
        {"the second run no longer shown", [this] { gKvTestPtr->setShownRuns({m_first}, {0}); }},
        {"the first run current again", [this] { gKvTestPtr->setCurrentRun(m_first); }},
        {"another test", [] { gKvTestPtr = KvTestPtr(new KvTest); }},
        // Nothing is made or freed: only the holder of the current test changes.
        {"the first test put back in place", [this] { gKvTestPtr = m_setUpTest; }},
        {"the first test moved out and back",
         [] {
             KvTestPtr moved = std::move(gKvTestPtr);
             gKvTestPtr = KvTestPtr(new KvTest);
             gKvTestPtr = std::move(moved);
         }},
    };
    // Every change between two solves of one frame, and the solves of the next frame.
    for (const auto& [what, change, atOnce] : changes) {
        {
            const FrameTurn::Scope frame;
            expectSameAsLookedUp(std::string("the start of the frame before ") + what);
            change();
            if (atOnce)
                expectSameAsLookedUp(what);
        }
        const FrameTurn::Scope next;
        expectSameAsLookedUp(std::string("the next frame after ") + what);
    }
}

// Once there is no test, a kept coefficient throws as looking it up does, the run it read still held.
TEST_P(FormulaOperandsTest, KeptOperandsThrowAsLookingUpDoesOnceThereIsNoTest) {
    std::mt19937 draw(145);
    for (int count = 0; count < 20; ++count) {
        m_recipes.push_back(generated(draw));
        m_kept.push_back(made(m_recipes.back()));
    }
    const FrameTurn::Scope frame;
    for (const SmartCountedPtr<QuorbitFormula>& formula : m_kept)
        solve(*formula, ZendalDataGuid());
    const KvTestPtr held = gKvTestPtr;
    gKvTestPtr.reset();
    const auto throws = [this](QuorbitFormula& formula) {
        try {
            solve(formula, ZendalDataGuid());
        } catch (const BaseException&) {
            return true;
        }
        return false;
    };
    int thrown = 0;
    for (std::size_t index = 0; index < m_recipes.size(); ++index) {
        const bool keptThrows = throws(*m_kept[index]);
        EXPECT_EQ(keptThrows, throws(*made(m_recipes[index], false))) << "formula " << index;
        thrown += keptThrows ? 1 : 0;
    }
    EXPECT_GT(thrown, 0) << "no formula read a coefficient";
    gKvTestPtr = held;
}

// What a kept operand compares at every solve: the names stamp of the engine moves with every change of
// what a name may find among the runs, however it is made, and an engine without one promises nothing.
TEST_P(FormulaOperandsTest, NamesStampMovesWithEveryChangeOfWhatANameFinds) {
    const KvTestPtr other = KvTestPtr(new KvTest);
    CurrentTestQueries doubled;
    std::optional<ZendalInstanceSeam<TestEngineAccess>::Scoped> fake;
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a run's coefficients handed out", [this] { m_first->coefficients(); }},
        {"a coefficient renamed", [this] { m_first->findCoefficientByName(L"Area")->setLabel(L"Width"); }},
        {"another run current", [this] { gKvTestPtr->setCurrentRun(m_second); }},
        {"other runs shown", [this] { gKvTestPtr->setShownRuns({m_first}, {0}); }},
        {"a live test put in place", [&other] { gKvTestPtr = other; }},
        {"the first test moved into place", [this] { gKvTestPtr = KvTestPtr(m_setUpTest); }},
        {"no test", [] { gKvTestPtr.reset(); }},
        {"the first test put in place after none", [this] { gKvTestPtr = m_setUpTest; }},
        {"another engine installed", [this] { TestEngineAccess::install(&m_queries); }},
        {"a test double put in place", [&fake, &doubled] { fake.emplace(&doubled); }},
        {"the test double taken away", [&fake] { fake.reset(); }},
    };
    for (const auto& [what, change] : changes) {
        const std::uint64_t before = m_queries.namesStamp();
        change();
        EXPECT_NE(m_queries.namesStamp(), before) << what;
        EXPECT_NE(m_queries.namesStamp(), 0u) << what;
    }
    TestEngineAccess::install(nullptr);
    const TestEngineAccess uncounted;
    EXPECT_EQ(uncounted.namesStamp(), 0u) << "an engine that does not count names";
}

INSTANTIATE_TEST_SUITE_P(LogLinesWantedOrNot, FormulaOperandsTest, ::testing::Bool());

} // namespace
