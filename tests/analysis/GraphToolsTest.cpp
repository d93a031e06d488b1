/*
 * Checks the graph tools for breaks, work, peaks and valleys: the coefficients they build, the
 * settings those coefficients offer, the shapes they draw and the sensitivity taken from a dragged
 * level. The fixture puts two doubles in place, one answering for the sample geometry and one for
 * the placement grid, before a test builds its tool. Drawing is checked by running one pass
 * against a recording device and reading the calls back, while the tool itself keeps its state
 * from pass to pass. World values become pixels at 5 per unit, with y counted upwards from pixel
 * row 500. The curve memo, the tolerance segments and the re-place flag live outside the fixture,
 * so they are reset before each test.
 */
#include "VisualToolFixture.h"

#include "BreakVisualTool.h"
#include "BreakVisualToolCoefficients.h"
#include "KvSuperCoefficient.h"
#include "LabelWords.h"
#include "PeakValleySuperCoefficient.h"
#include "PeakValleyToolCoefficients.h"
#include "PeakValleyVisualTool.h"
#include "RecordingDeviceContext.h"
#include "RunCurve.h"
#include "ToolCurveMemo.h"
#include "ToolPlacementGrid.h"
#include "ToolResultHelpers.h"
#include "VisualToolClassMakers.h"
#include "WorkVisualTool.h"
#include "ZendalDisplayFormatManager.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Modes() is compared with these as a whole vector, so both the number of words and their order
// matter.
const std::vector<std::wstring> kAllYes{L"Yes", L"Yes", L"Yes", L"Yes"};
const std::vector<std::wstring> kAllNo{L"No", L"No", L"No", L"No"};

// A sample step whose cross-section and gauge length are set or not.
class GeometryQueries : public DirectedQueries {
public:
    // Both answers come from the one flag, so a test switches from load and distance to stress and
    // strain in a single step. The flag has to be set before the tool is built, since the
    // coefficients get their types during construction.
    bool sampleStepHasCrossSection() const override { return m_geometry; }
    bool sampleStepHasGaugeLength() const override { return m_geometry; }
    bool m_geometry = false;
};

// A grid that keeps what the tools marked and answers a free place when it has one.
class RecordingGrid : public ToolPlacementGrid {
public:
    // The three kinds of mark share one list in call order, so a test can check the sequence as
    // well as the places.
    void markLeftward(double x, double y) override { m_marks.push_back({"row", x, y}); }
    void markDownward(double x, double y) override { m_marks.push_back({"column", x, y}); }
    // The size of the box is dropped; only the point passed as x and y can be checked.
    void markBox(double x, double y, double, double) override { m_marks.push_back({"box", x, y}); }
    bool findFreePlace(double& left, double& top, double, double, double, double) override {
        // Counted before the m_free check, so an unsuccessful search counts as well. When there is
        // no place, left and top stay as the caller set them.
        ++m_searches;
        if (!m_free)
            return false;
        // Fractions of the view, not world values: a tool that takes this place stores 0.25 and
        // 0.4 as its pinned indents. In the 100 by 100 view of these tests that centres the box at
        // x 25 and, as the top indent counts downwards, at y 60.
        left = 0.25;
        top = 0.4;
        return true;
    }
    // The member functions above may use this type before it is declared because their bodies see
    // the whole class. The vector below may not, so it has to come after.
    struct Mark {
        std::string kind;
        double x;
        double y;
    };
    std::vector<Mark> m_marks;
    bool m_free = true;
    // Adds up over the whole test and across tools; nothing here sets it back to zero.
    int m_searches = 0;
};

class GraphToolTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        // These three outlive a single test. A remembered range, a leftover segment or a raised
        // flag would otherwise change what the next test draws.
        ForgetToolCurveMemo();
        ClearToleranceSegments();
        RePlacePinnedBoxes = false;
    }
    void TearDown() override {
        // A test may have installed its own edit check; removing it here also covers a test that
        // ends early on a failed assertion. The base class is torn down last, mirroring SetUp,
        // where it goes first.
        InstallCheckTestEditAllowed(nullptr);
        ForgetToolCurveMemo();
        ToolTest::TearDown();
    }

    // A distance-kind result at the sample index, with a start and an end scope on the distance axis.
    KvCoefficientPtr scopedResult(const std::wstring& label, double index) {
        // The two scopes are reached as getScope(0) for the start and getScope(1) for the end.
        // They give the range tabs their places and let the start offset be changed later.
        auto made = result(label, index);
        made->addFixedOffsetScopes(kDistanceKind, 2);
        return made;
    }
    // A break tool on the distance axis whose one coefficient, shown on the graph, marks the sample index.
    std::unique_ptr<BreakVisualTool> breakToolAt(double index) {
        // Anchored by x on the distance axis, so the position is found from a distance rather than
        // from a load.
        CurvePosition position;
        position.anchor = GraphAnnotation::kAnchorByX;
        position.xKind = kDistanceKind;
        position.yKind = 1;
        auto tool = std::make_unique<BreakVisualTool>(position, position, false, kLoadDistance, L"BreakDropAlgorithm");
        // The coefficients the constructor made go first, which leaves the one added below at
        // index 0, where the tests look for it.
        tool->clearCoefficients();
        const KvCoefficientPtr coefficient = scopedResult(L"B", index);
        coefficient->setYesNo(true);
        tool->addCoefficient(coefficient);
        return tool;
    }
    // The recorded calls of one drawing pass.
    std::vector<RecordingDeviceContext::Call> drawn(VisualTool& tool, std::int32_t pass,
                                                    const std::function<void(VisualTool&, GraphAnnotation::Context&)>& draw) {
        // A fresh device for each call, so the result holds this pass alone. The tool is passed by
        // reference and does keep its changes, such as the drawn result point or a newly pinned
        // box, and several tests depend on that between two calls.
        RecordingDeviceContext device;
        GraphAnnotation::Context context(device, m_mapping);
        // Set before the drawing because the shapes depend on the pass: the dot belongs to pass
        // 10, the tabs to 15 and the box to 20.
        tool.setDrawPass(pass);
        draw(tool, context);
        return device.m_calls;
    }
    // Compares all four parts exactly, transparency included, so an opaque green and a half
    // transparent green are different colours here.
    static bool Is(const NimbralOSColor& colour, std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t t) {
        return colour.m_red == r && colour.m_green == g && colour.m_blue == b && colour.m_transparency == t;
    }

    // Both doubles must stay declared above the two scoped seams below. Members are built in order
    // of declaration and destroyed in reverse, so the seams receive addresses of finished objects
    // and let go of them before the objects end.
    GeometryQueries m_geometryQueries;
    RecordingGrid m_grid;

private:
    // As members, the seams are set up before SetUp runs, so the base class set-up already meets
    // the doubles.
    ZendalInstanceSeam<CoefficientTestContext>::Scoped m_useGeometry{&m_geometryQueries};
    ZendalInstanceSeam<ToolPlacementGrid>::Scoped m_useGrid{&m_grid};
};

// ---- coefficient sets

