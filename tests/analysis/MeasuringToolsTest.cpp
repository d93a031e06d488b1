/*
 * Exercises the graph's measuring tools (slope, point, delta, average, extreme and envelope,
 * several with multi-run forms) together with the coefficients that hold their results. Most tests
 * build a tool directly, set state on its first coefficient and then read the tool's answers, the
 * messages it posted or the calls it drew on a recording device. Later tests build tools by class
 * name through installed makers, or have the test rebuild them from stored coefficients. Sample
 * geometry, load direction, the mass channel and the edit lock come from process-wide hooks, so
 * the fixture sets them up before a test and undoes them after. Settings have to be in place
 * before a tool is built, as its coefficients are chosen in its constructor.
 */
#include "VisualToolFixture.h"

#include "AverageVisualTool.h"
#include "DeltaSuperCoefficient.h"
#include "DeltaVisualTool.h"
#include "EnvelopeVisualTool.h"
#include "KvSuperCoefficient.h"
#include "MassChannelSetting.h"
#include "MinMaxSuperCoefficient.h"
#include "MinMaxVisualTool.h"
#include "NarrowText.h"
#include "PointSuperCoefficient.h"
#include "PointVisualTool.h"
#include "PointVisualToolCoefficients.h"
#include "RangeToolCoefficients.h"
#include "RecordingDeviceContext.h"
#include "RunCurve.h"
#include "SlopeSuperCoefficient.h"
#include "SlopeVisualTool.h"
#include "SlopeVisualToolCoefficients.h"
#include "ToolCurveMemo.h"
#include "ToolResultHelpers.h"
#include "VisualToolClassMakers.h"
#include "WideTextFormat.h"
#include "ZendalDisplayFormatManager.h"
#include "ZendalOSServices.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <cwchar>
#include <functional>
#include <memory>

namespace {

// Sample geometry and a full shape, each on or off.
class ShapeQueries : public DirectedQueries {
public:
    // One flag answers for both cross-section and gauge length, so a test here has stress and
    // strain together or neither. The full shape has its own flag and can be switched on without
    // the other two, which the slope axes test uses to show that it adds nothing alone.
    bool sampleStepHasCrossSection() const override { return m_geometry; }
    bool sampleStepHasGaugeLength() const override { return m_geometry; }
    bool sampleStepHasShapeGeometry() const override { return m_shape; }
    // Both flags start off, so a test that sets neither works with plain load and distance.
    bool m_geometry = false;
    bool m_shape = false;
};

// Keeps debug log lines in memory, in the order written, so that a test can compare their exact
// text. The fixture installs it as the process-wide services.
class LogServices : public ZendalOSServices {
public:
    void writeDebugLog(const std::wstring& text) override { m_lines.push_back(text); }
    std::vector<std::wstring> m_lines;
};

using Calls = std::vector<RecordingDeviceContext::Call>;

// Counts the recorded calls with this operation name. A number of 0.0 is the wildcard: it matches
// calls with any number, so calls whose number is itself 0 can't be counted apart. Count(calls,
// "line", 3.0) takes only the lines recorded with 3, while Count(calls, "line") takes them all.
std::size_t Count(const Calls& calls, const std::string& op, double number = 0.0) {
    return static_cast<std::size_t>(std::count_if(calls.begin(), calls.end(), [&](const auto& call) {
        return call.op == op && (number == 0.0 || call.number == number);
    }));
}

// Compares the four parts exactly, transparency included, so a colour with the right red, green
// and blue but another transparency doesn't match.
bool Is(const NimbralOSColor& colour, std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t t) {
    return colour.m_red == r && colour.m_green == g && colour.m_blue == b && colour.m_transparency == t;
}

// Adds to the general tool fixture a context whose geometry can be switched, a recorded log and a
// position on the distance axis. Tests change the members before building a tool and needn't
// restore them, since each test gets a new fixture object.
class MeasuringToolTest : public ToolTest {
protected:
    static constexpr std::int32_t kLoadTime = 1;
    static constexpr std::int32_t kMassTime = 6;

    // The base fixture is set up first, and the state that outlives a single test is then emptied,
    // so the outcome doesn't depend on which tests ran before.
    void SetUp() override {
        ToolTest::SetUp();
        ForgetToolCurveMemo();
        // The envelope point test expects exactly two collected segments; any left over from an
        // earlier test would be counted with them.
        ClearToleranceSegments();
        ZendalOSServices::install(&m_log);
        // A position is anchored by its x value on the distance axis, so tests that need another
        // place copy it and change only x.
        m_onDistance.anchor = GraphAnnotation::kAnchorByX;
        m_onDistance.xKind = kDistanceKind;
        m_onDistance.yKind = 1;
    }
    // Takes back what the tests installed. Both the edit check and the services pointer are
    // process-wide, and the services point at a member of this fixture, so they must be removed
    // before the object is destroyed. The base is torn down last, in the reverse order of the
    // set-up.
    void TearDown() override {
        InstallCheckTestEditAllowed(nullptr);
        ZendalOSServices::install(nullptr);
        ForgetMassChannelSetting();
        ForgetToolCurveMemo();
        ToolTest::TearDown();
    }

    // The file is written first and the remembered setting dropped afterwards, so that the next
    // read finds the new value. The other way round, a read in between could keep the old one.
    // Nothing switches the channel off again within a test, so tools built later in the same test
    // see it too.
    void enableMassChannel() {
        writeDataFile("Settings/Vantrel.ini", "[MassChannel]\nEnabled=1\n");
        ForgetMassChannelSetting();
    }
    // Installs a check that refuses every edit. It stays in force until TearDown removes it, so
    // anything that needs an editable test must be done before the call.
    static void LockTheTest() {
        InstallCheckTestEditAllowed([](const KvTestPtr&, bool) { return false; });
    }

    // Draws one pass on a fresh device and returns just that pass's calls, so two results never
    // mix. The pass is given both to the tool and to drawBody, and the two must agree. Drawing
    // also updates points kept in the tool, such as m_valuePoint and m_resultPoint, which is why
    // some tests call this and ignore the result.
    Calls drawn(VisualTool& tool, std::int32_t pass, std::int32_t graphKind = kLoadDistance) {
        RecordingDeviceContext device;
        GraphAnnotation::Context context(device, m_mapping);
        tool.setDrawPass(pass);
        tool.drawBody(context, graphKind, pass);
        return device.m_calls;
    }

