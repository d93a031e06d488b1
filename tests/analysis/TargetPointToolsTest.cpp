/*
 * Checks two graph tools that point at a target, one for a formula's result and one for a note,
 * together with their coefficients. Stored tokens become a formula, the formula finds its operands
 * as labelled results of a run through the engine the fixture installs, and the outcome lands in
 * the coefficient's value holder. The tools are placed, drawn into a recording device and dragged
 * with the pointer. Drawing must come before pressing, as it settles box and target. Both are
 * stored as fractions of the graph, the vertical one counted from the top.
 */
#include "VisualToolFixture.h"

#include "CreateCoefficientByClassName.h"
#include "FormulaStoredForm.h"
#include "FormulaSuperCoefficient.h"
#include "FormulaTokenFactory.h"
#include "FormulaTokenRegistry.h"
#include "FormulaVisualTool.h"
#include "FormulaVisualToolCoefficients.h"
#include "MarkupTextSuperCoefficient.h"
#include "MarkupTextVisualTool.h"
#include "MarkupTextVisualToolCoefficients.h"
#include "MemoryWideFile.h"
#include "NimbralOSDataServices.h"
#include "PeakValleySuperCoefficient.h"
#include "ZendiTextManager.h"
#include "RecordingDeviceContext.h"
#include "StandFormulaTokens.h"
#include "TestEngineAccess.h"
#include "TqhReadableXMLFile.h"
#include "VisualToolClassMakers.h"
#include "ZendiTextConversion.h"
#include "ZendiTextManager.h"

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace {

using Point = GraphAnnotation::Point;

// Gives the modes in a fixed order, results, data view, graph and slope, which the two lists below
// follow.
std::vector<std::wstring> Modes(const KvCoefficient& coefficient) {
    return {coefficient.getModeResults(), coefficient.getModeDataView(), coefficient.getModeGraph(),
            coefficient.getModeSlope()};
}

// Listed in the results and the data view but kept off the graph, so a tool with these modes needs
// setYesNo(true) before its drawing can be tested.
const std::vector<std::wstring> kListedNotDrawn{L"Yes", L"Yes", L"No", L"Yes"};
const std::vector<std::wstring> kGraphOnly{L"No", L"No", L"Yes", L"Yes"};

// The formulas' operands find the current test's runs and their results by label.
class RunResultsEngine : public TestEngineAccess {
public:
    bool hasCurrentTest() const override { return static_cast<bool>(gKvTestPtr); }
    bool hasRun(const ZendalDataGuid& runId) const override { return static_cast<bool>(run(runId)); }
    // The first result whose label matches exactly is taken, and its value holder goes out
    // together with its pass tolerances. An unknown run or label gives no value, which is what
    // makes a formula naming it unsolvable.
    std::optional<RunCoefficient> findRunCoefficient(const ZendalDataGuid& runId,
                                                     const std::wstring& name) const override {
        const KvRunPtr found = run(runId);
        if (!found)
            return std::nullopt;
        for (const KvCoefficientPtr& coefficient : found->coefficients())
            if (coefficient->label() == name)
                return RunCoefficient{coefficient->valueHolder(), coefficient->getPassTolerances()};
        return std::nullopt;
    }

private:
    // Gives an empty pointer both when there is no test and when no run has the id, so the callers
    // need a single check.
    static KvRunPtr run(const ZendalDataGuid& runId) {
        if (!gKvTestPtr)
            return {};
        for (const KvRunPtr& candidate : gKvTestPtr->runs())
            if (candidate->runId() == runId)
                return candidate;
        return {};
    }
};

// One stored token: id, display text, second datum.
struct StoredToken {
    // Names the kind of token, such as FormulaNumber; Formula turns the text into the id that the
    // stored form expects.
    const wchar_t* id;
    const wchar_t* data;
    const wchar_t* data2;
};

class TargetPointToolTest : public ToolTest {
protected:
    // The base fixture comes first because addRun appends to the current test. The two runs share
    // their labels but not their values, so one formula gives a different result on each.
    void SetUp() override {
        ToolTest::SetUp();
        // The flag is process-wide and goes up when a tool is placed. Lowering it before and after
        // a test keeps an unfinished placement from reaching the next one.
        TextBoxPlacementPending = false;
        // The registry and factory are already the current ones here, because the scoped members
        // are constructed before SetUp runs.
        RegisterStandFormulaTokens(m_registry, m_factory);
        InstallCurveAnalysisMakers();
        m_previousServices = &ZendalOSServices::installed();
        ZendalOSServices::install(&m_services);
        m_runA = addRun(L"run-a", {{L"Peak", L"10"}, {L"Break", L"4"}});
        m_runB = addRun(L"run-b", {{L"Peak", L"1"}, {L"Break", L"2"}});
    }
    void TearDown() override {
        for (const wchar_t* name :
             {L"PeakSuperCoefficient", L"ValleySuperCoefficient", L"BreakSuperCoefficient",
              L"DeltaSuperCoefficient", L"AverageSuperCoefficient", L"EnvelopeSuperCoefficient",
              L"MinMaxSuperCoefficient", L"WorkSuperCoefficient", L"SlopeSuperCoefficient",
              L"PointSuperCoefficient", L"FormulaSuperCoefficient", L"MarkupTextSuperCoefficient"})
            InstallCoefficientMaker(name, nullptr);
        // Must happen before the fixture is destroyed, since the installed services are its member
        // m_services.
        ZendalOSServices::install(m_previousServices);
        // Without a check installed, editing is allowed again, which undoes the lock one of the
        // tests puts on.
        InstallCheckTestEditAllowed(nullptr);
        TextBoxPlacementPending = false;
        ToolTest::TearDown();
    }

    // The run goes into the current test, where the engine looks for it by id, and is also
    // returned so that a test can compute on its samples.
    KvRunPtr addRun(const wchar_t* id, const std::vector<std::pair<std::wstring, std::wstring>>& results) {
        auto run = MakeCounted<KvRun>();
        run->setRunId(ZendalDataGuid(id));
        for (const auto& [label, value] : results)
            run->coefficients().push_back(Coefficient(label, false, value));
        gKvTestPtr->runs().push_back(run);
        return run;
    }

    // Builds a formula the way the stored form does. A token of an unknown kind is skipped without
    // an error, so a misspelt id would silently give a shorter formula; comparing the counts turns
    // that into a failure.
    static SmartCountedPtr<QuorbitFormula> Formula(const std::vector<StoredToken>& tokens) {
        auto formula = MakeCounted<QuorbitFormula>();
        for (const StoredToken& token : tokens)
            FormulaStoredForm::appendStoredToken(ZendalDataGuid(token.id), token.data, token.data2, *formula);
        EXPECT_EQ(formula->tokenCount(), static_cast<std::int32_t>(tokens.size())) << "every kind is known";
        return formula;
    }
    // Builds a formula from typed text instead of tokens. The error object is not looked at, as
    // the returned flag already tells whether the text was understood.
    static SmartCountedPtr<QuorbitFormula> FormulaOfText(const std::wstring& text) {
        auto formula = MakeCounted<QuorbitFormula>();
        SmartCountedPtr<QuorbitFormulaSolveError> error;
        EXPECT_TRUE(formula->setText(text, error, nullptr));
        return formula;
    }
    // Each token as id, stored text and second datum.
    static std::vector<std::wstring> Described(const QuorbitFormula& formula) {
        // Formulas are compared through these strings. A number 8 becomes FormulaNumber|8| with
        // nothing after the second bar, because it has no second datum.
        std::vector<std::wstring> described;
        for (std::int32_t i = 0; i < formula.tokenCount(); ++i) {
            const auto token = formula.getToken(i);
            described.push_back(token->idPhrase().text() + L"|" + FormulaStoredForm::storedData(*token) +
                                L"|" + token->data2Text());
        }
        return described;
    }
    static std::wstring Written(KvCoefficient& coefficient) {
        SmartCountedPtr<MemoryWideFile> file(new MemoryWideFile);
        EXPECT_TRUE(coefficient.writeXml(file));
        return file->m_text;
    }
    // The coefficient as the test reader makes it again from its written element.
    static KvCoefficientPtr ReadBack(const std::wstring& written) {
        // Needs the maker that SetUp installs for the formula class. The check tests the pointer
        // before it uses it, so a missing maker fails here without a null access, and the caller
        // then gets an empty pointer.
        const WrittenTree tree(written);
        const KvCoefficientPtr read = CreateCoefficientByClassName(L"FormulaSuperCoefficient");
        EXPECT_TRUE(read && read->readXml(tree.firstChild()));
        return read;
    }
    // Computes first and then reads the holder, so a computation without a result shows as the
    // unset text and not as an older value.
    std::wstring valueOn(KvCoefficient& coefficient, const KvRunPtr& run) {
        coefficient.computeResult(run->runId(), run->samples());
        return coefficient.valueHolder()->toWideString();
    }

    // The recorded calls of one drawing pass of the tool's body.
    std::vector<RecordingDeviceContext::Call> drawnBody(VisualTool& tool, std::int32_t pass,
                                                        std::int32_t graphKind = kLoadDistance,
                                                        int wrappedHeight = 20) {
        // A new device for each pass, so the returned calls belong to that pass alone. The wrapped
        // height is the one the device reports for wrapped text and has to be set before the
        // drawing that measures it.
        RecordingDeviceContext device;
        device.m_wrappedHeight = wrappedHeight;
        GraphAnnotation::Context context(device, m_mapping);
        tool.setDrawPass(pass);
        tool.drawBody(context, graphKind, pass);
        return device.m_calls;
    }
    // A tool put on the graph with its box pinned at the indents, drawn once.
    template <class Tool> std::unique_ptr<Tool> placedTool(double left, double top) {
        // The returned tool is past its placement: the draw has taken the box place as the target,
        // and the edit state, left at kEditBox by the placing, is cleared. Target indents set
        // afterwards therefore stay as given.
        auto tool = std::make_unique<Tool>(CurvePosition(), false, kLoadDistance);
        tool->addFixedOffsetScopesForGraphKind(kLoadDistance);
        tool->setPinnedInfoBoxLeftIndentPercent(left);
        tool->setPinnedInfoBoxTopIndentPercent(top);
        drawnBody(*tool, 20);
        tool->m_editState = GraphAnnotation::kEditNone;
        return tool;
    }
    // A press and a move of the pointer in world units; the press's answer.
    std::int32_t press(VisualTool& tool, Point at) {
        // An answer of 1 means that the tool took the press and a drag can follow, 0 that the
        // press missed it.
        return tool.pointerDown(at, at, m_mapping, {}, kLoadDistance);
    }
    static Point BoxCentre(const VisualTool& tool) {
        const GraphAnnotation::Rect box = tool.getBoxRect();
        return {box.m_x + box.m_width / 2.0, box.m_y + box.m_height / 2.0};
    }
    // Reads the point kept from the last drawing, so after a target has been moved the tests draw
    // again before they ask for it.
    static Point Target(const VisualTool& tool) {
        return {tool.m_drawnResultPoint.x, tool.m_drawnResultPoint.y};
    }
    static void ExpectAt(Point actual, Point expected) {
        EXPECT_NEAR(actual.m_x, expected.m_x, 1e-9);
        EXPECT_NEAR(actual.m_y, expected.m_y, 1e-9);
    }

    FormulaTokenRegistry m_registry;
    FormulaTokenFactory m_factory;
    RunResultsEngine m_engine;
    NimbralOSDataServices m_services;
    ZendalOSServices* m_previousServices = nullptr;
    KvRunPtr m_runA;
    KvRunPtr m_runB;

private:
    // Members are destroyed in reverse order, so these three let go of the registry, factory and
    // engine while the objects they point to still exist. Declared before them, they would outlive
    // what they refer to.
    ZendalInstanceSeam<FormulaTokenRegistry>::Scoped m_useRegistry{&m_registry};
    ZendalInstanceSeam<FormulaTokenFactory>::Scoped m_useFactory{&m_factory};
    ZendalInstanceSeam<TestEngineAccess>::Scoped m_useEngine{&m_engine};
};

// ---- the formula coefficient

TEST_F(TargetPointToolTest, AFormulaRoundTripsThroughBothReadersAndGivesTheSameResultOnEachRun) {
    struct Case {
        const char* name;
        std::function<SmartCountedPtr<QuorbitFormula>()> make;
        double onA;
        double onB;
    };
    // Multiplication binds before addition: on run A 10 + 4 * 2 is 18, on run B 1 + 2 * 2 is 5.
    // The second formula has no operand from a run, and as MOD(7,4) is 3, it gives 4 + 3 pi on
    // both. The third subtracts 0.5 from 10 and from 1.
    const Case cases[] = {
        {"two results, an addition, a multiplication and a number",
         [] {
             return Formula({{L"FormulaCoef", L"Peak", L"K1"},
                             {L"FormulaAddition", L"+", L""},
                             {L"FormulaCoef", L"Break", L"K2"},
                             {L"FormulaMultiplication", L"*", L""},
                             {L"FormulaNumber", L"2", L""}});
         },
         18.0, 5.0},
        {"a root, a remainder and pi", [] { return FormulaOfText(L"SQRT(16)+MOD(7,4)*PI"); },
         4.0 + 3.0 * std::numbers::pi, 4.0 + 3.0 * std::numbers::pi},
        {"a name with the characters the writer escapes",
         [] {
             return Formula({{L"FormulaCoef", L"Peak", L"K<&>1"},
                             {L"FormulaSubtraction", L"-", L""},
                             {L"FormulaNumber", L"0.5", L""}});
         },
         9.5, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormulaSuperCoefficient written(13, 13);
        written.setFormula(c.make());
        const std::vector<std::wstring> tokens = Described(*written.formula());
        const std::wstring text = Written(written);
        // The curve coefficients write these two fields, but a formula's element must have
        // neither.
        EXPECT_EQ(text.find(L"resultType"), std::wstring::npos);
        EXPECT_EQ(text.find(L"overallResult"), std::wstring::npos);

        const KvCoefficientPtr fromTree = ReadBack(text);
        auto& tree = dynamic_cast<FormulaSuperCoefficient&>(*fromTree);
        FormulaSuperCoefficient streamed;
        // The text is cut at the formula element because the stream reader handles the subclass
        // part alone; the fields before it would be unexpected tags.
        TqhReadableXMLFile stream(Vantrel::Text::ToUtf16(text.substr(text.find(L"<formula>"))));
        streamed.readSubclassXmlStream(stream);
        EXPECT_EQ(stream.readNextTag(), L"/coefficient") << "the formula's end tag is read too";

        for (FormulaSuperCoefficient* read : {&tree, &streamed}) {
            EXPECT_EQ(Described(*read->formula()), tokens);
            // Both readers' formulas are computed on both runs. Comparing with the written
            // coefficient's own text shows that nothing was lost, and the expected number shows
            // that both are right.
            for (const auto& [run, expected] : {std::pair{m_runA, c.onA}, std::pair{m_runB, c.onB}}) {
                const std::wstring value = valueOn(*read, run);
                EXPECT_EQ(value, valueOn(written, run));
                EXPECT_NEAR(std::stod(value), expected, 1e-6);
                // Computing stores the run's id in the coefficient, so this check has to follow
                // valueOn for the same run.
                EXPECT_EQ(read->getRunId(), run->runId());
            }
        }
    }
}

TEST_F(TargetPointToolTest, AFormulaWithoutTokensOrThatDoesNotSolveLeavesTheValueUnsetAndPostsNothing) {
    FormulaSuperCoefficient coefficient(13, 13);
    // Starts with one token, so a count of 0 after the read shows that the empty element replaced
    // the formula.
    coefficient.setFormula(Formula({{L"FormulaCoef", L"Peak", L"K1"}}));
    const WrittenTree empty(L"<formula>\r\n</formula>\r\n");
    ASSERT_TRUE(coefficient.readExtraXml(empty.firstChild()));
    EXPECT_EQ(coefficient.formula()->tokenCount(), 0);
    EXPECT_EQ(valueOn(coefficient, m_runA), kUnsetValueText);
    // The formula is filled again, otherwise the read without an element would be checked against
    // one that is empty already.
    coefficient.setFormula(Formula({{L"FormulaCoef", L"Peak", L"K1"}}));
    ASSERT_TRUE(coefficient.readExtraXml(nullptr));
    EXPECT_EQ(coefficient.formula()->tokenCount(), 0) << "no element is an empty formula too";

    // These fail on run A for different reasons: nothing follows the plus sign, Break is 4 so that
    // Peak is divided by 4 - 4, no result is called Nothing, and SQRT gets -1. The division would
    // solve on run B, where Break is 2.
    const std::pair<const char*, std::function<SmartCountedPtr<QuorbitFormula>()>> unsolvable[] = {
        {"a missing operand",
         [] {
             return Formula({{L"FormulaCoef", L"Peak", L""}, {L"FormulaAddition", L"", L""}});
         }},
        {"a division by zero",
         [] {
             return Formula({{L"FormulaCoef", L"Peak", L""},
                             {L"FormulaDivision", L"", L""},
                             {L"FormulaLeftParenthesis", L"", L""},
                             {L"FormulaCoef", L"Break", L""},
                             {L"FormulaSubtraction", L"", L""},
                             {L"FormulaNumber", L"4", L""},
                             {L"FormulaRightParenthesis", L"", L""}});
         }},
        {"an unknown result",
         [] {
             return Formula({{L"FormulaCoef", L"Nothing", L""}});
         }},
        {"a root of a negative", [] { return FormulaOfText(L"SQRT(0-1)"); }},
    };
    for (const auto& [name, make] : unsolvable) {
        SCOPED_TRACE(name);
        coefficient.setFormula(make());
        // A number is put in beforehand, so a failed solve has to overwrite it; leaving the holder
        // alone would show an old 3 as if it were the result.
        coefficient.valueHolder()->fromWideString(L"3");
        EXPECT_EQ(valueOn(coefficient, m_runA), kUnsetValueText);
    }
    // An unsolvable formula is an ordinary state for a coefficient, so the user gets no message
    // about it.
    EXPECT_TRUE(m_poster.m_messages.empty());
}

TEST_F(TargetPointToolTest, StoredTokensOfAnUnknownKindAreSkippedAndChildNamesAreNotChecked) {
    // Five children give four tokens. The unknown kind is dropped, while the element called other
    // counts as an addition, because its contents are read without a look at its name.
    const WrittenTree tree(
        L"<formula><token><tokenId>FormulaNumber</tokenId><tokenData>3</tokenData></token>"
        L"<token><tokenId>FormulaNoSuchKind</tokenId></token>"
        L"<other><tokenId>FormulaAddition</tokenId></other>"
        L"<token><tokenData>9</tokenData><tokenId>FormulaNumber</tokenId></token>"
        L"<token><tokenId>FormulaNumber</tokenId><tokenData>4</tokenData></token></formula>");
    FormulaSuperCoefficient coefficient;
    ASSERT_TRUE(coefficient.readExtraXml(tree.firstChild()));
    // The out-of-order token reads its id only (its data was passed), so it is a number without text.
    EXPECT_EQ(Described(*coefficient.formula()), Described(*Formula({{L"FormulaNumber", L"3", L""},
                                                                     {L"FormulaAddition", L"", L""},
                                                                     {L"FormulaNumber", L"", L""},
                                                                     {L"FormulaNumber", L"4", L""}})));

    // The stream form stops at the first other tag and then needs the end tag: a reader failure, and the
    // formula it had stays.
    coefficient.setFormula(Formula({{L"FormulaNumber", L"8", L""}}));
    // The stream form is stricter than the tree form: an element called other is refused instead
    // of read, and a missing formula is a failure instead of an empty one.
    const std::pair<const char*, std::u16string> broken[] = {
        {"another element inside", u"<formula><other>1</other></formula>"},
        {"cut in a token", u"<formula><token><tokenId>FormulaNumber</tokenId>"},
        {"no formula", u"<nominal></nominal>"},
    };
    for (const auto& [name, text] : broken) {
        SCOPED_TRACE(name);
        TqhReadableXMLFile reader(text);
        EXPECT_THROW(coefficient.readSubclassXmlStream(reader), std::wstring);
        EXPECT_EQ(Described(*coefficient.formula()), (std::vector<std::wstring>{L"FormulaNumber|8|"}));
    }
}

TEST_F(TargetPointToolTest, TheFormulaCoefficientIsAPlainNumberWithLimitsAndNoScopes) {
    // The first argument comes back as the input axis type, 1, and the second as the text type of
    // the value holder, 13.
    FormulaSuperCoefficient first(1, 13);
    EXPECT_EQ(first.getGroupTypeId(), L"TbFormula");
    EXPECT_EQ(first.getCoefficientId().text(), L"SuperCoefFormula");
    EXPECT_EQ(first.fullNameKeyText(), L"SuperCoefFormulaFullName");
    EXPECT_EQ(first.valueHolder()->key().text(), L"SuperCoefFormula");
    EXPECT_EQ(first.valueHolder()->toWideString(), kUnsetValueText);
    EXPECT_EQ(first.valueHolder()->maxLen(), 10);
    EXPECT_EQ(first.valueHolder()->textType(), 13);
    EXPECT_EQ(first.scopeCount(), 0);
    ASSERT_EQ(first.toleranceCount(), 2);
    EXPECT_EQ(first.getTolerance(0)->key().text(), L"LowLimit");
    EXPECT_EQ(first.getTolerance(1)->key().text(), L"HighLimit");
    EXPECT_EQ(first.getInputAxisType(), 1);
    EXPECT_EQ(first.label(), PhraseTextOf(L"SuperFormula"));
    // The axis type is kept, as checked above, but the formula offers no input axis to choose,
    // since its operands are results and not curve points.
    EXPECT_FALSE(first.hasInputAxis());
    EXPECT_FALSE(first.hasAlgorithmSection());
    EXPECT_TRUE(first.showsInBodyPasses(6));
    EXPECT_TRUE(first.showsInBoxPasses(7));
    EXPECT_EQ(KvCoefficientPtr(first.clone())->className(), L"FormulaSuperCoefficient");

    // Peaky starts with Peak, so the rename below has to compare whole names; a match on the
    // beginning would change the third token as well.
    first.setFormula(Formula({{L"FormulaCoef", L"Peak", L"K1"},
                              {L"FormulaAddition", L"+", L""},
                              {L"FormulaCoef", L"Peaky", L"K3"}}));
    // The copy a run keeps has the formula as its own: renaming in the definition leaves it.
    FormulaSuperCoefficient copy;
    copy.copyFrom(first);
    first.renameReference(L"Peak", L"Top");
    EXPECT_EQ(first.formula()->getToken(0)->text(), L"Top");
    EXPECT_EQ(first.formula()->getToken(2)->text(), L"Peaky");
    // The copy still says Peak, so it shares no tokens with the original. The addition is given
    // here without its sign and compares equal all the same, so the datum passed for it makes no
    // difference to the stored form.
    EXPECT_EQ(Described(*copy.formula()), Described(*Formula({{L"FormulaCoef", L"Peak", L"K1"},
                                                              {L"FormulaAddition", L"", L""},
                                                              {L"FormulaCoef", L"Peaky", L"K3"}})));
    EXPECT_EQ(copy.label(), first.label());
}

// ---- the markup-text coefficient

TEST_F(TargetPointToolTest, AfterAnyComputationTheMarkupValueIsTheNoteWithinTwoHundredUnits) {
    MarkupTextSuperCoefficient coefficient(1, 0);
    EXPECT_EQ(coefficient.getCurrentAlgorithmId(), L"MarkupTextAlgorithm");
    EXPECT_EQ(coefficient.getGroupTypeId(), L"TbMarkupText");
    EXPECT_EQ(coefficient.getCoefficientId().text(), L"SuperCoefMarkupText");
    EXPECT_EQ(coefficient.scopeCount(), 0);
    EXPECT_EQ(coefficient.toleranceCount(), 0);
    EXPECT_TRUE(coefficient.hasInputAxis());
    EXPECT_FALSE(coefficient.hasFormat());

    // A character outside the basic plane, which takes two units where wchar_t has 16 bits. After
    // 199 units it would end at 201, so it is dropped whole and the value stays at 199; after 198
    // it ends at exactly 200 and just the z is cut.
    const std::wstring clef = L"\U0001D11E";
    struct Case {
        const char* name;
        std::wstring note;
        std::wstring value;
    };
    const Case cases[] = {
        {"a short note", L"Specimen slipped", L"Specimen slipped"},
        {"no note", L"", L""},
        {"long", std::wstring(250, L'x'), std::wstring(200, L'x')},
        {"a pair of units that would be split", std::wstring(199, L'y') + clef + L"z",
         std::wstring(199, L'y')},
        {"a pair that fits", std::wstring(198, L'y') + clef + L"z", std::wstring(198, L'y') + clef},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        coefficient.setNote(c.note);
        // Two runs, an empty run id and no samples at all: the value comes from the note, so none
        // of these may change it.
        for (const ZendalDataGuid& run : {m_runA->runId(), m_runB->runId(), ZendalDataGuid()}) {
            // Reset before each computation, otherwise the value left by the run before would
            // satisfy the check.
            coefficient.valueHolder()->fromWideString(kUnsetValueText);
            coefficient.computeResult(run, {});
            EXPECT_EQ(coefficient.valueHolder()->toWideString(), c.value);
            EXPECT_EQ(coefficient.valueHolder()->maxLen(), 200);
            EXPECT_TRUE(coefficient.getRunId().isEmpty()) << "the run is not kept";
        }
    }
    // The class can also be made from its name, which reading a stored note relies on.
    const KvCoefficientPtr read = CreateCoefficientByClassName(L"MarkupTextSuperCoefficient");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->className(), L"MarkupTextSuperCoefficient");
}

// ---- the tools

TEST_F(TargetPointToolTest, EachToolMakesItsCoefficientWithTheDisplayModesOfItsKind) {
    struct Case {
        const char* name;
        bool formula;
        bool editable;
        std::vector<std::wstring> modes;
    };
    const Case cases[] = {
        {"formula on an editable test", true, true, kListedNotDrawn},
        {"formula on a locked test", true, false, kGraphOnly},
        {"markup on an editable test", false, true, kGraphOnly},
        {"markup on a locked test", false, false, kGraphOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lock has to be in place before the tool is made, because the modes are given to the
        // coefficient at that moment.
        if (c.editable)
            InstallCheckTestEditAllowed(nullptr);
        else
            InstallCheckTestEditAllowed([](const KvTestPtr&, bool) { return false; });
        // Making a tool adds its coefficient to the data step, so the list is emptied to let the
        // count of 1 below speak for this case alone.
        m_dataStep->results.clear();
        const std::int32_t graphKind = 6;
        std::unique_ptr<VisualTool> tool;
        if (c.formula)
            tool = std::make_unique<FormulaVisualTool>(CurvePosition(), true, graphKind);
        else
            tool = std::make_unique<MarkupTextVisualTool>(CurvePosition(), true, graphKind);
        ASSERT_EQ(tool->coefficientCount(), 1);
        const KvCoefficientPtr coefficient = tool->coefficientAt(0);
        EXPECT_EQ(Modes(*coefficient), c.modes);
        // The group id ties the coefficient to its tool, so it has to equal the tool's key.
        EXPECT_EQ(coefficient->getGroupId(), tool->m_toolKey);
        EXPECT_EQ(coefficient->getInputAxisType(), 35) << "the mass graph's vertical kind";
        EXPECT_EQ(dynamic_cast<KvSuperCoefficient&>(*coefficient).resultType(), c.formula ? 13 : 0);
        EXPECT_EQ(tool->m_toolId, c.formula ? L"TbFormula" : L"TbMarkupText");
        ASSERT_EQ(m_dataStep->results.size(), 1u);
        // The step holds the same object as the tool, not a copy, so what the tool changes is what
        // gets stored.
        EXPECT_EQ(m_dataStep->results.front().get(), coefficient.get());
    }
    FormulaVisualTool formula({}, false, kLoadDistance);
    EXPECT_EQ(formula.shortName(), PhraseTextOf(L"CoefFormulaVisualToolFullName"));
    EXPECT_EQ(formula.getTitleText(), PhraseTextOf(L"CoefFormulaVisualToolFullName"));
    EXPECT_TRUE(formula.isValueSet()) << "whatever its coefficient holds";
    MarkupTextVisualTool markup({}, false, kLoadDistance);
    EXPECT_EQ(markup.shortName(), PhraseTextOf(L"CoefMarkupTextVisualToolFullName"));
    // The markup tool's title is the phrase of its algorithm and differs from its short name,
    // whereas the formula tool uses one phrase for both.
    EXPECT_EQ(markup.getTitleText(), PhraseTextOf(L"MarkupTextAlgorithm"));
    // The title depends on the coefficient: without one it is empty, not the tool's own name.
    formula.clearCoefficients();
    EXPECT_EQ(formula.getTitleText(), L"");
}

TEST_F(TargetPointToolTest, APressWithinTenPixelsOfTheTargetStartsItsDrag) {
    struct Case {
        const char* name;
        double dx;
        double dy;
        std::int32_t answer;
    };
    // 5 pixels a unit.
    const Case cases[] = {
        {"9 px beside", 1.8, 0.0, 1},  {"9 px below", 0.0, -1.8, 1}, {"on the edge", 2.0, 2.0, 1},
        {"11 px beside", 2.2, 0.0, 0}, {"11 px above", 0.0, 2.2, 0},
    };
    // The box is placed at indents 0.7 and 0.2, world (70, 80), and the target at 0.2 and 0.6,
    // world (20, 40). They lie far enough apart that a press near the target cannot hit the box.
    // Ten pixels are 2 units, and since a press off by 2 in both directions still counts, the area
    // is a square and not a circle.
    for (bool formula : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (formula ? "formula " : "markup ") << c.name);
            std::unique_ptr<VisualTool> tool;
            if (formula)
                tool = placedTool<FormulaVisualTool>(0.7, 0.2);
            else
                tool = placedTool<MarkupTextVisualTool>(0.7, 0.2);
            tool->setPinnedTextBoxLeftIndentPercent(0.2);
            tool->setPinnedTextBoxTopIndentPercent(0.6);
            // The new indents take effect at the next drawing; a press before it would be measured
            // against the old target.
            drawnBody(*tool, 20);
            // Cleared so that the last check can tell a selection made by the press from one left
            // by the placing.
            tool->setSelected(false);
            EXPECT_EQ(press(*tool, {20.0 + c.dx, 40.0 + c.dy}), c.answer);
            EXPECT_EQ(tool->m_editState,
                      c.answer == 1 ? GraphAnnotation::kEditCustom : GraphAnnotation::kEditNone);
            EXPECT_EQ(tool->m_selected, c.answer == 1);
        }
    }
}