TEST_F(GraphToolTest, BreakToolReportsTheThreeSidesOfTheBreakByTheTestsGeometry) {
    // resultTypes is read by coefficient index, so its order is the order in which the tool makes
    // its coefficients.
    struct Case {
        const char* name;
        bool geometry;
        std::int32_t graphKind;
        std::int32_t inputAxis;
        std::vector<std::int32_t> resultTypes;
    };
    // The geometry changes the first two result types, from 1 and 2 to 4 and 5; the third stays 3
    // in both cases. The graph kind and the input axis change along with it.
    const Case cases[] = {
        {"load and distance", false, 2, 1, {1, 2, 3}},
        {"stress and strain", true, 3, 4, {4, 5, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_geometryQueries.m_geometry = c.geometry;
        BreakVisualTool tool({}, {}, true, c.graphKind, L"BreakRateAlgorithm");
        ASSERT_EQ(tool.coefficientCount(), 3);
        for (std::int32_t i = 0; i < 3; ++i) {
            const KvCoefficientPtr coefficient = tool.coefficientAt(i);
            EXPECT_EQ(ResultType(coefficient), c.resultTypes[static_cast<std::size_t>(i)]);
            EXPECT_EQ(coefficient->getInputAxisType(), c.inputAxis);
            EXPECT_EQ(coefficient->getCurrentAlgorithmId(), L"BreakRateAlgorithm");
            EXPECT_EQ(coefficient->getGroupId(), tool.m_toolKey);
            EXPECT_EQ(coefficient->getScope(1)->field().toWideString(), L"6") << "the test's last step";
            // The first two coefficients start with every mode on and the third with every mode
            // off.
            EXPECT_EQ(Modes(coefficient), i < 2 ? kAllYes : kAllNo);
        }
        EXPECT_EQ(tool.m_toolId, L"TbBreakTool");
        EXPECT_EQ(tool.getTitleText(), PhraseTextOf(L"CoefBreakVisualToolFullName"));
    }
    // The data step is not emptied between the two rounds and keeps the coefficients after their
    // tools are gone: 2 tools with 3 coefficients each make 6.
    EXPECT_EQ(m_dataStep->results.size(), 6u) << "both tools added theirs";
    BreakVisualTool empty({}, {}, false, 2, L"BreakDropAlgorithm");
    // The title depends on there being a coefficient; without one it is empty text and not the
    // tool's name.
    empty.clearCoefficients();
    EXPECT_EQ(empty.getTitleText(), L"");
}

TEST_F(GraphToolTest, WorkToolTakesTheWorkAxisOfTheGraphAndGivesItsSpan) {
    // Pairs of graph kind and expected input axis. Kinds 6 and 7 share axis 35, so the axis cannot
    // be turned back into the graph kind.
    const std::pair<std::int32_t, std::int32_t> axes[] = {{2, 24}, {3, 28}, {6, 35}, {7, 35}, {1, 1}};
    for (const auto& [graphKind, axis] : axes) {
        SCOPED_TRACE(graphKind);
        WorkVisualTool tool({}, {}, false, graphKind);
        ASSERT_EQ(tool.coefficientCount(), 1);
        EXPECT_EQ(tool.coefficientAt(0)->getInputAxisType(), axis);
        EXPECT_EQ(ResultType(tool.coefficientAt(0)), 15);
        EXPECT_EQ(Modes(tool.coefficientAt(0)), kAllYes);
    }
    WorkVisualTool tool({}, {}, false, 2);
    // The fractions show how the span is formed: 12.7 comes back as 12, so it is cut down and not
    // rounded to 13, and 250.2 comes back as 250.
    tool.coefficientAt(0)->setResultIndexes(12.7, 250.2);
    std::int32_t code = 0;
    double start = 0.0;
    double end = 0.0;
    EXPECT_TRUE(tool.getResultSpan(code, start, end));
    EXPECT_EQ(code, 1);
    EXPECT_EQ(start, 12.0);
    EXPECT_EQ(end, 250.0);

    // The check is consulted while a tool is being built, so a new tool is made after installing
    // it. The tool above was built earlier and is not used for this comparison.
    InstallCheckTestEditAllowed([](const KvTestPtr&, bool) { return false; });
    EXPECT_EQ(Modes(WorkVisualTool({}, {}, false, 2).coefficientAt(0)), kGraphOnly) << "a test the user may not edit";
    tool.clearCoefficients();
    // The span has no empty answer: asking a tool without coefficients throws, so callers must
    // make sure there is one.
    EXPECT_THROW(tool.getResultSpan(code, start, end), BaseException);
}

TEST_F(GraphToolTest, PeakToolsMakeThreeResultsForOnePeakOrOneOfTheAxis) {
    const LabelWords words;
    PeakVisualTool numbered({}, false, kLoadDistance, L"NumberedAlgorithm", 25.0, 2);
    ASSERT_EQ(numbered.coefficientCount(), 3);
    EXPECT_EQ(numbered.coefficientAt(0)->label(), L"Peak Load");
    EXPECT_EQ(numbered.coefficientAt(1)->label(), L"Distance at Peak");
    EXPECT_EQ(numbered.coefficientAt(2)->label(), L"Time at Peak");
    // One sensitivity and one index constraint are given to the constructor and copied to all
    // three coefficients, so the results describe the same peak.
    for (std::int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(numbered.coefficientAt(i)->getSensitivity(), 25.0);
        EXPECT_EQ(numbered.coefficientAt(i)->getIndexConstraint(), 2);
        EXPECT_EQ(numbered.coefficientAt(i)->getInputAxisType(), 1);
    }
    EXPECT_EQ(numbered.m_toolId, L"TbPeak");
    EXPECT_EQ(numbered.shortName(), PhraseTextOf(L"CoefPeakVisualToolFullName"));

    // count is the number of coefficients expected, and span is what getResultSpan should return.
    // They are separate because a tool can have a single coefficient and still have a span.
    struct Case {
        const wchar_t* algorithm;
        bool valley;
        std::int32_t count;
        bool span;
        const wchar_t* name;
    };
    // The same algorithm name can mean different things to the two tools. MinimumAlgorithm gives a
    // peak tool three results but a valley tool only one, while MaximumAlgorithm gives the valley
    // tool three. Averages and counts have one result and no span, and only the averages change
    // the short name.
    const Case cases[] = {
        {L"MinimumAlgorithm", false, 3, true, L"CoefPeakVisualToolFullName"},
        {L"MinimumAlgorithm", true, 1, true, L"CoefValleyVisualToolFullName"},
        {L"MaximumAlgorithm", true, 3, true, L"CoefValleyVisualToolFullName"},
        {L"AverageAlgorithm", false, 1, false, L"CoefAveragePeakVisualToolFullName"},
        {L"AverageAlgorithm", true, 1, false, L"CoefAverageValleyVisualToolFullName"},
        {L"CountAlgorithm", true, 1, false, L"CoefValleyVisualToolFullName"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.valley ? "valley " : "peak ") << c.algorithm);
        // Held through the common base so that the checks below serve both tools; only the
        // construction has to choose the class.
        std::unique_ptr<PeakOrValleyVisualTool> tool;
        if (c.valley)
            tool = std::make_unique<ValleyVisualTool>(CurvePosition(), false, kLoadDistance, c.algorithm, 25.0, 1);
        else
            tool = std::make_unique<PeakVisualTool>(CurvePosition(), false, kLoadDistance, c.algorithm, 25.0, 1);
        EXPECT_EQ(tool->coefficientCount(), c.count);
        EXPECT_EQ(tool->coefficientAt(0)->className(), c.valley ? L"ValleySuperCoefficient" : L"PeakSuperCoefficient");
        EXPECT_EQ(tool->shortName(), PhraseTextOf(c.name));
        std::int32_t code = 0;
        double start = 0.0;
        double end = 0.0;
        EXPECT_EQ(tool->getResultSpan(code, start, end), c.span);
        EXPECT_EQ(tool->isAveraging(), std::wstring(c.algorithm) == L"AverageAlgorithm");
        // The modes are checked for single results only, because the coefficients of a set of
        // three need not all start alike.
        if (c.count == 1) {
            EXPECT_EQ(Modes(tool->coefficientAt(0)), kAllYes);
        }
    }
}

// The hook throws the coefficients away and makes new ones, but carries over the algorithm, the
// sensitivity of 30 and the index constraint of 4. Pointers taken before the call no longer belong
// to the tool.
TEST_F(GraphToolTest, RebuildingThroughTheHookReplacesTheCoefficientsInTheDataStep) {
    PeakVisualTool tool({}, true, kLoadDistance, L"CountAlgorithm", 30.0, 4);
    ASSERT_EQ(m_dataStep->results.size(), 1u);
    // Holding the old coefficient across the rebuild keeps its memory in use, so the new one
    // cannot be given the same address and comparing the pointers proves a replacement.
    const KvCoefficientPtr before = tool.coefficientAt(0);
    tool.toolHook();
    ASSERT_EQ(tool.coefficientCount(), 1);
    EXPECT_NE(tool.coefficientAt(0).get(), before.get());
    EXPECT_EQ(ResultType(tool.coefficientAt(0)), 8) << "the count's own result type";
    EXPECT_EQ(tool.coefficientAt(0)->getSensitivity(), 30.0);
    EXPECT_EQ(tool.coefficientAt(0)->getIndexConstraint(), 4);
    ASSERT_EQ(m_dataStep->results.size(), 1u) << "the old one left the data step";
    EXPECT_EQ(m_dataStep->results.front().get(), tool.coefficientAt(0).get());

    // An emptied tool stays empty: the hook replaces what is there and does not invent a first
    // coefficient. The result is gone from the data step afterwards too.
    tool.clearCoefficients();
    tool.toolHook();
    EXPECT_EQ(tool.coefficientCount(), 0);
    EXPECT_TRUE(m_dataStep->results.empty());
}

// ---- tool coefficients

TEST_F(GraphToolTest, EachToolCoefficientKindStartsWithItsKeyValueAndScopes) {
    // make returns a bare pointer that the loop hands straight to a KvCoefficientPtr. sensitivity
    // and variable are the expected answers of hasSensitivitySection and isVariableTool.
    struct Case {
        std::function<KvCoefficient*()> make;
        const wchar_t* className;
        const wchar_t* key;
        std::int32_t textType;
        std::int32_t scopes;
        bool sensitivity;
        bool variable;
    };
    // The rows mostly agree, so the exceptions carry the information: the count has text type 8
    // instead of 1, the variable and break kinds start without scopes, and the work and break
    // kinds offer no sensitivity section.
    const Case cases[] = {
        {[] { return new PeakVisualToolCoefficients; }, L"PeakVisualToolCoefficients", L"CoefSinglePeakVisualTool", 1,
         2, true, false},
        {[] { return new ValleyVisualToolCoefficients; }, L"ValleyVisualToolCoefficients",
         L"CoefSingleValleyVisualTool", 1, 2, true, false},
        {[] { return new SinglePeakOrValleyVisualToolCoefficients; }, L"SinglePeakOrValleyVisualToolCoefficients",
         L"CoefSinglePeakOrValleyVisualTool", 1, 2, true, false},
        {[] { return new CountPeaksOrValleysVisualToolCoefficients; }, L"CountPeaksOrValleysVisualToolCoefficients",
         L"CoefCountPeaksOrValleysVisualTool", 8, 2, true, false},
        {[] { return new AveragePeaksOrValleysVisualToolCoefficients; },
         L"AveragePeaksOrValleysVisualToolCoefficients", L"CoefAveragePeaksOrValleysVisualTool", 1, 2, true, false},
        {[] { return new AverageValleysVisualToolCoefficients; }, L"AverageValleysVisualToolCoefficients",
         L"CoefAverageValleysVisualTool", 1, 2, true, false},
        {[] { return new VariableVisualToolCoefficients; }, L"VariableVisualToolCoefficients",
         L"CoefVariableVisualTool", 1, 0, true, true},
        {[] { return new WorkVisualToolCoefficients; }, L"WorkVisualToolCoefficients", L"CoefWorkVisualTool", 1, 2,
         false, false},
        {[] { return new BreakVisualToolCoefficients(L"TbBreakTool", L"BreakDropAlgorithm"); },
         L"BreakVisualToolCoefficients", L"CoefBreakVisualTool", 1, 0, false, false},
    };
    for (const Case& c : cases) {
        // The trace needs narrow text, so the wide name is narrowed character by character. That
        // works because the class names are plain ASCII.
        SCOPED_TRACE(testing::Message() << std::string(c.className, c.className + std::wcslen(c.className)));
        const KvCoefficientPtr coefficient(c.make());
        EXPECT_EQ(coefficient->className(), c.className);
        EXPECT_EQ(coefficient->getCoefficientId().text(), c.key);
        // The full name has no key of its own; it is the coefficient's key with FullName added, so
        // a renamed key needs a renamed phrase as well.
        EXPECT_EQ(coefficient->fullNameKeyText(), std::wstring(c.key) + L"FullName");
        EXPECT_EQ(coefficient->valueHolder()->toWideString(), L"1000000000000.0");
        EXPECT_EQ(coefficient->valueHolder()->textType(), c.textType);
        EXPECT_EQ(coefficient->scopeCount(), c.scopes);
        EXPECT_EQ(coefficient->toleranceCount(), 0);
        EXPECT_EQ(coefficient->hasSensitivitySection(), c.sensitivity);
        EXPECT_EQ(coefficient->isVariableTool(), c.variable);
        // A clone answers with the common class name and not with that of its source, so className
        // cannot tell which kind was cloned.
        EXPECT_EQ(KvCoefficientPtr(coefficient->clone())->className(), L"VisualToolCoefficients");
    }
}

// The sections follow from the kind of coefficient and its current algorithm together. They are
// read after setAlgorithmName, so changing the algorithm changes what the same coefficient offers.
TEST_F(GraphToolTest, TheAlgorithmDecidesWhichSettingSectionsAToolCoefficientOffers) {
    struct Case {
        const char* name;
        std::function<KvCoefficient*()> make;
        const wchar_t* algorithm;
        bool indexConstraint;
        bool aggregate;
        bool percentDrop;
        bool dropRate;
    };
    // These return the concrete pointer type, which std::function converts to KvCoefficient*.
    const auto peak = [] { return new PeakVisualToolCoefficients; };
    const auto breakTool = [] { return new BreakVisualToolCoefficients(L"TbBreakTool", L""); };
    // Two rows mark the limits of the rule. The valley average offers no index constraint even
    // with NumberedAlgorithm, which does give one to a peak, and the lower-case name matches
    // nothing because algorithm names are compared by exact case.
    const Case cases[] = {
        {"numbered peak", peak, L"NumberedAlgorithm", true, false, false, false},
        {"lowest peak", peak, L"MinimumAlgorithm", false, false, false, false},
        {"peak count", peak, L"CountAlgorithm", false, true, false, false},
        {"peak average", peak, L"AverageAlgorithm", false, true, false, false},
        {"valley average", [] { return new AverageValleysVisualToolCoefficients; }, L"NumberedAlgorithm", false,
         false, false, false},
        {"break drop", breakTool, L"BreakDropAlgorithm", false, false, true, false},
        {"break rate", breakTool, L"BreakRateAlgorithm", false, false, false, true},
        {"break drop in lower case", breakTool, L"breakdropalgorithm", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KvCoefficientPtr coefficient(c.make());
        coefficient->setAlgorithmName(c.algorithm);
        EXPECT_EQ(coefficient->hasIndexConstraintSection(), c.indexConstraint);
        EXPECT_EQ(coefficient->isAggregateResult(), c.aggregate);
        EXPECT_EQ(coefficient->hasPercentDropSection(), c.percentDrop);
        EXPECT_EQ(coefficient->hasDropRateSection(), c.dropRate);
        // The leg length has no column of its own in the table because it appears exactly when the
        // drop rate does.
        EXPECT_EQ(coefficient->hasLegLengthSection(), c.dropRate);
    }
    EXPECT_EQ(PeakVisualToolCoefficients().algorithmNames(),
              (std::vector<std::wstring>{L"NumberedAlgorithm", L"MinimumAlgorithm", L"CountAlgorithm",
                                         L"AverageAlgorithm"}));
    // The second entry is where the two lists part: the peak offers MinimumAlgorithm there and the
    // valley MaximumAlgorithm.
    EXPECT_EQ(ValleyVisualToolCoefficients().algorithmNames()[1], L"MaximumAlgorithm");
    EXPECT_EQ(ValleyVisualToolCoefficients().getToolName(), L"TbValley");
    // The list does not depend on the algorithm passed in: X is not among the names and is not
    // added to them.
    EXPECT_EQ(BreakVisualToolCoefficients(L"TbBreakTool", L"X").algorithmNames(),
              (std::vector<std::wstring>{L"BreakRateAlgorithm", L"BreakDropAlgorithm"}));
    EXPECT_EQ(BreakVisualToolCoefficients(L"TbBreakTool", L"X").getGroupTypeId(), L"TbBreakTool");
}

// Messages are posted only on behalf of wrapped coefficients. An unwrapped one just takes the new
// name and stays silent.
TEST_F(GraphToolTest, AWrappedAlgorithmChangeAsksTheEditorOnceAndASameNameNothing) {
    PeakVisualToolCoefficients unwrapped;
    unwrapped.setAlgorithmNameFromEditor(L"CountAlgorithm");
    EXPECT_EQ(unwrapped.getCurrentAlgorithmId(), L"CountAlgorithm");
    EXPECT_TRUE(m_poster.m_messages.empty());

    PeakVisualToolCoefficients wrapped;
    // The first coefficient differs from the name about to be set and the second already has it,
    // so the change has something to do although one of the two needs nothing.
    const KvCoefficientPtr first(new PeakSuperCoefficient(1, 1, L"NumberedAlgorithm"));
    const KvCoefficientPtr second(new PeakSuperCoefficient(1, 2, L"CountAlgorithm"));
    wrapped.addToolCoefficient(first);
    wrapped.addToolCoefficient(second);
    wrapped.setAlgorithmNameFromEditor(L"CountAlgorithm");
    EXPECT_EQ(first->getCurrentAlgorithmId(), L"CountAlgorithm");
    // The order is part of the check: the question about the new setting goes out before the
    // notice that the definition changed.
    EXPECT_EQ(postedIds(), (std::vector<std::wstring>{L"CheckForNewAlgorithmSetting",
                                                      L"UpdateWhateverCoefficientDefinition"}));
    EXPECT_EQ(m_poster.m_messages.front().code, 300);
    // The first call left the first coefficient on CountAlgorithm, so the repeated name finds no
    // change and the count stays at the two messages already posted.
    wrapped.setAlgorithmNameFromEditor(L"CountAlgorithm");
    EXPECT_EQ(m_poster.m_messages.size(), 2u);
}

// ---- the makers

TEST_F(GraphToolTest, TheMakersBuildEachToolByClassName) {
    InstallVisualToolClassMakers();
    VisualToolSettings settings;
    // The break and work tools are built from two positions, so the settings must hold two, even
    // though the peak and valley tools take one.
    settings.positions.resize(2);
    const std::pair<const wchar_t*, const wchar_t*> made[] = {{L"BreakVisualTool", L"TbBreakTool"},
                                                              {L"WorkVisualTool", L"TbWork"},
                                                              {L"PeakVisualTool", L"TbPeak"},
                                                              {L"ValleyVisualTool", L"TbValley"}};
    for (const auto& [className, toolName] : made) {
        SCOPED_TRACE(testing::Message() << std::string(toolName, toolName + std::wcslen(toolName)));
        const VisualToolPtr tool = MakeVisualTool(className, settings);
        ASSERT_TRUE(tool);
        // Casting to a reference makes a tool of the wrong class fail with an exception instead of
        // giving a null pointer to check.
        const auto& visual = dynamic_cast<const VisualTool&>(*tool);
        EXPECT_EQ(visual.m_toolId, toolName);
        EXPECT_GT(visual.coefficientCount(), 0);
        // Takes the maker out again once its tool exists, which leaves none of the four registered
        // after the loop.
        InstallVisualToolMaker(className, nullptr);
    }
    // The loop removed the makers, so they are installed again first. The comma operator
    // guarantees that this happens before MakeVisualTool looks one up.
    const VisualToolPtr peak = (InstallVisualToolClassMakers(), MakeVisualTool(L"PeakVisualTool", settings));
    EXPECT_EQ(dynamic_cast<const VisualTool&>(*peak).coefficientAt(0)->getSensitivity(), 25.0);
    auto& rebuilt = dynamic_cast<VisualTool&>(*peak);
    // The peak came from its maker with coefficients of its own; setting up the positions drops
    // them, so that stored ones are not added on top of defaults.
    rebuilt.setUpPositions();
    EXPECT_EQ(rebuilt.coefficientCount(), 0) << "a rebuilt tool takes only its stored coefficients";
    rebuilt.setToolName(L"Peak1");
    EXPECT_EQ(rebuilt.m_toolKey, L"Peak1");
    // The makers were installed a second time above, so they are removed a second time to keep
    // them from reaching later tests.
    for (const auto& [className, toolName] : made)
        InstallVisualToolMaker(className, nullptr);
}

// ---- drawing

TEST_F(GraphToolTest, WithoutASelectedRunOrACoefficientNothingIsDrawn) {
    using Draw = std::function<void(VisualTool&, GraphAnnotation::Context&)>;
    // Each drawing entry point is listed by itself because each can be called directly and has to
    // cope with a missing run or coefficient without help from drawBody.
    const std::pair<const char*, Draw> operations[] = {
        {"body", [](VisualTool& t, GraphAnnotation::Context& c) { t.drawBody(c, 2, 0); }},
        {"two positions", [](VisualTool& t, GraphAnnotation::Context& c) { t.drawTwoPositions(c, 2); }},
        {"point level", [](VisualTool& t, GraphAnnotation::Context& c) { t.drawPointLevel(c, 2, true); }},
        {"point line", [](VisualTool& t, GraphAnnotation::Context& c) { t.drawPointLine(c, 2); }},
        {"connecting line", [](VisualTool& t, GraphAnnotation::Context& c) { t.drawConnectingLine(c, 2); }},
        {"slope line", [](VisualTool& t, GraphAnnotation::Context& c) { t.drawSlopeLine(c, 2); }},
        {"marker span", [](VisualTool& t, GraphAnnotation::Context& c) { t.drawMarkerSpan(c, 2, true); }},
        {"vertical span", [](VisualTool& t, GraphAnnotation::Context& c) { t.drawVerticalSpan(c, 2, 5.0, 1.0, 4.0); }},
        {"horizontal span",
         [](VisualTool& t, GraphAnnotation::Context& c) { t.drawHorizontalSpan(c, 2, 5.0, 1.0, 4.0); }},
        {"start end line", [](VisualTool& t, GraphAnnotation::Context& c) { t.drawStartEndLine(c, 2); }},
        {"result dot", [](VisualTool& t, GraphAnnotation::Context& c) { t.drawResultDot(c, 2); }},
        {"result", [](VisualTool& t, GraphAnnotation::Context& c) { t.drawResult(c, 2); }},
        {"point result", [](VisualTool& t, GraphAnnotation::Context& c) { t.drawPointResult(c, 2); }},
    };
    auto tool = breakToolAt(10.0);
    // Selected because a selected tool draws more, such as its range tabs; drawing nothing in that
    // state says more than it would for an unselected tool.
    tool->setSelected(true);
    auto empty = breakToolAt(10.0);
    empty->clearCoefficients();
    // The empty tool comes first, while the run is still selected, so here the missing coefficient
    // alone must stop the drawing.
    for (const auto& [name, draw] : operations) {
        SCOPED_TRACE(name);
        for (const std::int32_t pass : {0, 10, 15, 20, 30})
            EXPECT_TRUE(drawn(*empty, pass, draw).empty());
    }
    // From here the coefficient is present and the run is not selected, so each of the two causes
    // is tested separately.
    gKvTestPtr->runs().front()->setSelected(0);
    for (const auto& [name, draw] : operations) {
        SCOPED_TRACE(name);
        for (const std::int32_t pass : {0, 10, 15, 20, 30})
            EXPECT_TRUE(drawn(*tool, pass, draw).empty());
    }
}

// Each helper below draws the pass again when it is called, so a change to the edit state or the
// selection shows up in the very next call.
TEST_F(GraphToolTest, ABreakToolDrawsItsDotMarkersAndBoxInTheirPasses) {
    auto tool = breakToolAt(10.0);
    const auto body = [](VisualTool& t, GraphAnnotation::Context& c) { t.drawBody(c, kLoadDistance, t.getDrawPass()); };

    const auto dots = [&](std::int32_t pass) {
        std::vector<RecordingDeviceContext::Call> found;
        // Circles of other sizes are left out; the number 2 singles out the result dot.
        for (const RecordingDeviceContext::Call& call : drawn(*tool, pass, body))
            if (call.op == "fillCircle" && call.number == 2.0)
                found.push_back(call);
        return found;
    };
    ASSERT_EQ(dots(10).size(), 1u);
    // Sample 10 has distance 10 and load 10, so x is 10 * 5 = 50 and y is 500 - 10 * 5 = 450.
    EXPECT_EQ(dots(10)[0].first, (GraphAnnotation::Point{50.0, 450.0})) << "the result at sample 10";
    EXPECT_TRUE(Is(dots(10)[0].colour, 0, 255, 0, 0));
    EXPECT_TRUE(dots(0).empty());
    tool->m_editState = GraphAnnotation::kEditPlacing;
    EXPECT_TRUE(Is(dots(10)[0].colour, 0, 0, 255, 0)) << "blue while it is placed";
    tool->m_editState = GraphAnnotation::kEditNone;

    const auto tabs = [&] {
        std::size_t count = 0;
        for (const RecordingDeviceContext::Call& call : drawn(*tool, 15, body))
            count += call.op == "tab";
        return count;
    };
    EXPECT_EQ(tabs(), 0u) << "markers only while selected";
    tool->setSelected(true);
    // One tab for the start scope and one for the end scope.
    EXPECT_EQ(tabs(), 2u);

    const auto boxFills = [&] {
        std::vector<RecordingDeviceContext::Call> found;
        for (const RecordingDeviceContext::Call& call : drawn(*tool, 20, body))
            if (call.op == "fillRound")
                found.push_back(call);
        return found;
    };
    ASSERT_EQ(boxFills().size(), 2u) << "shadow and box";
    // Index 1 is the box, since the shadow is drawn first and lies beneath it.
    EXPECT_TRUE(Is(boxFills()[1].colour, 176, 196, 222, 0)) << "the selected box";
    tool->setSelected(false);
    EXPECT_TRUE(Is(boxFills()[1].colour, 255, 255, 255, 0));
    // Kept in world units, unlike the dot above: 10 and 10 here are the same point as the pixels
    // 50 and 450.
    EXPECT_NEAR(tool->m_drawnResultPoint.x, 10.0, 1e-9);
    EXPECT_NEAR(tool->m_drawnResultPoint.y, 10.0, 1e-9);

    // A negative index means there is no result. The coefficient is still there and still shown,
    // so it is the index that stops the box.
    tool->coefficientAt(0)->setResultIndex(-1.0);
    EXPECT_TRUE(drawn(*tool, 20, [](VisualTool& t, GraphAnnotation::Context& c) { t.drawResult(c, 2); }).empty())
        << "no result, no box";
}

// Each tool's body over the passes, with one coefficient of the load axis marking sample 10 and, for
// the count, the spans of three peaks.
TEST_F(GraphToolTest, EachToolsBodyDrawsItsMarksInTheirPasses) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<VisualTool>()> make;
        const wchar_t* algorithm;
        std::size_t tabs;       // pass 15, selected: the range tabs and the level tab
        std::size_t dots;       // pass 10
        std::size_t spanLines;  // pass 0, 3 pixels wide
        std::size_t boxFills;   // pass 20: the box and its shadow, once for each of the two results drawn
    };
    CurvePosition onDistance;
    onDistance.anchor = GraphAnnotation::kAnchorByX;
    onDistance.xKind = kDistanceKind;
    onDistance.yKind = 1;
    // Used for three of the rows although it always builds a numbered peak. The loop replaces the
    // coefficients, and the algorithm set on the new one decides what is drawn.
    const auto peak = [onDistance] {
        return std::make_unique<PeakVisualTool>(onDistance, false, kLoadDistance, L"NumberedAlgorithm", 25.0, 1);
    };
    // The peak and valley tools have one tab more than the break and work tools, the level tab.
    // The count and the average draw no dot, but mark a stretch of the curve with lines instead.
    const Case cases[] = {
        {"break", [onDistance] {
             return std::make_unique<BreakVisualTool>(onDistance, onDistance, false, kLoadDistance,
                                                      L"BreakDropAlgorithm");
         }, L"BreakDropAlgorithm", 2, 1, 0, 2},
        {"work", [onDistance] { return std::make_unique<WorkVisualTool>(onDistance, onDistance, false, kLoadDistance); },
         L"WorkAlgorithm", 2, 1, 0, 2},
        {"numbered peak", peak, L"NumberedAlgorithm", 3, 1, 0, 4},
        {"peak count", peak, L"CountAlgorithm", 3, 0, 3, 4},
        {"peak average", peak, L"AverageAlgorithm", 3, 0, 1, 4},
        {"valley", [onDistance] {
             return std::make_unique<ValleyVisualTool>(onDistance, false, kLoadDistance, L"NumberedAlgorithm", 25.0, 1);
         }, L"NumberedAlgorithm", 3, 1, 0, 4},
    };
    const auto body = [](VisualTool& t, GraphAnnotation::Context& c) { t.drawBody(c, kLoadDistance, t.getDrawPass()); };
    // A number of 0 accepts calls of any number; otherwise it must match too, which picks the dots
    // by 2 and the wide lines by 3.
    const auto count = [](const std::vector<RecordingDeviceContext::Call>& calls, const std::string& op,
                          double number) {
        return static_cast<std::size_t>(std::count_if(calls.begin(), calls.end(), [&](const auto& call) {
            return call.op == op && (number == 0.0 || call.number == number);
        }));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<VisualTool> tool = c.make();
        tool->clearCoefficients();
        const KvCoefficientPtr coefficient = scopedResult(L"R", 10.0);
        coefficient->setYesNo(true);
        coefficient->setInputAxisType(1);
        coefficient->setAlgorithmName(c.algorithm);
        coefficient->setValueText(L"8");
        coefficient->setResultIndexes(4.0, 16.0);
        // Starts in the first list and ends in the second, paired by position: the peaks run from
        // 4 to 6, from 9 to 11 and from 14 to 16.
        coefficient->setWorkingLists({4.0, 9.0, 14.0}, {6.0, 11.0, 16.0});
        tool->addCoefficient(coefficient);
        tool->setSelected(true);
        EXPECT_EQ(count(drawn(*tool, 15, body), "tab", 0.0), c.tabs);
        EXPECT_EQ(count(drawn(*tool, 10, body), "fillCircle", 2.0), c.dots);
        EXPECT_EQ(count(drawn(*tool, 0, body), "line", 3.0), c.spanLines);
        EXPECT_EQ(count(drawn(*tool, 20, body), "fillRound", 0.0), c.boxFills);
    }
}