    // Separate from the base fixture's m_queries: setting the direction on one leaves the other as
    // it was, so a test that needs both to agree sets both.
    ShapeQueries m_shapeQueries;
    LogServices m_log;
    CurvePosition m_onDistance;

private:
    // Declared after m_shapeQueries, so it is constructed later and destroyed earlier; the
    // installed pointer therefore never outlives the object it points to.
    ZendalInstanceSeam<CoefficientTestContext>::Scoped m_useShape{&m_shapeQueries};
};

// ---- labels, markers and the multi-run answers of every tool

TEST_F(MeasuringToolTest, EachToolAnswersItsLabelMarkersAndRunScope) {
    // One row for each tool. The factory is a std::function because the tools have different types
    // and constructors, and it runs inside the loop, so each tool is built under its own trace.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<VisualTool>()> make;
        const wchar_t* toolName;
        const wchar_t* label;
        std::int32_t rangeMarkers;
        bool multiRun;
        bool multiRunAlgorithm;
    };
    // A default position is enough here, as none of the answers checked below depends on where the
    // tool stands. The factories capture it by copy.
    const CurvePosition p;
    const Case cases[] = {
        {"slope fit", [p] { return std::make_unique<SlopeVisualTool>(p, p, false, 2, L"SlopeFitAlgorithm"); },
         L"TbSlope", L"CoefSlopeVisualToolFullName", 2, false, false},
        {"slope tangent", [p] { return std::make_unique<SlopeVisualTool>(p, p, false, 2, L"SlopeTangentAlgorithm"); },
         L"TbSlope", L"CoefSlopeTangentVisualToolFullName", 1, false, false},
        {"point", [p] { return std::make_unique<PointVisualTool>(p, false, 2, L"LimitAlgorithm"); }, L"TbPoint",
         L"CoefPointVisualToolFullName", 1, false, false},
        {"delta", [p] { return std::make_unique<DeltaVisualTool>(p, p, false, 2, L"TbDelta"); }, L"TbDelta",
         L"CoefDeltaVisualToolFullName", 2, false, false},
        {"delta multi-run", [p] { return std::make_unique<DeltaMultiRunTool>(p, p, false, 2); }, L"TbDeltaMultiRun",
         L"CoefDeltaMultiRunToolFullName", 1, true, false},
        {"average", [p] { return std::make_unique<AverageVisualTool>(p, p, false, 2, L"TbMinMaxAvg"); },
         L"TbMinMaxAvg", L"CoefAverageVisualToolFullName", 2, false, false},
        {"average multi-run", [p] { return std::make_unique<AverageMultiRunTool>(p, p, false, 2); },
         L"TbAvgMultiRun", L"CoefMinMultiRunToolFullName", 2, true, false},
        {"extreme", [p] { return std::make_unique<MinMaxVisualTool>(p, p, false, 2, true, L"TbMinMax"); },
         L"TbMinMax", L"CoefMinMaxVisualToolFullName", 2, false, false},
        {"extreme multi-run", [p] { return std::make_unique<MinMaxMultiRunTool>(p, p, false, 2, false); },
         L"TbMinMultiRun", L"CoefMinMultiRunToolFullName", 2, true, true},
        {"envelope", [p] { return std::make_unique<EnvelopeVisualTool>(p, p, false, 2, L"TbEnvelope"); },
         L"TbEnvelope", L"CoefEnvelopeVisualToolFullName", 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<VisualTool> tool = c.make();
        EXPECT_EQ(tool->m_toolId, c.toolName);
        EXPECT_EQ(tool->shortName(), PhraseTextOf(c.label));
        EXPECT_EQ(tool->rangeMarkerCount(), c.rangeMarkers);
        EXPECT_EQ(tool->isMultiRunTool(), c.multiRun);
        // Full-span lines go with the multi-run flag in all ten rows, so one column serves both
        // checks. The multi-run algorithm flag is a different matter: of the three multi-run tools
        // only the extreme one sets it.
        EXPECT_EQ(tool->drawsFullSpanLines(), c.multiRun);
        EXPECT_EQ(tool->isMultiRunAlgorithm(), c.multiRunAlgorithm);
        for (std::int32_t i = 0; i < tool->coefficientCount(); ++i) {
            // The group id ties a coefficient to its tool. The test further down that rebuilds
            // tools from stored coefficients relies on the same link, so a coefficient without the
            // tool's key would be lost to it.
            EXPECT_EQ(tool->coefficientAt(i)->getGroupId(), tool->m_toolKey);
            EXPECT_EQ(tool->coefficientAt(i)->getScope(0)->field().toWideString(), L"1");
        }
    }
}

// Two separate reasons lead to the same graph-only modes. Multi-run tools get them on an ordinary,
// editable test; single-run tools get them once the test is locked. The lock therefore comes only
// after the multi-run part, or it would hide the first reason.
TEST_F(MeasuringToolTest, MultiRunAndLockedTestResultsShowOnTheGraphAndSlopeViewsOnly) {
    const CurvePosition p;
    const DeltaMultiRunTool delta(p, p, false, kLoadDistance);
    ASSERT_EQ(delta.coefficientCount(), 3);
    for (std::int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Modes(delta.coefficientAt(i)), kGraphOnly);
        EXPECT_EQ(delta.coefficientAt(i)->getCurrentAlgorithmId(), L"DeltaMultiRunAlgorithm");
    }
    const AverageMultiRunTool average(p, p, false, kLoadDistance);
    EXPECT_EQ(Modes(average.coefficientAt(0)), kGraphOnly);
    EXPECT_EQ(average.coefficientAt(0)->getCurrentAlgorithmId(), L"AverageMultiRunAlgorithm");

    // The time side of the multi-run extreme keeps the modes of its graph.
    const MinMaxMultiRunTool extreme(p, p, false, kLoadDistance, false);
    EXPECT_EQ(extreme.coefficientAt(0)->getCurrentAlgorithmId(), L"MaximumMultiRunAlgorithm");
    EXPECT_EQ(Modes(extreme.coefficientAt(0)), kGraphOnly);
    EXPECT_EQ(Modes(extreme.coefficientAt(1)), kGraphOnly);
    // The expected modes are taken from a separately built time coefficient passed through
    // SetCoefficientDisplayModes, not written out, so the check stays right if the modes of that
    // graph change.
    const KvCoefficientPtr time(new MinMaxSuperCoefficient(1, 3, false, L"TbMinMultiRun"));
    SetCoefficientDisplayModes(time, kLoadDistance, 3);
    EXPECT_EQ(Modes(extreme.coefficientAt(2)), Modes(time));

    LockTheTest();
    // The factories run in the loop below, after the lock. A tool built before LockTheTest would
    // have chosen its modes while edits were still allowed.
    const std::pair<const char*, std::function<std::unique_ptr<VisualTool>()>> locked[] = {
        {"slope", [p] { return std::make_unique<SlopeVisualTool>(p, p, false, 2, L"SlopeFitAlgorithm"); }},
        {"average", [p] { return std::make_unique<AverageVisualTool>(p, p, false, 2, L"TbMinMaxAvg"); }},
        {"envelope", [p] { return std::make_unique<EnvelopeVisualTool>(p, p, false, 2, L"TbEnvelope"); }},
    };
    for (const auto& [name, make] : locked) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Modes(make()->coefficientAt(0)), kGraphOnly);
    }
}

// ---- slope tool

TEST_F(MeasuringToolTest, ASlopeToolTakesTheGraphsSlopeKindAndAddsItsCoefficient) {
    // Each pair is a graph kind and the input axis the slope coefficient must take from it: a tool
    // built on kind 3 has axis 28, for example, and one on kind 6 has axis 36.
    const std::pair<std::int32_t, std::int32_t> kinds[] = {{2, 24}, {3, 28}, {1, 29}, {0, 30}, {6, 36}};
    for (const auto& [graphKind, slopeKind] : kinds) {
        SCOPED_TRACE(graphKind);
        const SlopeVisualTool tool({}, {}, true, graphKind, L"SlopeFitAlgorithm");
        ASSERT_EQ(tool.coefficientCount(), 1);
        EXPECT_EQ(tool.coefficientAt(0)->getInputAxisType(), slopeKind);
        EXPECT_EQ(tool.coefficientAt(0)->getScope(1)->field().toWideString(), L"6") << "the test's last step";
        // With true as the third constructor argument the new coefficient is also the last result
        // of the data step. The pointers are compared, so it must be the same object and not a
        // copy.
        EXPECT_EQ(m_dataStep->results.back().get(), tool.coefficientAt(0).get());
    }
    const SlopeVisualTool tangent({}, {}, false, 2, L"SlopeTangentAlgorithm");
    // A tangent is placed at one spot, so its first move doesn't set both range ends, in line with
    // the single range marker it showed in the table above.
    EXPECT_FALSE(tangent.placesBothRangeEndsOnFirstMove());
    EXPECT_EQ(tangent.getTitleText(), PhraseTextOf(L"CoefSlopeVisualToolFullName")) << "the common title";
    SlopeVisualTool empty({}, {}, false, 2, L"SlopeTangentAlgorithm");
    // Without a coefficient there is no algorithm left to ask, so the tool falls back to the
    // general slope answers: two markers instead of the tangent's one, and the common name instead
    // of the tangent's. The title becomes empty, not an error.
    empty.clearCoefficients();
    EXPECT_EQ(empty.rangeMarkerCount(), 2);
    EXPECT_TRUE(empty.placesBothRangeEndsOnFirstMove());
    EXPECT_EQ(empty.shortName(), PhraseTextOf(L"CoefSlopeVisualToolFullName"));
    EXPECT_EQ(empty.getTitleText(), L"");
    EXPECT_FALSE(empty.hasScopeStartIndex());
}