TEST_F(TargetPointToolTest, TheTargetStartsAtTheBoxAndBoxAndTargetThenMoveApartAndAreStored) {
    for (bool formula : {true, false}) {
        SCOPED_TRACE(formula ? "formula" : "markup");
        std::unique_ptr<VisualTool> tool;
        if (formula)
            tool = std::make_unique<FormulaVisualTool>(CurvePosition(), true, kLoadDistance);
        else
            tool = std::make_unique<MarkupTextVisualTool>(CurvePosition(), true, kLoadDistance);
        // Placing raises the pending flag and puts the tool into box editing, so that the first
        // drawing knows to take the box place as the target.
        tool->addFixedOffsetScopesForGraphKind(kLoadDistance);
        EXPECT_TRUE(TextBoxPlacementPending);
        EXPECT_EQ(tool->m_editState, GraphAnnotation::kEditBox);
        EXPECT_EQ(tool->getInfoBoxDisplayRectanglePinned(), 2);
        // Left 0.3 is x = 30 of 100. The top indent counts down from the upper edge, so 0.4 is y =
        // 100 - 40 = 60.
        tool->setPinnedInfoBoxLeftIndentPercent(0.3);
        tool->setPinnedInfoBoxTopIndentPercent(0.4);
        drawnBody(*tool, 20);
        EXPECT_FALSE(TextBoxPlacementPending);
        EXPECT_DOUBLE_EQ(tool->getPinnedTextBoxLeftIndentPercent(), 0.3);
        EXPECT_DOUBLE_EQ(tool->getPinnedTextBoxTopIndentPercent(), 0.4);
        ExpectAt(Target(*tool), {30.0, 60.0});
        ExpectAt(BoxCentre(*tool), Target(*tool));
        // Ends the placement by hand, so the next press starts a drag of its own instead of going
        // on with the box being placed.
        tool->m_editState = GraphAnnotation::kEditNone;

        // The box dragged by (10, -20): the target stays.
        ASSERT_EQ(press(*tool, {30.0, 60.0}), 1);
        // Box and target both lie at (30, 60), and the press there takes the box, which is how the
        // two can be pulled apart at all. The move of (10, -20) takes the box centre to (40, 40).
        tool->pointerMove({40.0, 40.0}, {30.0, 60.0}, m_mapping, {}, kLoadDistance, 1);
        tool->pointerUp({40.0, 40.0}, {30.0, 60.0}, m_mapping, {}, kLoadDistance);
        drawnBody(*tool, 20);
        ExpectAt(BoxCentre(*tool), {40.0, 40.0});
        ExpectAt(Target(*tool), {30.0, 60.0});

        // The target dragged to (80, 90): the box stays.
        ASSERT_EQ(press(*tool, {31.0, 61.0}), 1);
        // The press is one unit off the target in both directions, yet the target ends exactly at
        // (80, 90): it goes to the pointer and keeps no offset from the press.
        tool->pointerMove({80.0, 90.0}, {31.0, 61.0}, m_mapping, {}, kLoadDistance, 1);
        // Drawn without a release, which shows that the target follows while the pointer is still
        // down.
        drawnBody(*tool, 20);
        ExpectAt(Target(*tool), {80.0, 90.0});
        ExpectAt(BoxCentre(*tool), {40.0, 40.0});

        // Saved with the test and read again, a rebuilt tool draws both in their places.
        const KvCoefficientPtr stored = tool->coefficientAt(0);
        // World (80, 90) as fractions: 80 / 100 from the left, and 1 - 90 / 100 = 0.1 from the
        // top.
        EXPECT_DOUBLE_EQ(stored->getPinnedTextBoxLeftIndentPercent(), 0.8);
        EXPECT_DOUBLE_EQ(stored->getPinnedTextBoxTopIndentPercent(), 0.1);
        const WrittenTree tree(Written(*stored));
        const KvCoefficientPtr read = CreateCoefficientByClassName(stored->className());
        ASSERT_TRUE(read && read->readXml(tree.firstChild()));
        InstallVisualToolClassMakers();
        VisualToolSettings settings;
        const VisualToolPtr made =
            MakeVisualTool(formula ? L"FormulaVisualTool" : L"MarkupTextVisualTool", settings);
        auto& rebuilt = dynamic_cast<VisualTool&>(*made);
        // This tool is never placed, so both positions can come only from the indents stored in
        // the coefficient. It is attached before the draw, which turns them back into world
        // points.
        rebuilt.setUpPositions();
        rebuilt.addCoefficient(read);
        drawnBody(rebuilt, 20);
        ExpectAt(Target(rebuilt), {80.0, 90.0});
        ExpectAt(BoxCentre(rebuilt), {40.0, 40.0});
        // The tool makers are not covered by TearDown, so they are removed here.
        InstallVisualToolMaker(L"FormulaVisualTool", nullptr);
        InstallVisualToolMaker(L"MarkupTextVisualTool", nullptr);
    }
}