// The spans take world values and are drawn on pass 0 only. Their colour follows the selection:
// grey when the tool is unselected and green when it is selected, both at transparency 128.
TEST_F(GraphToolTest, SpansAndLinesDrawInTheGuideColourOnPassZero) {
    auto tool = breakToolAt(10.0);
    const auto lines = [&](std::int32_t pass, const std::function<void(VisualTool&, GraphAnnotation::Context&)>& draw) {
        std::vector<RecordingDeviceContext::Call> found;
        for (const RecordingDeviceContext::Call& call : drawn(*tool, pass, draw))
            if (call.op == "line")
                found.push_back(call);
        return found;
    };
    // The arguments after the graph kind are the fixed x and then the two y ends. With 5, 2 and 8
    // the line stands at x 25 and runs from y 500 - 10 = 490 to 500 - 40 = 460.
    const auto vertical = [](VisualTool& t, GraphAnnotation::Context& c) { t.drawVerticalSpan(c, 2, 5.0, 2.0, 8.0); };
    ASSERT_EQ(lines(0, vertical).size(), 1u);
    const RecordingDeviceContext::Call span = lines(0, vertical)[0];
    EXPECT_EQ(span.first, (GraphAnnotation::Point{25.0, 490.0}));
    EXPECT_EQ(span.second, (GraphAnnotation::Point{25.0, 460.0}));
    EXPECT_EQ(span.number, 3.0);
    EXPECT_TRUE(Is(span.colour, 192, 192, 192, 128));
    // Drawing a span also moves the result point to its middle: (2 + 8) / 2 = 5.
    EXPECT_NEAR(tool->m_drawnResultPoint.y, 5.0, 1e-9);
    EXPECT_TRUE(lines(10, vertical).empty());
    tool->setSelected(true);
    EXPECT_TRUE(Is(lines(0, vertical)[0].colour, 0, 255, 0, 128));
    // A negative end draws nothing, whichever of the two it is: the start is negative here and the
    // end in the next check.
    EXPECT_TRUE(lines(0, [](VisualTool& t, GraphAnnotation::Context& c) { t.drawVerticalSpan(c, 2, 5.0, -1.0, 8.0); })
                    .empty());
    EXPECT_TRUE(lines(0, [](VisualTool& t, GraphAnnotation::Context& c) { t.drawHorizontalSpan(c, 2, 5.0, 2.0, -3.0); })
                    .empty());
    const auto horizontal = lines(0, [](VisualTool& t, GraphAnnotation::Context& c) {
        // For the horizontal span the fixed value is the y: 4 gives 500 - 20 = 480, and the ends 2
        // and 8 give x 10 and 40.
        t.drawHorizontalSpan(c, 2, 4.0, 2.0, 8.0);
    });
    ASSERT_EQ(horizontal.size(), 1u);
    EXPECT_EQ(horizontal[0].first, (GraphAnnotation::Point{10.0, 480.0}));
    EXPECT_EQ(horizontal[0].second, (GraphAnnotation::Point{40.0, 480.0}));

    // A count's span runs from the first peak to the last at the result's level, ticked at both ends.
    tool->coefficientAt(0)->setWorkingLists({4.0, 12.0}, {6.0, 16.0});
    const auto counted = lines(0, [](VisualTool& t, GraphAnnotation::Context& c) { t.drawMarkerSpan(c, 2, true); });
    // One span and two ticks. The span goes from the first start, 4, to the last end, 16, so from
    // pixel 20 to pixel 80, and passes over the gap between 6 and 12.
    ASSERT_EQ(counted.size(), 3u);
    EXPECT_EQ(counted[0].first, (GraphAnnotation::Point{20.0, 450.0}));
    EXPECT_EQ(counted[0].second, (GraphAnnotation::Point{80.0, 450.0}));
    EXPECT_EQ(counted[1].second.m_y - counted[1].first.m_y, 10.0) << "ticks down the screen";
    const auto up = lines(0, [](VisualTool& t, GraphAnnotation::Context& c) { t.drawMarkerSpan(c, 2, false); });
    // The flag only turns the ticks round: the pixel y grows downwards, so -10 points up the
    // screen.
    EXPECT_EQ(up[2].second.m_y - up[2].first.m_y, -10.0);

    // This is the value text a new tool coefficient starts with, and no slope line is drawn for
    // it.
    tool->coefficientAt(0)->setValueText(L"1000000000000.0");
    EXPECT_TRUE(lines(0, [](VisualTool& t, GraphAnnotation::Context& c) { t.drawSlopeLine(c, 2); }).empty());
}