// Three things must hold together for the change: the fit algorithm, a tool still being placed,
// and a drag phase of 1. Each row after the first alters one of them and must leave the algorithm
// alone and post nothing.
TEST_F(MeasuringToolTest, AFitPlacedWithOneClickBecomesTheAutomaticSearch) {
    struct Case {
        const char* name;
        const wchar_t* algorithm;
        std::int32_t editState;
        std::int32_t dragPhase;
        const wchar_t* after;
        std::size_t messages;
    };
    const Case cases[] = {
        {"click", L"SlopeFitAlgorithm", GraphAnnotation::kEditPlacing, 1, L"SlopeAutoAlgorithm", 1},
        {"drag", L"SlopeFitAlgorithm", GraphAnnotation::kEditPlacing, 2, L"SlopeFitAlgorithm", 0},
        {"moved end", L"SlopeFitAlgorithm", GraphAnnotation::kEditEnd, 1, L"SlopeFitAlgorithm", 0},
        {"two points", L"SlopeTwoPointAlgorithm", GraphAnnotation::kEditPlacing, 1, L"SlopeTwoPointAlgorithm", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The poster gathers messages over the whole test, so it is emptied for each row to let
        // the count start from zero.
        m_poster.m_messages.clear();
        SlopeVisualTool tool(m_onDistance, m_onDistance, false, kLoadDistance, c.algorithm);
        tool.m_editState = c.editState;
        // Click and drag are told apart by this global, not by the phase passed to
        // positionsChanged, which is 3 in every row.
        AnnotationDragPhase = c.dragPhase;
        tool.positionsChanged(kLoadDistance, 3, m_mapping);
        EXPECT_EQ(tool.coefficientAt(0)->getCurrentAlgorithmId(), c.after);
        EXPECT_EQ(m_poster.m_messages.size(), c.messages);
        if (c.messages == 1) {
            EXPECT_EQ(postedIds().front(), L"RegenerateCoefDefinitionFields");
            EXPECT_EQ(m_poster.m_messages.front().code, 300);
        }
    }
}

TEST_F(MeasuringToolTest, OnlyAFittedSlopeGivesItsSpan) {
    // The algorithm name is matched with its case: the all-lowercase spelling of the fit gives no
    // span.
    const std::pair<const wchar_t*, bool> cases[] = {{L"SlopeFitAlgorithm", true},
                                                     {L"SlopeAutoAlgorithm", true},
                                                     {L"SlopeTangentAlgorithm", false},
                                                     {L"SlopeTwoPointAlgorithm", false},
                                                     {L"slopefitalgorithm", false}};
    for (const auto& [algorithm, spans] : cases) {
        SCOPED_TRACE(Narrow(algorithm));
        SlopeVisualTool tool({}, {}, false, kLoadDistance, L"SlopeFitAlgorithm");
        // The tool is built as a fit each time and renamed afterwards, so the answer must follow
        // the coefficient's present algorithm and not the one given to the constructor.
        tool.setAlgorithmName(algorithm);
        // Fractional indexes show the rounding: both ends are cut down to whole samples, 10.7 to
        // 10 and 40.2 to 40, so the end isn't rounded up.
        tool.coefficientAt(0)->setResultIndexes(10.7, 40.2);
        // Starting values that no real span would give. When getResultSpan returns false all three
        // must still be -1, which shows that the outputs are written only on success.
        std::int32_t code = -1;
        double start = -1.0;
        double end = -1.0;
        EXPECT_EQ(tool.getResultSpan(code, start, end), spans);
        EXPECT_EQ(code, spans ? 3 : -1);
        EXPECT_EQ(start, spans ? 10.0 : -1.0);
        EXPECT_EQ(end, spans ? 40.0 : -1.0);
    }
    SlopeVisualTool empty({}, {}, false, kLoadDistance, L"SlopeFitAlgorithm");
    // A tool without coefficients has no result to take indexes from and must answer false.
    empty.clearCoefficients();
    std::int32_t code = 0;
    double start = 0.0;
    double end = 0.0;
    EXPECT_FALSE(empty.getResultSpan(code, start, end));
}

TEST_F(MeasuringToolTest, TheSlopeModeHidesTheSlopeLineButNotTheTwoPointLine) {
    struct Case {
        const wchar_t* algorithm;
        const wchar_t* modeSlope;
        std::size_t lines;
    };
    // The fourth display mode is what differs between the rows. With No the fit and the tangent
    // lose their line, but the two-point algorithm draws its line with either setting, because
    // there the line is not an extra on top of the result.
    const Case cases[] = {
        {L"SlopeFitAlgorithm", L"Yes", 1},
        {L"SlopeFitAlgorithm", L"No", 0},
        {L"SlopeTangentAlgorithm", L"No", 0},
        {L"SlopeTwoPointAlgorithm", L"No", 1},
        {L"SlopeTwoPointAlgorithm", L"Yes", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Narrow(c.algorithm) << " " << Narrow(c.modeSlope));
        SlopeVisualTool tool(m_onDistance, m_onDistance, false, kLoadDistance, c.algorithm);
        const KvCoefficientPtr coefficient = tool.coefficientAt(0);
        // A value and a result position are given by hand, so the tool has something to draw
        // without any calculation. That way a count of zero comes from the mode and not from a
        // missing result.
        coefficient->setValueText(L"2");
        coefficient->setResultPosition({10.0, 20.0, 0.0});
        coefficient->setDisplayModes(L"Yes", L"Yes", L"Yes", c.modeSlope);
        EXPECT_EQ(Count(drawn(tool, 0), "line", 3.0), c.lines);
    }
}

TEST_F(MeasuringToolTest, TheSlopeToolCoefficientOffersTheRatesOfTheTestsGeometry) {
    struct Case {
        const char* name;
        bool geometry;
        bool shape;
        std::vector<std::wstring> axes;
    };
    // The first row turns the shape on without the geometry and still expects only the three plain
    // rates, so the shape counts only on top of the geometry. With both on, one more axis is added
    // at the end. The order matters too, since whole vectors are compared.
    const Case cases[] = {
        {"none", false, true, {L"LperDInputAxis", L"LperTInputAxis", L"DperTInputAxis"}},
        {"sample only", true, false, {L"SperSInputAxis", L"StressperTInputAxis", L"StrainperTInputAxis"}},
        {"full shape",
         true,
         true,
         {L"SperSInputAxis", L"StressperTInputAxis", L"StrainperTInputAxis", L"LperEInputAxis"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_shapeQueries.m_geometry = c.geometry;
        m_shapeQueries.m_shape = c.shape;
        // The coefficient is built after the flags are set, and the names are read from it at
        // once.
        EXPECT_EQ(SlopeVisualToolCoefficients().inputAxisNames(), c.axes);
    }
    SlopeVisualToolCoefficients coefficient;
    EXPECT_EQ(coefficient.getCurrentAlgorithmId(), L"SlopeFitAlgorithm");
    EXPECT_EQ(coefficient.algorithmNames(), (std::vector<std::wstring>{L"SlopeFitAlgorithm", L"SlopeAutoAlgorithm",
                                                                       L"SlopeTangentAlgorithm",
                                                                       L"SlopeTwoPointAlgorithm"}));
    EXPECT_FALSE(coefficient.hasLegLengthSection());
    EXPECT_FALSE(coefficient.isLoadResult());
    // The leg length belongs to the tangent alone: the section is absent with the starting fit and
    // appears on the same object as soon as the algorithm changes.
    coefficient.setAlgorithmName(L"SlopeTangentAlgorithm");
    EXPECT_TRUE(coefficient.hasLegLengthSection());
}

// ---- point tool

TEST_F(MeasuringToolTest, APointToolReportsTheQuantitiesOfTheTestsGeometryAndMassChannel) {
    // The two vectors run in parallel, one entry for each coefficient in the tool's order: result
    // type and input axis. In the stress and strain row, for instance, the fourth coefficient has
    // result type 1 and reads axis 1.
    struct Case {
        const char* name;
        bool geometry;
        bool mass;
        std::int32_t graphKind;
        std::vector<std::int32_t> resultTypes;
        std::vector<std::int32_t> inputAxes;
    };
    // The mass row has to stay last. enableMassChannel is not undone between rows, so a row after
    // it would also run with the channel on.
    const Case cases[] = {
        {"load and distance", false, false, kLoadDistance, {1, 2, 3}, {1, 1, 1}},
        {"stress and strain", true, false, 3, {4, 5, 3, 1, 2}, {4, 4, 4, 1, 2}},
        {"mass over time", true, true, kMassTime, {4, 5, 3, 35}, {35, 35, 35, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_shapeQueries.m_geometry = c.geometry;
        if (c.mass)
            enableMassChannel();
        const PointVisualTool tool({}, false, c.graphKind, L"LimitAlgorithm");
        // An assertion and not an expectation, because the loop below indexes the expected vectors
        // by the tool's own count and would run past their ends if there were more coefficients.
        ASSERT_EQ(tool.coefficientCount(), static_cast<std::int32_t>(c.resultTypes.size()));
        for (std::int32_t i = 0; i < tool.coefficientCount(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(ResultType(tool.coefficientAt(i)), c.resultTypes[static_cast<std::size_t>(i)]);
            EXPECT_EQ(tool.coefficientAt(i)->getInputAxisType(), c.inputAxes[static_cast<std::size_t>(i)]);
            EXPECT_EQ(tool.coefficientAt(i)->scopeCount(), 1);
        }
        // A default position was passed in, yet the tool's own point is anchored by x.
        EXPECT_EQ(tool.m_pointPosition.anchor, GraphAnnotation::kAnchorByX);
    }
}

TEST_F(MeasuringToolTest, AnOffsetYieldIsDraggedByItsPointAndTheOthersByTheirStart) {
    // Algorithm, point markers, range markers. The two counts always add up to one, so a point
    // tool has a single handle, and the algorithm decides which kind it is.
    const std::tuple<const wchar_t*, std::int32_t, std::int32_t> cases[] = {
        {L"OffsetYieldAlgorithm", 1, 0}, {L"LimitAlgorithm", 0, 1}, {L"SlopeIntersection", 0, 1}};
    for (const auto& [algorithm, points, ranges] : cases) {
        SCOPED_TRACE(Narrow(algorithm));
        const PointVisualTool tool({}, false, kLoadDistance, algorithm);
        EXPECT_EQ(tool.pointMarkerCount(), points);
        EXPECT_EQ(tool.rangeMarkerCount(), ranges);
    }
    PointVisualTool offset({}, false, kLoadDistance, L"OffsetYieldAlgorithm");
    // For an offset yield the start index depends on a computed value: false until the coefficient
    // has one, true right after its value text is set.
    EXPECT_FALSE(offset.hasScopeStartIndex()) << "no value yet";
    offset.coefficientAt(0)->setValueText(L"3");
    EXPECT_TRUE(offset.hasScopeStartIndex());
    offset.setPercentOffsetYield(0.2);
    // The tool shows its offset, not the coefficient's result: the value text was set to 3 above,
    // but what is read back is 0.2 in display format 14 with a percent sign.
    EXPECT_EQ(offset.getValueText(), ZendalDisplayFormatManager::instance().formatByKind(0.2, 14) + L"%");
    EXPECT_EQ(offset.getPositionChannelName(), PhraseTextOf(L"OffsetField"));
    // Without a coefficient the tool no longer counts as an offset yield, so its handle turns from
    // a point marker into a range marker and it has a start index again. The title is then empty,
    // but asking for the value text throws, so callers must check for a coefficient first.
    offset.clearCoefficients();
    EXPECT_EQ(offset.pointMarkerCount(), 0);
    EXPECT_EQ(offset.rangeMarkerCount(), 1);
    EXPECT_TRUE(offset.hasScopeStartIndex());
    EXPECT_EQ(offset.getTitleText(), L"");
    EXPECT_THROW(offset.getValueText(), BaseException);
}

TEST_F(MeasuringToolTest, DraggingTheOffsetYieldPointSetsTheOffsetOnEveryCoefficient) {
    // With geometry on, the tool has five coefficients, so the loop below can show that the offset
    // reaches more than the first one.
    m_shapeQueries.m_geometry = true;
    PointVisualTool tool(m_onDistance, false, kLoadDistance, L"OffsetYieldAlgorithm");
    ASSERT_EQ(tool.coefficientCount(), 5);
    // A known offset to start from. The rows that must not move anything are recognised by still
    // finding 7.0 on each coefficient.
    tool.setPercentOffsetYield(7.0);
    tool.m_pointPosition.x = 12.0;
    const KvRunPtr run = CurrentTestSelectedRun();
    // Worked out before any move, from the first coefficient and the selected run, for the point
    // at x = 12. The other coefficients must receive this same number, not one calculated for each
    // of them.
    const double expected = tool.coefficientAt(0)->offsetPercentForPoint(run->runId(), run->samples(), {12.0, 0.0});

    struct Case {
        const char* name;
        std::int32_t editState;
        std::int32_t phase;
        bool moves;
    };
    // The row that moves the point must come last: it replaces the 7.0 for good, and the two rows
    // before it expect to find it. The first has the right marker but phase 3, the second the
    // right phase but another marker, so both conditions are needed.
    const Case cases[] = {
        {"release", GraphAnnotation::kEditPoint, 3, false},
        {"start marker moved", GraphAnnotation::kEditStart, 2, false},
        {"point moved", GraphAnnotation::kEditPoint, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.m_lines.clear();
        m_poster.m_messages.clear();
        tool.m_editState = c.editState;
        tool.positionsChanged(kLoadDistance, c.phase, m_mapping);
        for (std::int32_t i = 0; i < tool.coefficientCount(); ++i)
            EXPECT_EQ(tool.coefficientAt(i)->getPercentOffsetYield(), c.moves ? expected : 7.0);
        // Other messages may be posted during a move, so only the field update is counted. One
        // move posts it once, although five coefficients change.
        const std::vector<std::wstring> updates = [&] {
            std::vector<std::wstring> ids = postedIds();
            std::erase_if(ids, [](const std::wstring& id) { return id != L"UpdateVisibleFields"; });
            return ids;
        }();
        EXPECT_EQ(updates.size(), c.moves ? 1u : 0u);
        // The log line carries the offset with up to 12 significant digits and ends in a line
        // break. Comparing the whole list also catches a line written twice.
        const std::vector<std::wstring> logged =
            c.moves ? std::vector<std::wstring>{L"newOffsetValuePercent: " + FormatWideText(L"%.12g", expected) + L"\n"}
                    : std::vector<std::wstring>{};
        std::vector<std::wstring> lines = m_log.m_lines;
        std::erase_if(lines, [](const std::wstring& line) { return !line.starts_with(L"newOffsetValuePercent"); });
        EXPECT_EQ(lines, logged);
    }
    // The tool is still in the state of the last row, point marker and phase 2, which did move the
    // offset. The only difference is that no run is selected, so there are no samples to work the
    // offset out from and nothing is logged.
    gKvTestPtr->runs().front()->setSelected(0);
    m_log.m_lines.clear();
    tool.positionsChanged(kLoadDistance, 2, m_mapping);
    EXPECT_TRUE(std::none_of(m_log.m_lines.begin(), m_log.m_lines.end(),
                             [](const std::wstring& line) { return line.starts_with(L"newOffsetValuePercent"); }))
        << "no selected run";
}

TEST_F(MeasuringToolTest, AnEnvelopePointCollectsItsSegmentInPass200AndDrawsTheBandByItsLimits) {
    // Builds an envelope point at a given x and sets its value and limit results by hand, in place
    // of a calculation. The cast is to a reference, so it throws if the coefficient is of another
    // type. The limits are 1 for above and 0 for below.
    const auto envelopeAt = [&](double x, std::int32_t above, std::int32_t below) {
        CurvePosition position = m_onDistance;
        position.x = x;
        auto tool = std::make_unique<PointVisualTool>(position, false, kLoadDistance, L"EnvelopeAlgorithm");
        auto& point = dynamic_cast<PointSuperCoefficient&>(*tool->coefficientAt(0));
        point.setValueText(L"5");
        point.setLimitResults(above, below);
        return tool;
    };
    const auto first = envelopeAt(4.0, 1, 0);
    const auto second = envelopeAt(12.0, 1, 0);
    // Pass 200 has to run for both tools before pass 0 of either: it only gathers one segment for
    // each point into the shared list, from which the band is drawn later. The second tool is
    // drawn just for its segment, so its calls are dropped.
    const Calls collecting = drawn(*first, 200);
    drawn(*second, 200);
    EXPECT_EQ(ToleranceSegments().size(), 2u);
    EXPECT_EQ(Count(collecting, "fillRound"), 0u) << "no result box in pass 200";
    // One tool's pass 0 draws both boundary lines. They are told apart by colour: greenish for the
    // limit result of 1, reddish for the 0, both half transparent.
    const Calls band = drawn(*first, 0);
    ASSERT_EQ(Count(band, "line", 1.0), 2u);
    // Picks the n-th line recorded with number 1, in drawing order. The assertion above guarantees
    // two of them, so 0 and 1 are valid.
    const auto line = [&](std::size_t n) {
        std::vector<RecordingDeviceContext::Call> lines;
        std::copy_if(band.begin(), band.end(), std::back_inserter(lines),
                     [](const auto& call) { return call.op == "line" && call.number == 1.0; });
        return lines[n];
    };
    EXPECT_TRUE(Is(line(0).colour, 128, 255, 128, 128)) << "stayed below the upper boundary";
    EXPECT_TRUE(Is(line(1).colour, 255, 128, 128, 128)) << "went below the lower boundary";
}

TEST_F(MeasuringToolTest, AWrappedPointToolCoefficientTakesANewAlgorithmOnceAndSaysSoOnce) {
    // A coefficient built on its own already has its scope and starting algorithm, and building it
    // must post nothing: a message here would reach the views before anything had changed.
    PointVisualToolCoefficients fresh;
    EXPECT_EQ(fresh.scopeCount(), 1);
    EXPECT_EQ(fresh.getScope(0)->key().text(), L"BeginAtFixedOfs");
    EXPECT_EQ(fresh.getCurrentAlgorithmId(), L"LimitAlgorithm");
    EXPECT_TRUE(m_poster.m_messages.empty());

    PointVisualToolCoefficients wrapped;
    const KvCoefficientPtr first(new PointSuperCoefficient(1, 1, L"LimitAlgorithm"));
    const KvCoefficientPtr second(new PointSuperCoefficient(1, 2, L"LimitAlgorithm"));
    // From here on, setting the algorithm on the wrapper passes it to both coefficients.
    wrapped.addToolCoefficient(first);
    wrapped.addToolCoefficient(second);
    wrapped.setAlgorithmName(L"OffsetYieldAlgorithm");
    EXPECT_EQ(first->getCurrentAlgorithmId(), L"OffsetYieldAlgorithm");
    EXPECT_EQ(second->getCurrentAlgorithmId(), L"OffsetYieldAlgorithm");
    // Two wrapped coefficients change, but there is one message, so it is sent by the wrapper and
    // not by each coefficient.
    EXPECT_EQ(postedIds(), std::vector<std::wstring>{L"UpdateWhateverCoefficientDefinition"});
    // Setting the algorithm it already has is a no-op: the count stays at the one message from
    // before.
    wrapped.setAlgorithmName(L"OffsetYieldAlgorithm");
    EXPECT_EQ(m_poster.m_messages.size(), 1u) << "nothing changed";

    // Which parts of the definition each algorithm needs. A line intersection asks for two slopes
    // and a slope intersection for one. An offset yield takes an offset and an input axis in place
    // of a scope, and the limit alone has an index constraint.
    struct Sections {
        const wchar_t* algorithm;
        bool inputAxis, indexConstraint, slopeId, slopeId2, scope, offset;
    };
    const Sections cases[] = {
        {L"OffsetYieldAlgorithm", true, false, true, false, false, true},
        {L"LimitAlgorithm", false, true, false, false, true, false},
        {L"SlopeIntersection", false, false, true, false, true, false},
        {L"LineIntersection", false, false, true, true, true, false},
        {L"EnvelopeAlgorithm", false, false, false, false, true, false},
    };
    for (const Sections& c : cases) {
        SCOPED_TRACE(Narrow(c.algorithm));
        PointVisualToolCoefficients coefficient;
        coefficient.setAlgorithmName(c.algorithm);
        EXPECT_EQ(coefficient.hasInputAxisChoice(), c.inputAxis);
        EXPECT_EQ(coefficient.hasIndexConstraintSection(), c.indexConstraint);
        EXPECT_EQ(coefficient.hasSlopeIdSection(), c.slopeId);
        EXPECT_EQ(coefficient.hasSlopeId2Section(), c.slopeId2);
        EXPECT_EQ(coefficient.hasScopeSection(), c.scope);
        EXPECT_EQ(coefficient.hasOffsetYieldSection(), c.offset);
        EXPECT_FALSE(coefficient.hasSensitivitySection());
    }
}

// ---- difference, average, extreme and envelope tools

TEST_F(MeasuringToolTest, DifferenceDotsTakeTheCompressionSignsOfTheirGraph) {
    // Both query objects are turned to compression, the base fixture's and this fixture's own, so
    // that whichever one is asked gives the same direction.
    m_queries.m_direction = -1;
    m_shapeQueries.m_direction = -1;
    struct Case {
        const char* name;
        std::int32_t graphKind;
        double xSign;
    };
    // In compression load and distance change sign, but time doesn't. Hence x is negated on the
    // distance graph only, while y, the load, is negated on both.
    const Case cases[] = {{"load and distance", kLoadDistance, -1.0}, {"load and time", kLoadTime, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeltaVisualTool tool(m_onDistance, m_onDistance, false, c.graphKind, L"TbDelta");
        ASSERT_EQ(tool.coefficientCount(), 3);
        EXPECT_EQ(ResultType(tool.coefficientAt(0)), 1);
        EXPECT_EQ(ResultType(tool.coefficientAt(2)), 3);
        EXPECT_EQ(tool.coefficientAt(0)->getInputAxisType(), 1);
        const KvCoefficientPtr first = tool.coefficientAt(0);
        // Two fixed-offset scopes on the distance axis, at 4 and 12, give the difference its two
        // ends. The value text of 8 only marks the coefficient as having a result.
        first->addFixedOffsetScopes(kDistanceKind, 2);
        first->getScope(0)->fromOffset()->fromWideString(L"4");
        first->getScope(1)->fromOffset()->fromWideString(L"12");
        first->setValueText(L"8");
        const KvRunPtr run = CurrentTestSelectedRun();
        const RunShapeParameters shape = CollectRunShapeParameters(run->runId(), run.get());
        // The expected ends are found straight from the run, without the tool. They carry the
        // run's own signs, so the compression signs are applied by hand in the comparisons below.
        VisualTool::WorldPoint located[2];
        for (const std::int32_t scope : {0, 1}) {
            double index = 0.0;
            double third = 0.0;
            ASSERT_TRUE(RunCoefficientPoint(run->samples(), *first, scope, c.graphKind, index, located[scope].x,
                                            located[scope].y, third, shape));
        }
        // If both ends had the same load, swapping them or drawing one twice would go unnoticed.
        ASSERT_NE(located[0].y, located[1].y);

        // The points compared below are filled in by this drawing, so it has to come first.
        const Calls calls = drawn(tool, 0, c.graphKind);
        constexpr double kNear = 1e-4; // the scope found between samples
        EXPECT_NEAR(tool.m_valuePoint.x, c.xSign * located[0].x, kNear);
        EXPECT_NEAR(tool.m_valuePoint.y, -located[0].y, kNear);
        EXPECT_NEAR(tool.m_endValuePoint.x, c.xSign * located[1].x, kNear);
        EXPECT_NEAR(tool.m_endValuePoint.y, -located[1].y, kNear);
        // The result stands halfway between the two dots, with the sign of the load turned: ends
        // at 10 and 30 would put it at -20.
        EXPECT_NEAR(tool.m_drawnResultPoint.y, -(located[0].y + located[1].y) / 2.0, kNear);
        ASSERT_EQ(Count(calls, "fillCircle", 2.0), 2u);
        // The dots are drawn before anything else, the first end's first, so the front call can be
        // checked against the screen place of m_valuePoint.
        EXPECT_EQ(calls.front().op, "fillCircle");
        EXPECT_EQ(calls.front().first, m_mapping.planarPointToScreen(tool.m_valuePoint.x, tool.m_valuePoint.y));
        EXPECT_TRUE(Is(calls.front().colour, 0, 255, 0, 0));
        EXPECT_EQ(Count(calls, "line", 3.0), 1u);
        EXPECT_EQ(Count(drawn(tool, 10, c.graphKind), "fillCircle", 2.0), 0u) << "dots in pass 0 only";
    }
}

TEST_F(MeasuringToolTest, TheMultiRunDifferenceDrawsOnlyItsLine) {
    DeltaMultiRunTool tool(m_onDistance, m_onDistance, false, kLoadDistance);
    const KvCoefficientPtr first = tool.coefficientAt(0);
    first->setValueText(L"3");
    const Calls calls = drawn(tool, 0);
    // No number is given, so circles of any size count: the single-run tool's dots must be gone
    // altogether.
    EXPECT_EQ(Count(calls, "fillCircle"), 0u);
    ASSERT_EQ(Count(calls, "line"), 1u);
    // The assertion above has already found exactly one line, so the search can't come back empty
    // and the result can be dereferenced.
    const auto line = std::find_if(calls.begin(), calls.end(), [](const auto& call) { return call.op == "line"; });
    EXPECT_TRUE(Is(line->colour, 192, 192, 255, 0));
    EXPECT_EQ(line->number, 3.0);
    // Selection keeps the line's number at 3 and only deepens its colour, from a pale to a full
    // blue.
    tool.setSelected(true);
    for (const RecordingDeviceContext::Call& call : drawn(tool, 0)) {
        if (call.op == "line" && call.number == 3.0) {
            EXPECT_TRUE(Is(call.colour, 0, 0, 255, 0));
        }
    }
}

TEST_F(MeasuringToolTest, TheAverageAndEnvelopeTakeTheirAxesAndGiveTheirSpans) {
    const CurvePosition p;
    const AverageVisualTool plain(p, p, false, kLoadDistance, L"TbMinMaxAvg");
    EXPECT_EQ(plain.coefficientAt(0)->getInputAxisType(), 1);
    EXPECT_EQ(ResultType(plain.coefficientAt(0)), 1);
    const EnvelopeVisualTool envelope(p, p, false, kLoadDistance, L"TbEnvelope");
    EXPECT_EQ(envelope.coefficientAt(0)->getInputAxisType(), 1);
    EXPECT_EQ(ResultType(envelope.coefficientAt(0)), 14);
    // Switched on only now, because the plain tools above must be built without it. From here on
    // the average on the mass graph reads axis 3 with result type 35, while the envelope reads
    // axis 35 directly.
    enableMassChannel();
    const AverageVisualTool mass(p, p, false, kMassTime, L"TbMinMaxAvg");
    EXPECT_EQ(mass.coefficientAt(0)->getInputAxisType(), 3);
    EXPECT_EQ(ResultType(mass.coefficientAt(0)), 35);
    const EnvelopeVisualTool massEnvelope(p, p, false, kMassTime, L"TbEnvelope");
    EXPECT_EQ(massEnvelope.coefficientAt(0)->getInputAxisType(), 35) << "no mass-channel variant";

    struct Case {
        const char* name;
        std::function<std::unique_ptr<VisualTool>()> make;
        const wchar_t* algorithm;
        bool spans;
    };
    // A null algorithm leaves the one set by the constructor. The last row builds the same
    // envelope tool as the one before and only renames its algorithm, which shows that the name
    // decides whether there is a span. Multi-run results have none.
    const Case cases[] = {
        {"average", [p] { return std::make_unique<AverageVisualTool>(p, p, false, 2, L"TbMinMaxAvg"); }, nullptr, true},
        {"multi-run average", [p] { return std::make_unique<AverageMultiRunTool>(p, p, false, 2); }, nullptr, false},
        {"envelope", [p] { return std::make_unique<EnvelopeVisualTool>(p, p, false, 2, L"TbEnvelope"); }, nullptr,
         true},
        {"multi-run envelope",
         [p] { return std::make_unique<EnvelopeVisualTool>(p, p, false, 2, L"TbEnvelope"); },
         L"EnvelopeMultiRunAlgorithm", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<VisualTool> tool = c.make();
        if (c.algorithm)
            tool->setAlgorithmName(c.algorithm);
        // As with the slope, both ends are cut down to whole samples: 12.7 gives 12 and 250.2
        // gives 250.
        tool->coefficientAt(0)->setResultIndexes(12.7, 250.2);
        std::int32_t code = 0;
        double start = 0.0;
        double end = 0.0;
        EXPECT_EQ(tool->getResultSpan(code, start, end), c.spans);
        if (c.spans) {
            EXPECT_EQ(code, 3);
            EXPECT_EQ(start, 12.0);
            EXPECT_EQ(end, 250.0);
        }
        tool->clearCoefficients();
        EXPECT_FALSE(tool->getResultSpan(code, start, end));
    }
}

TEST_F(MeasuringToolTest, TheAveragesLevelLineShowsOnlyOnTheGraphOfItsAxis) {
    // The second entry only selects the coefficient's input axis: kLoadDistance gives axis 1 and
    // anything else axis 2. The tool and the graph drawn are the same in both rows, so the line
    // goes missing purely because the axes differ.
    const std::tuple<const char*, std::int32_t, std::size_t> cases[] = {
        {"its axis", kLoadDistance, 1}, {"another vertical axis", 0, 0}};
    for (const auto& [name, inputAxis, lines] : cases) {
        SCOPED_TRACE(name);
        AverageVisualTool tool(m_onDistance, m_onDistance, false, kLoadDistance, L"TbMinMaxAvg");
        const KvCoefficientPtr coefficient = tool.coefficientAt(0);
        coefficient->setInputAxisType(inputAxis == kLoadDistance ? 1 : 2);
        coefficient->setValueText(L"6");
        coefficient->setResultIndexes(4.0, 12.0);
        EXPECT_EQ(Count(drawn(tool, 0), "line", 3.0), lines);
    }
    // The same value and indexes as the average above, so the missing line is a property of the
    // envelope and not of its data.
    EnvelopeVisualTool envelope(m_onDistance, m_onDistance, false, kLoadDistance, L"TbEnvelope");
    envelope.coefficientAt(0)->setValueText(L"6");
    envelope.coefficientAt(0)->setResultIndexes(4.0, 12.0);
    EXPECT_EQ(Count(drawn(envelope, 0), "line", 3.0), 0u) << "no level line";
}

TEST_F(MeasuringToolTest, TheMultiRunExtremeIsMarkedOnTheRunThatHoldsIt) {
    // A second run of 21 samples with values unlike a rising curve: the load falls as 50 - i while
    // the distance grows as 2 * i. Sample 5 is thus at distance 10 and load 45, the point expected
    // below.
    std::vector<SampleValues> samples;
    for (int i = 0; i <= 20; ++i)
        samples.push_back({1, 100 * i, static_cast<float>(50 - i), static_cast<float>(2 * i), 0.0f, 0.0f});
    auto holder = MakeCounted<KvRun>();
    holder->samples() = MakeSamples(samples);
    holder->setRunId(ZendalDataGuid(L"holder"));
    gKvTestPtr->runs().push_back(holder);
    // The run must be among the shown runs before the tool is drawn, and adding it to the list of
    // runs alone doesn't rebuild them.
    gKvTestPtr->rebuildShownRuns();

    MinMaxMultiRunTool tool(m_onDistance, m_onDistance, false, kLoadDistance, true);
    const KvCoefficientPtr first = tool.coefficientAt(0);
    // The coefficient names the run its extreme came from. The tool has to look up index 5 in that
    // run and not in the selected one, where the same index is another point.
    first->setRunId(holder->runId());
    first->setResultIndex(5.0);
    first->setValueText(L"45");
    // Drawn only for the points it leaves in the tool; the calls themselves are of no interest.
    drawn(tool, 10);
    EXPECT_EQ(tool.m_resultPoint.x, 10.0);
    EXPECT_EQ(tool.m_resultPoint.y, 45.0);
    EXPECT_EQ(tool.m_drawnResultPoint.y, 45.0);
}

// ---- tool coefficients

TEST_F(MeasuringToolTest, EachToolCoefficientStartsWithItsKeyScopesAndAlgorithm) {
    // The factory returns a bare new object, and the KvCoefficientPtr in the loop takes it over at
    // once, so each row has its own coefficient.
    struct Case {
        std::function<KvCoefficient*()> make;
        const wchar_t* className;
        const wchar_t* key;
        std::int32_t scopes;
        const wchar_t* algorithm;
        bool multiRun;
    };
    const Case cases[] = {
        {[] { return new SlopeVisualToolCoefficients; }, L"SlopeVisualToolCoefficients", L"CoefSlopeVisualTool", 0,
         L"SlopeFitAlgorithm", false},
        {[] { return new PointVisualToolCoefficients; }, L"PointVisualToolCoefficients", L"CoefPointVisualTool", 1,
         L"LimitAlgorithm", false},
        {[] { return new DeltaVisualToolCoefficients(L"TbDelta", L"DeltaAlgorithm"); },
         L"DeltaVisualToolCoefficients", L"CoefDeltaVisualTool", 2, L"DeltaAlgorithm", false},
        {[] { return new DeltaVisualToolCoefficients(L"TbDeltaMultiRun", L"DeltaMultiRunAlgorithm"); },
         L"DeltaVisualToolCoefficients", L"CoefDeltaVisualTool", 2, L"DeltaMultiRunAlgorithm", true},
        {[] { return new MinMaxVisualToolCoefficients(L"TbMinMax", L"MaximumAlgorithm"); },
         L"MinMaxVisualToolCoefficients", L"CoefMinMaxVisualTool", 2, L"MaximumAlgorithm", false},
        {[] { return new MinMaxVisualToolCoefficients(L"TbMinMultiRun", L"MinimumMultiRunAlgorithm"); },
         L"MinMaxVisualToolCoefficients", L"CoefMinMaxVisualTool", 2, L"MinimumMultiRunAlgorithm", true},
        {[] { return new AverageVisualToolCoefficients(L"TbMinMaxAvg", L"AverageAlgorithm"); },
         L"AverageVisualToolCoefficients", L"CoefAverageVisualTool", 2, L"AverageAlgorithm", false},
        {[] { return new EnvelopeVisualToolCoefficients(L"TbEnvelope", L"EnvelopeAlgorithm"); },
         L"EnvelopeVisualToolCoefficients", L"CoefEnvelopeVisualTool", 2, L"EnvelopeAlgorithm", false},
        {[] { return new EnvelopeVisualToolCoefficients(L"TbEnvelopeMultiRun", L"EnvelopeMultiRunAlgorithm"); },
         L"EnvelopeVisualToolCoefficients", L"CoefEnvelopeVisualTool", 2, L"EnvelopeMultiRunAlgorithm", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.className) + " " + Narrow(c.algorithm));
        const KvCoefficientPtr coefficient(c.make());
        EXPECT_EQ(coefficient->className(), c.className);
        EXPECT_EQ(coefficient->getCoefficientId().text(), c.key);
        EXPECT_EQ(coefficient->fullNameKeyText(), std::wstring(c.key) + L"FullName");
        // The value before any calculation is this very large placeholder and not zero, which
        // could be mistaken for a result.
        EXPECT_EQ(coefficient->valueHolder()->toWideString(), L"1000000000000.0");
        EXPECT_EQ(coefficient->scopeCount(), c.scopes);
        if (c.scopes == 2) {
            EXPECT_EQ(coefficient->getScope(1)->key().text(), L"EndAtFixedOfs");
        }
        EXPECT_EQ(coefficient->toleranceCount(), 0);
        EXPECT_EQ(coefficient->getCurrentAlgorithmId(), c.algorithm);
        EXPECT_EQ(coefficient->isMultiRunTool(), c.multiRun);
        EXPECT_FALSE(coefficient->hasSensitivitySection());
        // Only the point coefficient starts with the limit algorithm, the one that has an index
        // constraint, so it is the only class expected to answer true.
        EXPECT_EQ(coefficient->hasIndexConstraintSection(), coefficient->className() == L"PointVisualToolCoefficients")
            << "the point number of the limit";
        // A clone doesn't keep the specific class: each of them comes back under the common class
        // name. Code that needs the specific class must not work on a clone.
        EXPECT_EQ(KvCoefficientPtr(coefficient->clone())->className(), L"VisualToolCoefficients");
    }
    // The list offered follows from the tool name in the first argument, here and for the extremes
    // below: a multi-run name brings only multi-run algorithms, a single-run name only single-run
    // ones.
    EXPECT_EQ(DeltaVisualToolCoefficients(L"TbDelta", L"").algorithmNames(),
              std::vector<std::wstring>{L"DeltaAlgorithm"});
    EXPECT_EQ(DeltaVisualToolCoefficients(L"TbDeltaMultiRun", L"").algorithmNames(),
              std::vector<std::wstring>{L"DeltaMultiRunAlgorithm"});
    EXPECT_EQ(MinMaxVisualToolCoefficients(L"TbMinMax", L"").algorithmNames(),
              (std::vector<std::wstring>{L"MinimumAlgorithm", L"MaximumAlgorithm"}));
    EXPECT_EQ(MinMaxVisualToolCoefficients(L"TbMaxMultiRun", L"").algorithmNames(),
              (std::vector<std::wstring>{L"MinimumMultiRunAlgorithm", L"MaximumMultiRunAlgorithm"}));
    EXPECT_EQ(MinMaxVisualToolCoefficients(L"TbMinMax", L"").inputAxisNames(),
              (std::vector<std::wstring>{L"LoadInputAxis", L"DistanceInputAxis"}))
        << "stress and strain only with the sample's shape";
}

TEST_F(MeasuringToolTest, TheAverageToolCoefficientIsMultiRunAndAggregateByItsOwnNames) {
    // The test is for one exact name: TbMinMaxAvg is single-run and any other group counts as
    // multi-run, even the same name in lowercase. The algorithm plays no part, being the
    // single-run average in each row.
    const std::pair<const wchar_t*, bool> groups[] = {
        {L"TbMinMaxAvg", false}, {L"TbAvgMultiRun", true}, {L"", true}, {L"tbminmaxavg", true}};
    for (const auto& [group, multiRun] : groups) {
        SCOPED_TRACE(Narrow(group));
        EXPECT_EQ(AverageVisualToolCoefficients(group, L"AverageAlgorithm").isMultiRunTool(), multiRun);
        EXPECT_EQ(AverageSuperCoefficient(1, 1, group).isMultiRunTool(), multiRun) << "the same rule";
    }
    // Here the algorithm name decides and the group is fixed. Both average algorithms give an
    // aggregate, another algorithm or another case doesn't.
    const std::pair<const wchar_t*, bool> algorithms[] = {{L"AverageAlgorithm", true},
                                                          {L"AverageMultiRunAlgorithm", true},
                                                          {L"MinimumAlgorithm", false},
                                                          {L"averagealgorithm", false}};
    for (const auto& [algorithm, aggregate] : algorithms) {
        SCOPED_TRACE(Narrow(algorithm));
        EXPECT_EQ(AverageVisualToolCoefficients(L"TbMinMaxAvg", algorithm).isAggregateResult(), aggregate);
        AverageSuperCoefficient average(1, 1, L"TbMinMaxAvg");
        // This class takes its algorithm through the setter, not the constructor, so the rule must
        // read the current name.
        average.setAlgorithmName(algorithm);
        EXPECT_EQ(average.isAggregateResult(), aggregate) << "the same rule";
    }
    EXPECT_TRUE(EnvelopeVisualToolCoefficients(L"TbEnvelope", L"EnvelopeAlgorithm").isAggregateResult());
    // The envelope has its own list of names: the average algorithm, an aggregate for the average
    // tool, isn't one here.
    EXPECT_FALSE(EnvelopeVisualToolCoefficients(L"TbEnvelope", L"AverageAlgorithm").isAggregateResult());
}

// ---- the makers

TEST_F(MeasuringToolTest, TheMakersBuildEachToolByClassNameWithItsKindAndFlag) {
    // Without this MakeVisualTool would have no maker to find under these names. The makers are
    // process-wide, so they are taken out again at the end.
    InstallVisualToolClassMakers();
    struct Case {
        const wchar_t* className;
        const wchar_t* toolId;
        // Only the extreme tools depend on it: 1 selects the minimum and 0 the maximum. Left
        // unset, the multi-run extreme becomes a minimum, so unset isn't the same as 0.
        std::optional<std::int32_t> flag;
        std::size_t positions;
        const wchar_t* toolName;
        const wchar_t* algorithm;
    };
    const Case cases[] = {
        {L"SlopeVisualTool", L"", {}, 2, L"TbSlope", L"SlopeFitAlgorithm"},
        {L"PointVisualTool", L"", {}, 1, L"TbPoint", L"LimitAlgorithm"},
        {L"DeltaVisualTool", L"TbDelta", {}, 1, L"TbDelta", L"DeltaAlgorithm"},
        {L"DeltaVisualTool", L"", {}, 1, L"TbDelta", L"DeltaAlgorithm"},
        {L"DeltaMultiRunTool", L"", {}, 1, L"TbDeltaMultiRun", L"DeltaMultiRunAlgorithm"},
        {L"AverageVisualTool", L"TbMinMaxAvg", {}, 2, L"TbMinMaxAvg", L"AverageAlgorithm"},
        {L"AverageMultiRunTool", L"", {}, 2, L"TbAvgMultiRun", L"AverageMultiRunAlgorithm"},
        {L"MinMaxVisualTool", L"TbMinMax", 1, 2, L"TbMinMax", L"MinimumAlgorithm"},
        {L"MinMaxVisualTool", L"TbMinMax", 0, 2, L"TbMinMax", L"MaximumAlgorithm"},
        {L"MinMaxMultiRunTool", L"", 0, 2, L"TbMinMultiRun", L"MaximumMultiRunAlgorithm"},
        {L"MinMaxMultiRunTool", L"", {}, 2, L"TbMinMultiRun", L"MinimumMultiRunAlgorithm"},
        {L"EnvelopeVisualTool", L"TbEnvelope", {}, 2, L"TbEnvelope", L"EnvelopeAlgorithm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.className) + " " + Narrow(c.algorithm));
        VisualToolSettings settings;
        // The delta rows give a single position and the range tools two copies of the same one, so
        // the end position checked below must come out on the distance axis either way.
        settings.positions.assign(c.positions, m_onDistance);
        settings.toolId = c.toolId;
        settings.optionFlag = c.flag;
        const VisualToolPtr made = MakeVisualTool(c.className, settings);
        ASSERT_TRUE(made);
        const auto& tool = dynamic_cast<const VisualTool&>(*made);
        EXPECT_EQ(tool.m_toolId, c.toolName);
        EXPECT_EQ(tool.coefficientAt(0)->getCurrentAlgorithmId(), c.algorithm);
        EXPECT_EQ(tool.m_endPosition.xKind, kDistanceKind) << "one position serves both ends";
    }
    // Clears each maker by name. Names that occur in several rows are simply cleared again.
    for (const Case& c : cases)
        InstallVisualToolMaker(c.className, nullptr);
}

TEST_F(MeasuringToolTest, AReadTestGetsItsToolsBackFromTheStoredCoefficients) {
    InstallVisualToolClassMakers();
    // Puts a coefficient into the data step as a test read from a file would have it, with its
    // group id set. The pointer taken over here is also returned, so that a caller can later check
    // for the very same object.
    const auto stored = [this](KvCoefficient* coefficient, const wchar_t* toolName) {
        const KvCoefficientPtr made(coefficient);
        made->setGroupId(toolName);
        m_dataStep->results.push_back(made);
        return made;
    };
    // Two coefficients share the group Delta1, so they must end up in one tool with two
    // coefficients and not in two tools.
    const KvCoefficientPtr load = stored(new DeltaSuperCoefficient(1, 1, L"TbDelta"), L"Delta1");
    stored(new DeltaSuperCoefficient(1, 2, L"TbDelta"), L"Delta1");
    stored(new SlopeSuperCoefficient(24, 24, L"SlopeTangentAlgorithm"), L"Slope1");
    stored(new MinMaxSuperCoefficient(1, 1, false, L"TbMinMax"), L"Max1");
    stored(new EnvelopeSuperCoefficient(1, 1, L"TbEnvelope"), L"Envelope1");
    gKvTestPtr->createVisualToolForToolId();

    // Tool name, key and coefficient count for each rebuilt tool. The order is that in which the
    // groups first occur in the results.
    std::vector<std::pair<std::wstring, std::int32_t>> rebuilt;
    for (const VisualToolPtr& entry : gKvTestPtr->graphAnnotations().tools()) {
        const auto& tool = dynamic_cast<const VisualTool&>(*entry);
        rebuilt.emplace_back(tool.m_toolId + L" " + tool.m_toolKey, tool.coefficientCount());
    }
    EXPECT_EQ(rebuilt, (std::vector<std::pair<std::wstring, std::int32_t>>{{L"TbDelta Delta1", 2},
                                                                            {L"TbSlope Slope1", 1},
                                                                            {L"TbMinMax Max1", 1},
                                                                            {L"TbEnvelope Envelope1", 1}}));
    const auto& delta = dynamic_cast<const VisualTool&>(*gKvTestPtr->graphAnnotations().tools().front());
    EXPECT_EQ(delta.coefficientAt(0).get(), load.get()) << "the stored coefficient, not a new one";
    const auto& slope = dynamic_cast<const VisualTool&>(*gKvTestPtr->graphAnnotations().tools()[1]);
    // A slope fit would show two markers. One marker means that the stored tangent algorithm was
    // kept and not replaced by the starting fit.
    EXPECT_EQ(slope.rangeMarkerCount(), 1) << "a tangent by its stored algorithm";
    for (const wchar_t* name : {L"SlopeVisualTool", L"PointVisualTool", L"DeltaVisualTool", L"DeltaMultiRunTool",
                                L"AverageVisualTool", L"AverageMultiRunTool", L"MinMaxVisualTool",
                                L"MinMaxMultiRunTool", L"EnvelopeVisualTool"})
        InstallVisualToolMaker(name, nullptr);
}

// ---- the values the views read

TEST_F(MeasuringToolTest, TheValuesAtAnIndexAreTheRunsOnEveryViewAndFollowTheLoadDirection) {
    const KvRunPtr run = CurrentTestSelectedRun();
    for (const std::int32_t direction : {1, -1}) {
        m_shapeQueries.m_direction = direction;
        // The second round asks the same questions again, so answers remembered from the first are
        // checked as well. Turning the direction afterwards must not bring back values from the
        // other direction.
        for (int round = 0; round < 2; ++round)
            for (const std::int32_t graphKind : {kLoadDistance, kLoadTime, 0}) {
                SCOPED_TRACE(testing::Message() << "direction " << direction << " graph " << graphKind);
                double x = 0.0;
                double y = 0.0;
                double expectedX = 0.0;
                double expectedY = 0.0;
                double third = 0.0;
                // Index 7.5 lies between two samples, so the value is interpolated. Both ways must
                // agree exactly, hence no tolerance in the comparison.
                ASSERT_TRUE(RunValuesAtIndex(run->runId(), run->samples(), graphKind, 7.5, expectedX, expectedY, third));
                ASSERT_TRUE(ToolValuesAtIndex(*run, graphKind, 7.5, x, y));
                EXPECT_EQ(x, expectedX);
                EXPECT_EQ(y, expectedY);
            }
    }
    double x = 0.0;
    double y = 0.0;
    // An index beyond the samples is refused; the value isn't extended from the last one.
    EXPECT_FALSE(ToolValuesAtIndex(*run, kLoadDistance, 25.0, x, y)) << "past the last sample";
}

} // namespace