TEST_F(TargetPointToolTest, OnlyThePlacedToolTakesItsBoxPlaceAsItsTarget) {
    // Its target is moved to indents 0.1 and 0.9, world (10, 10), away from its box at (50, 50),
    // so a target wrongly reset to the box would be seen.
    auto earlier = placedTool<MarkupTextVisualTool>(0.5, 0.5);
    earlier->setPinnedTextBoxLeftIndentPercent(0.1);
    earlier->setPinnedTextBoxTopIndentPercent(0.9);
    auto placed = std::make_unique<FormulaVisualTool>(CurvePosition(), false, kLoadDistance);
    // The flag is now up while the earlier tool is drawn. If that tool reacted to it, its own
    // target would jump to its box, and with the flag lowered the placed tool would not take its
    // place at (60, 70).
    placed->addFixedOffsetScopesForGraphKind(kLoadDistance);
    placed->setPinnedInfoBoxLeftIndentPercent(0.6);
    placed->setPinnedInfoBoxTopIndentPercent(0.3);
    // The list draws the earlier tool first.
    drawnBody(*earlier, 20);
    drawnBody(*placed, 20);
    ExpectAt(Target(*earlier), {10.0, 10.0});
    ExpectAt(Target(*placed), {60.0, 70.0});
    EXPECT_FALSE(TextBoxPlacementPending);
}