// Collecting and drawing are separate steps joined by a list shared by all tools. Each collecting
// call adds one segment, and the band is drawn once there are at least two.
TEST_F(GraphToolTest, ToleranceBandsNeedTwoSegments) {
    auto tool = breakToolAt(10.0);
    const KvCoefficientPtr coefficient = tool->coefficientAt(0);
    coefficient->addTolerance(MakeCounted<CoefficientField>(L"Tol", L"-30", 1));
    coefficient->addTolerance(MakeCounted<CoefficientField>(L"Tol", L"20", 1));
    const auto collectAt = [&](double x) {
        // The segment stands at the tool's start position, so moving that x before each pass
        // imitates two tools at different places.
        tool->m_startPosition.x = x;
        drawn(*tool, 0, [](VisualTool& t, GraphAnnotation::Context& c) { t.collectToleranceSegment(c); });
    };
    const auto band = [](VisualTool& t, GraphAnnotation::Context& c) { t.drawToleranceSegments(c, true, false); };
    collectAt(60.0);
    ASSERT_EQ(ToleranceSegments().size(), 1u);
    // Read back into world units, x is 300 / 5 = 60 and y is (500 - 350) / 5 = 30.
    EXPECT_EQ(ToleranceSegments()[0].first, (GraphAnnotation::Point{300.0, 350.0})) << "the larger bound first";
    EXPECT_TRUE(drawn(*tool, 0, band).empty());
    collectAt(20.0);
    // Neither this draw on the wrong pass nor the earlier one with a single segment uses up the
    // list, so both segments are still there for the next draw.
    EXPECT_TRUE(drawn(*tool, 10, band).empty());
    const std::vector<RecordingDeviceContext::Call> lines = drawn(*tool, 0, band);
    ASSERT_EQ(lines.size(), 2u);
    // 100 is 20 * 5, the segment collected last. Without sorting, the line would start at 300.
    EXPECT_EQ(lines[0].first.m_x, 100.0) << "sorted by x";
    EXPECT_TRUE(Is(lines[0].colour, 128, 255, 128, 128));
    EXPECT_TRUE(Is(lines[1].colour, 255, 128, 128, 128));
    ClearToleranceSegments();
    EXPECT_TRUE(ToleranceSegments().empty());
}

// Pinned state 3 asks for a place to be found and state 1 means the place is fixed. A successful
// search turns 3 into 1, so the grid is asked once and not on every frame.
TEST_F(GraphToolTest, AnInfoBoxPlacedAutomaticallyTakesTheFreePlaceAndStaysThere) {
    auto tool = breakToolAt(10.0);
    tool->setInfoBoxDisplayRectanglePinned(3);
    const auto result = [](VisualTool& t, GraphAnnotation::Context& c) {
        t.drawTwoPositions(c, 2);
        t.drawResult(c, 2);
    };
    drawn(*tool, 20, result);
    EXPECT_EQ(tool->getInfoBoxDisplayRectanglePinned(), 1);
    EXPECT_DOUBLE_EQ(tool->getPinnedInfoBoxLeftIndentPercent(), 0.25);
    EXPECT_DOUBLE_EQ(tool->getPinnedInfoBoxTopIndentPercent(), 0.4);
    const GraphAnnotation::Rect box = tool->getBoxRect();
    // The indents give the centre of the box, not its corner: 0.25 * 100 = 25 across and (1 - 0.4)
    // * 100 = 60 up.
    EXPECT_NEAR(box.m_x + box.m_width / 2.0, 25.0, 1e-9);
    EXPECT_NEAR(box.m_y + box.m_height / 2.0, 60.0, 1e-9);
    drawn(*tool, 20, result);
    EXPECT_EQ(m_grid.m_searches, 1) << "placed at the pinned point afterwards";

    // No free place: next to the result, and the place is kept as the pinned indents.
    m_grid.m_free = false;
    auto other = breakToolAt(10.0);
    other->setInfoBoxDisplayRectanglePinned(3);
    drawn(*other, 20, result);
    // The state stays 3 after a failed search, although the indents are filled in from where the
    // box ended up. The top indent is measured from above, hence the 1 minus.
    EXPECT_EQ(other->getInfoBoxDisplayRectanglePinned(), 3);
    const GraphAnnotation::Rect placed = other->getBoxRect();
    EXPECT_NEAR(other->getPinnedInfoBoxLeftIndentPercent(), (placed.m_x + placed.m_width / 2.0) / 100.0, 1e-9);
    EXPECT_NEAR(other->getPinnedInfoBoxTopIndentPercent(), 1.0 - (placed.m_y + placed.m_height / 2.0) / 100.0, 1e-9);

    // A selected pinned box stays put until the view asks for it to be placed again.
    tool->setSelected(true);
    tool->setPinnedInfoBoxLeftIndentPercent(0.5);
    drawn(*tool, 20, result);
    EXPECT_NEAR(tool->getBoxRect().m_x + tool->getBoxRect().m_width / 2.0, 25.0, 1e-9);
    // The flag works once: the draw that applies the new indent of 0.5, moving the centre from 25
    // to 50, also clears it.
    RePlacePinnedBoxes = true;
    drawn(*tool, 20, result);
    EXPECT_NEAR(tool->getBoxRect().m_x + tool->getBoxRect().m_width / 2.0, 50.0, 1e-9);
    EXPECT_FALSE(RePlacePinnedBoxes);
}