TEST_F(TargetPointToolTest, TheFormulaToolDrawsItsBoxWithALeaderAndAnArrowHeadAtTheTarget) {
    auto tool = placedTool<FormulaVisualTool>(0.3, 0.4);
    // On a test that may be edited, a formula's coefficient starts off the graph, so it has to be
    // switched on before there is something to draw.
    tool->coefficientAt(0)->setYesNo(true);
    tool->setPinnedTextBoxLeftIndentPercent(0.7);
    tool->setPinnedTextBoxTopIndentPercent(0.4);
    // In device pixels: indents 0.7 and 0.4 are world (70, 60), and at 5 pixels a unit, with y
    // counted down from 100, that makes 350 and 200.
    const Point target{350.0, 200.0};

    RecordingDeviceContext pass20;
    {
        GraphAnnotation::Context context(pass20, m_mapping);
        tool->setDrawPass(20);
        tool->drawBody(context, kLoadDistance, 20);
    }
    // Two lines form the arrow head. Both end at the target and start 15 pixels away on the side
    // of the box, whose centre is at x = 150.
    const std::vector<RecordingDeviceContext::Call> wings = pass20.of("line");
    ASSERT_EQ(wings.size(), 2u);
    for (const RecordingDeviceContext::Call& wing : wings) {
        EXPECT_NEAR(wing.second.m_x, target.m_x, 1e-6);
        EXPECT_NEAR(wing.second.m_y, target.m_y, 1e-6);
        EXPECT_LT(wing.first.m_x, target.m_x) << "back towards the box on the left";
        EXPECT_NEAR(std::hypot(wing.first.m_x - target.m_x, wing.first.m_y - target.m_y), 15.0, 1e-6);
    }
    EXPECT_EQ(pass20.of("fillRound").size(), 2u) << "the box and its shadow";

    // The leader runs from the target to the box even while the formula has no value.
    const std::vector<RecordingDeviceContext::Call> pass10 = drawnBody(*tool, 10);
    ASSERT_EQ(pass10.size(), 1u);
    EXPECT_EQ(pass10[0].op, "line");
    EXPECT_EQ(pass10[0].first, target);
    EXPECT_EQ(pass10[0].second, (Point{150.0, 200.0})) << "the box centre";
    // Pass 15 has nothing to draw for this tool: the leader belongs to pass 10, the box and arrow
    // head to pass 20.
    EXPECT_TRUE(drawnBody(*tool, 15).empty());

    // Moving the tool computes its formula on the selected run.
    auto& formula = dynamic_cast<FormulaSuperCoefficient&>(*tool->coefficientAt(0));
    // The formula uses no results, so its value of 6 does not depend on which run is selected.
    formula.setFormula(FormulaOfText(L"2*3"));
    tool->positionsChanged(kLoadDistance, 2, m_mapping);
    EXPECT_DOUBLE_EQ(formula.valueHolder()->toDouble(), 6.0);
}