// Marking keeps later searches away from places already taken. The marks come in call order: the
// box, then a column for each of the two range tabs.
TEST_F(GraphToolTest, TheGridIsMarkedUnderPinnedBoxesAndRangeTabs) {
    auto tool = breakToolAt(10.0);
    tool->setPinnedInfoBoxLeftIndentPercent(0.2);
    tool->setPinnedInfoBoxTopIndentPercent(0.3);
    drawn(*tool, 0, [](VisualTool& t, GraphAnnotation::Context& c) {
        t.markInfoBoxArea(c, 2);
        t.markPositionTabs(c, 2);
    });
    ASSERT_EQ(m_grid.m_marks.size(), 3u);
    EXPECT_EQ(m_grid.m_marks[0].kind, "box");
    // The same conversion as for a placed box: 0.2 * 100 = 20 across and (1 - 0.3) * 100 = 70 up.
    EXPECT_DOUBLE_EQ(m_grid.m_marks[0].x, 20.0);
    EXPECT_DOUBLE_EQ(m_grid.m_marks[0].y, 70.0);
    EXPECT_EQ(m_grid.m_marks[1].kind, "column");
    EXPECT_EQ(m_grid.m_marks[2].kind, "column");
    EXPECT_DOUBLE_EQ(m_grid.m_marks[2].x, 20.0) << "the end scope at the run's last sample";

    // The grid collects over the whole test, so the earlier marks are removed before checking that
    // nothing new arrives. In state 3 the range tabs stay unmarked along with the box.
    m_grid.m_marks.clear();
    tool->setInfoBoxDisplayRectanglePinned(3);
    drawn(*tool, 0, [](VisualTool& t, GraphAnnotation::Context& c) {
        t.markInfoBoxArea(c, 2);
        t.markPositionTabs(c, 2);
    });
    EXPECT_TRUE(m_grid.m_marks.empty()) << "a box still to be placed marks nothing";
}

// ---- the level of the peak and valley tools

TEST_F(GraphToolTest, DraggingTheLevelSetsTheSensitivityFromTheRunsRange) {
    struct Case {
        bool valley;
        double y;
        double sensitivity;
    };
    // The run's load goes from 0 to 20 and a level outside it is held at the nearer end. A peak
    // measures down from the top, so y 5 gives (20 - 5) / 20 = 75 per cent; a valley measures up
    // from the bottom, so the same y gives 5 / 20 = 25.
    const Case cases[] = {
        {false, 25.0, 0.0}, {false, -5.0, 100.0}, {false, 5.0, 75.0},
        {true, 25.0, 100.0}, {true, -5.0, 0.0},   {true, 5.0, 25.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.valley ? "valley at " : "peak at ") << c.y);
        std::unique_ptr<PeakOrValleyVisualTool> tool;
        if (c.valley)
            tool = std::make_unique<ValleyVisualTool>(CurvePosition(), false, kLoadDistance, L"NumberedAlgorithm",
                                                      50.0, 1);
        else
            tool = std::make_unique<PeakVisualTool>(CurvePosition(), false, kLoadDistance, L"NumberedAlgorithm", 50.0,
                                                    1);
        // The point must be the part being edited when the positions change, so that its y is
        // taken as the dragged level.
        tool->m_editState = GraphAnnotation::kEditPoint;
        tool->m_pointPosition.y = c.y;
        tool->positionsChanged(kLoadDistance, 2, m_mapping);
        // All the coefficients of the tool follow the drag, so they keep describing the same peak
        // or valley.
        for (std::int32_t i = 0; i < tool->coefficientCount(); ++i)
            EXPECT_DOUBLE_EQ(tool->coefficientAt(i)->getSensitivity(), c.sensitivity);
        EXPECT_EQ(tool->getPositionChannelName(), PhraseTextOf(L"LabelSensitivity"));
        EXPECT_EQ(tool->getValueText(), ZendalDisplayFormatManager::instance().formatByKind(c.sensitivity, 14) + L"%");
    }
    // The last message asks for the visible fields to be refreshed without a recalculation.
    EXPECT_EQ(postedIds().back(), L"UpdateVisibleFieldsNoRecalc");
}