TEST_F(TargetPointToolTest, TheNoteShowsOnTheCurveGraphsOnlyAndItsBoxGrowsToItsRowsNextFrame) {
    auto tool = placedTool<MarkupTextVisualTool>(0.5, 0.5);
    tool->setNote(L"A long note about the specimen");
    // Draws pass 20 for a graph kind on a device of its own and keeps just the texts, so lines and
    // fills do not count as a shown note.
    const auto texts = [&](std::int32_t graphKind) {
        RecordingDeviceContext device;
        device.m_wrappedHeight = 20;
        GraphAnnotation::Context context(device, m_mapping);
        tool->drawPass20(context, graphKind);
        std::vector<std::wstring> found;
        for (const RecordingDeviceContext::Call& call : device.m_calls)
            if (!call.text.empty())
                found.push_back(call.text);
        return found;
    };
    for (std::int32_t graphKind : {2, 0, 3}) {
        SCOPED_TRACE(graphKind);
        EXPECT_FALSE(texts(graphKind).empty());
        EXPECT_EQ(texts(graphKind).front(), L"A long note about the specimen");
    }
    // On these kinds the pass must write no text at all; 6 is the mass graph, whose vertical axis
    // is not taken from the curve kinds above.
    for (std::int32_t graphKind : {6, 7}) {
        SCOPED_TRACE(graphKind);
        EXPECT_TRUE(texts(graphKind).empty());
    }

    // The wrapped height of 20 pixels used so far is one row, and at 5 pixels a unit the box is 4
    // units high.
    EXPECT_EQ(tool->getMarkupTextHeightRows(), 1);
    const double oneRow = tool->getBoxRect().m_height;
    EXPECT_NEAR(oneRow, 4.0, 1e-9) << "20 pixels";
    // A text 55 pixels high needs 55 / 20 = 2.75 rows, rounded up to 3. The box is laid out before
    // the text is measured, so the new count can change its height only when the tool is drawn
    // again, to 3 * 4 = 12 units.
    drawnBody(*tool, 20, kLoadDistance, 55);
    EXPECT_EQ(tool->getMarkupTextHeightRows(), 3);
    EXPECT_NEAR(tool->getBoxRect().m_height, oneRow, 1e-9) << "this frame keeps its box";
    drawnBody(*tool, 20, kLoadDistance, 55);
    EXPECT_NEAR(tool->getBoxRect().m_height, 12.0, 1e-9) << "three rows from the next frame";

    // Not drawn while the coefficient is kept off the graph; the box is still placed.
    tool->coefficientAt(0)->setYesNo(false);
    EXPECT_TRUE(drawnBody(*tool, 20).empty());
}