TEST_F(GraphToolTest, TheLevelLineStandsAtTheSensitivityFromTheTopOrTheBottom) {
    PeakVisualTool peak({}, false, kLoadDistance, L"NumberedAlgorithm", 25.0, 1);
    ValleyVisualTool valley({}, false, kLoadDistance, L"NumberedAlgorithm", 25.0, 1);
    // The casts give both entries the same pointer type, which the braced list needs. The drawing
    // is run for its side effect: it fills in m_levelTab, which is read afterwards.
    for (VisualTool* tool : {static_cast<VisualTool*>(&peak), static_cast<VisualTool*>(&valley)}) {
        tool->setSelected(true);
        tool->m_editState = GraphAnnotation::kEditPoint;
        drawn(*tool, 20, [](VisualTool& t, GraphAnnotation::Context& c) { t.drawBody(c, 2, 20); });
    }
    // The reverse of the drag: 25 per cent of 20 is 5, taken off the top for the peak (20 - 5 =
    // 15) and added to the bottom for the valley (0 + 5 = 5).
    EXPECT_DOUBLE_EQ(peak.m_levelTab.world.m_y, 15.0) << "a quarter down from the top of 0..20";
    EXPECT_DOUBLE_EQ(valley.m_levelTab.world.m_y, 5.0) << "a quarter up from the bottom";

    // While the level is dragged its label names the sensitivity and gives it in per cent.
    peak.coefficientAt(0)->setResultIndex(10.0);
    std::vector<std::wstring> texts;
    // Only the texts are gathered, and they are searched without regard to order, so the layout of
    // the label may change without breaking this check.
    for (const RecordingDeviceContext::Call& call :
         drawn(peak, 20, [](VisualTool& t, GraphAnnotation::Context& c) { t.drawBody(c, 2, 20); }))
        texts.push_back(call.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), PhraseTextOf(L"LabelSensitivity")), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), peak.getValueText()), texts.end());
    EXPECT_TRUE(peak.getValueText().ends_with(L"%"));
}

// ---- what a frame reads of the run is kept between frames

TEST_F(GraphToolTest, TheKeptRangeAndScopePlacesFollowTheRunAndTheScope) {
    const KvRunPtr run = gKvTestPtr->runs().front();
    double lo = 0.0;
    double hi = 0.0;
    ASSERT_TRUE(ToolSeriesRange(*run, kLoadDistance, lo, hi));
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 20.0);
    // The new sample has load 30 and distance 21. The top of the range moving from 20 to 30, and
    // not to 21, shows that the load is the series being measured.
    run->samples().push_back(MakeSamples({{1, 2100, 30.0f, 21.0f, 0.0f, 0.0f}}).front());
    ASSERT_TRUE(ToolSeriesRange(*run, kLoadDistance, lo, hi));
    EXPECT_EQ(hi, 30.0) << "a new sample is a new run state";
    double plainLo = 0.0;
    double plainHi = 0.0;
    // Works the range out directly from the samples, as a reference: the remembered answer must
    // equal it after the change as well.
    ASSERT_TRUE(RunSeriesRange(run->runId(), run->samples(), kLoadDistance, plainLo, plainHi));
    EXPECT_EQ(lo, plainLo);
    EXPECT_EQ(hi, plainHi);

    const KvCoefficientPtr coefficient = scopedResult(L"S", 3.0);
    double index = -1.0;
    ASSERT_TRUE(ToolScopeIndex(*run, *coefficient, 0, kLoadDistance, index));
    EXPECT_EQ(index, 0.0) << "an unset start offset is the first sample";
    // The run, the coefficient and the scope number are the same as before and only the offset
    // differs, so a memo that ignored the offset would still answer 0. Samples lie one distance
    // unit apart, which puts offset 7 at index 7; the margin allows for float samples.
    coefficient->getScope(0)->fromOffset()->fromWideString(L"7");
    ASSERT_TRUE(ToolScopeIndex(*run, *coefficient, 0, kLoadDistance, index));
    EXPECT_NEAR(index, 7.0, 1e-5) << "a changed offset is located again";
}

} // namespace