// ---- tool coefficients and makers

TEST_F(TargetPointToolTest, TheToolCoefficientsOfferTheirOwnSectionsOnly) {
    struct Case {
        // Returns a bare pointer to a new object; the counted pointer in the loop takes it over.
        std::function<KvCoefficient*()> make;
        const wchar_t* className;
        const wchar_t* key;
        std::int32_t textType;
        std::int32_t maxLength;
        bool formulaSection;
        bool markupSection;
    };
    const Case cases[] = {
        {[] { return new FormulaVisualToolCoefficients; }, L"FormulaVisualToolCoefficients",
         L"CoefFormulaVisualTool", 1, 10, true, false},
        {[] { return new MarkupTextVisualToolCoefficients; }, L"MarkupTextVisualToolCoefficients",
         L"CoefMarkupTextVisualTool", 0, 200, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Vantrel::Text::ToUtf8(c.className));
        const KvCoefficientPtr coefficient(c.make());
        EXPECT_EQ(coefficient->className(), c.className);
        EXPECT_EQ(coefficient->getCoefficientId().text(), c.key);
        EXPECT_EQ(coefficient->fullNameKeyText(), std::wstring(c.key) + L"FullName");
        EXPECT_EQ(coefficient->valueHolder()->toWideString(), kUnsetValueText);
        EXPECT_EQ(coefficient->valueHolder()->textType(), c.textType);
        EXPECT_EQ(coefficient->valueHolder()->maxLen(), c.maxLength);
        EXPECT_EQ(coefficient->scopeCount(), 0);
        EXPECT_EQ(coefficient->toleranceCount(), 0);
        EXPECT_EQ(coefficient->hasFormulaSection(), c.formulaSection);
        EXPECT_EQ(coefficient->hasMarkupText(), c.markupSection);
        // Neither class offers these sections, whatever its own section is, as a formula or a note
        // has no peaks to search for.
        EXPECT_FALSE(coefficient->hasSensitivitySection());
        EXPECT_FALSE(coefficient->hasIndexConstraintSection());
        EXPECT_EQ(coefficient->getGroupTypeId(), L"");
    }
    MarkupTextVisualToolCoefficients markup;
    // Without a coefficient there is nothing to colour, so the section appears only after one has
    // been added below.
    EXPECT_FALSE(markup.hasColorSection());
    EXPECT_FALSE(markup.hasAlgorithmSection());
    const KvCoefficientPtr note(new MarkupTextSuperCoefficient(1, 0));
    // A note has no scopes of its own, so they are added on purpose. The missing scope section is
    // then the choice of the tool's coefficients and not a consequence of there being no scopes to
    // show.
    note->addFixedOffsetScopes(2, 2);
    markup.addToolCoefficient(note);
    EXPECT_TRUE(markup.hasColorSection());
    EXPECT_FALSE(markup.hasScopeSection()) << "even over a result with scopes";
    EXPECT_FALSE(markup.hasAlgorithmSection());
}

} // namespace
