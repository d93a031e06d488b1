/*
 * Checks how moving a graph marker rewrites the scopes of a tool's coefficients, and how tools
 * cycle anchors, take their axis kinds, compute and set display modes. The scope tests share a
 * range tool whose one coefficient the test also holds, so an edit made through the tool is read
 * back straight from that coefficient. A marker position goes in through dragTo, which regenerates
 * the whole tool, or placeStart, which places the first scope alone; step text, connect code and
 * offset are then compared. Scopes, counters and recorded messages carry over between table rows,
 * so loops that need a clean start reset them.
 */
#include "VisualToolFixture.h"

#include "AnnotationEditingSeams.h"

namespace {

// A range tool with one coefficient "T" whose start scope is tied to the distance (x) axis.
class ScopeEditTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        m_coefficient = toolCoefficient(L"T");
        m_tool.addCoefficient(m_coefficient);
        for (CurvePosition* position : {&m_tool.m_startPosition, &m_tool.m_endPosition}) {
            position->anchor = GraphAnnotation::kAnchorByX;
            position->xKind = kDistanceKind;
            position->yKind = 1;
        }
    }
    // The markers at these distances, then a drag's regeneration.
    void dragTo(double start, double end) {
        // The sample index is the distance cut to a whole number, so 18.5 gives sample 18 while x
        // keeps the fraction that the offsets are checked against.
        m_tool.m_startPosition.x = start;
        m_tool.m_startPosition.sampleIndex = static_cast<std::int32_t>(start);
        m_tool.m_endPosition.x = end;
        m_tool.m_endPosition.sampleIndex = static_cast<std::int32_t>(end);
        RegenerateToolDefinitionFields(m_tool, kLoadDistance, 2, m_mapping);
    }
    // The scope is fetched anew on each call, so a test may rewrite its text and connect code
    // between two placements.
    void placeStart(double x) {
        SetScopeFromPosition(m_tool, L"T", 0, m_coefficient->getScope(0), x, x, kLoadDistance, false, m_mapping, true);
    }

    RangeTool m_tool;
    SmartCountedPtr<PointResult> m_coefficient;
};

// The unset flags say whether the offset must hold no value, which is how a snapped marker differs
// from one that only moved.
struct EndSnapCase {
    const char* name;
    double start;
    double end;
    std::wstring startText;
    std::wstring endText;
    bool startUnset;
    bool endUnset;
};

// Both rows expect steps 1 and 6, so only the offsets show a snap. 1.5 and 18.5 each lie 1.5 from
// an end of the run, inside the 2.0 limit, and leave the offsets unset; 2.5 and 17.0 lie 2.5 and
// 3.0 away and get offsets written.
TEST_F(ScopeEditTest, MarkersNearTheRunsEndsTakeTheFirstAndLastStep) {
    // Ten pixels are 2.0 units; the run spans 0 to 20.
    const EndSnapCase cases[] = {
        {"both ends", 1.5, 18.5, L"1", L"6", true, true},
        {"just outside the snap", 2.5, 17.0, L"1", L"6", false, false},
    };
    for (const EndSnapCase& c : cases) {
        SCOPED_TRACE(c.name);
        dragTo(c.start, c.end);
        // An assertion that ends the test here keeps the lines below from indexing scopes that do
        // not exist.
        ASSERT_EQ(m_coefficient->scopeCount(), 2);
        EXPECT_EQ(ScopeText(*m_coefficient, 0), c.startText);
        EXPECT_EQ(ScopeText(*m_coefficient, 1), c.endText);
        EXPECT_EQ(m_coefficient->getScope(0)->connectCode(), L"KbAt");
        EXPECT_EQ(IsUnsetValueText(OffsetText(*m_coefficient, 0)), c.startUnset);
        EXPECT_EQ(IsUnsetValueText(OffsetText(*m_coefficient, 1)), c.endUnset);
        if (!c.startUnset) {
            EXPECT_NEAR(Offset(*m_coefficient, 0), c.start, 1e-9);
        }
    }
    EXPECT_EQ(postedIds().back(), L"RegenerateCoefDefinitionFields");
}

TEST_F(ScopeEditTest, CompressionFallbackOffsetIsNegated) {
    // 8.0 is well over 2.0 from both ends of the run, so no end snap hides the sign: with
    // direction -1 the offset becomes -8.0 and the connect code stays the same.
    m_queries.m_direction = -1;
    placeStart(8.0);
    EXPECT_NEAR(Offset(*m_coefficient, 0), -8.0, 1e-9);
    EXPECT_EQ(m_coefficient->getScope(0)->connectCode(), L"KbAt");
}

// Regeneration drops scopes past the second and gives the remaining ones the begin and end keys by
// position, but it does not create missing ones: three become two, one stays one, none stays none.
TEST_F(ScopeEditTest, RegenerationKeepsTwoScopesAtMost) {
    struct Case {
        const char* name;
        std::int32_t scopes;
        std::vector<std::wstring> keys;
    };
    const Case cases[] = {
        {"three", 3, {L"BeginAtFixedOfs", L"EndAtFixedOfs"}},
        {"one", 1, {L"BeginAtFixedOfs"}},
        {"none", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_coefficient->clearScopes();
        for (std::int32_t i = 0; i < c.scopes; ++i)
            m_coefficient->addScope(MakeCounted<KvScope>(L"ForStepNo", L"3", 1, 4, 8));
        dragTo(8.0, 12.0);
        std::vector<std::wstring> keys;
        for (std::int32_t i = 0; i < m_coefficient->scopeCount(); ++i) {
            keys.push_back(m_coefficient->getScope(i)->key().text());
            EXPECT_EQ(m_coefficient->getScope(i)->fromOffset()->textType(), kDistanceKind);
        }
        EXPECT_EQ(keys, c.keys);
    }
}

TEST_F(ScopeEditTest, ADragPinsTheBoxAutomatically) {
    // Each pair is the pin value before and after a drag: 0 and 1 become 3, while 2 is kept.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 3}, {1, 3}, {2, 2}};
    for (const auto& [before, after] : cases) {
        m_tool.setInfoBoxDisplayRectanglePinned(before);
        dragTo(8.0, 12.0);
        EXPECT_EQ(m_tool.getInfoBoxDisplayRectanglePinned(), after) << before;
    }
    gKvTestPtr->runs().clear();
    // The last row left the value at 2, which a drag does not change, so it goes back to 1 to make
    // the step to 3 visible.
    m_tool.setInfoBoxDisplayRectanglePinned(1);
    RegenerateToolDefinitionFields(m_tool, kLoadDistance, 2, m_mapping);
    EXPECT_EQ(m_tool.getInfoBoxDisplayRectanglePinned(), 3) << "also without a selected run";
}

TEST_F(ScopeEditTest, AnAnchoredScopeMovesOnlyItsOffset) {
    struct Case {
        const char* name;
        double x;
        std::wstring code;
        double offset;
    };
    // With "A" at 10.0 the offset is a plain distance and the connect code carries the side: 7.0
    // gives subtract 3.0, 13.0 gives add 3.0, and 10.0 itself counts as add 0.0.
    const Case cases[] = {
        {"left of the anchor", 7.0, L"KbSubtract", 3.0},
        {"right of the anchor", 13.0, L"KbAdd", 3.0},
        {"at the anchor", 10.0, L"KbAdd", 0.0},
    };
    result(L"A", 10.0);
    m_tool.setEditFlags(GraphAnnotation::kFlagScope0Added);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Placement rewrites the connect code, so text and code are put back for each row;
        // otherwise a row would start from the code of the row before.
        m_coefficient->getScope(0)->field().fromWideString(L"A");
        m_coefficient->getScope(0)->setConnectCode(0, L"KbAt");
        placeStart(c.x);
        EXPECT_EQ(ScopeText(*m_coefficient, 0), L"A");
        EXPECT_EQ(m_coefficient->getScope(0)->connectCode(), c.code);
        EXPECT_NEAR(Offset(*m_coefficient, 0), c.offset, 1e-9);
    }
    // The scope is still anchored to "A" here. 19.0 is 1.0 from the run's end at 20, so the last
    // step replaces the anchor and the offset is cleared.
    placeStart(19.0);
    EXPECT_EQ(ScopeText(*m_coefficient, 0), L"6") << "the run's end still wins";
    EXPECT_TRUE(IsUnsetValueText(OffsetText(*m_coefficient, 0)));
}

TEST_F(ScopeEditTest, AnUnanchoredMarkerSnapsToANearbyResult) {
    result(L"A", 10.0);
    auto other = result(L"B", 5.0);
    other->setValueHolder(MakeCounted<CoefficientField>(L"CoefValue", L"5", 1, ZendalDataNumber4(20), 1, 0));
    // 11.5 is 1.5 from "A" at 10.0; the scope takes the label with offset 0.0, not 1.5, so the
    // marker lands on the result itself.
    placeStart(11.5);
    EXPECT_EQ(ScopeText(*m_coefficient, 0), L"A");
    EXPECT_EQ(m_coefficient->getScope(0)->connectCode(), L"KbAdd");
    EXPECT_NEAR(Offset(*m_coefficient, 0), 0.0, 1e-9);

    // "B" reports a load, not a distance: never a candidate.
    m_coefficient->getScope(0)->field().fromWideString(L"3");
    m_coefficient->getScope(0)->setConnectCode(0, L"KbAt");
    placeStart(5.5);
    EXPECT_EQ(ScopeText(*m_coefficient, 0), L"3");
    EXPECT_NEAR(Offset(*m_coefficient, 0), 5.5, 1e-9);
}

TEST_F(ScopeEditTest, MultiRunCoefficientsDoNotSnap) {
    result(L"A", 10.0);
    m_coefficient->m_multiRun = true;
    // 11.0 is 1.0 from "A" and 19.0 is 1.0 from the run's end, so both would be near enough to
    // snap for a single run.
    dragTo(11.0, 19.0);
    EXPECT_EQ(ScopeText(*m_coefficient, 0), L"1") << "the kept step text";
    EXPECT_NEAR(Offset(*m_coefficient, 0), 11.0, 1e-9);
    EXPECT_NEAR(Offset(*m_coefficient, 1), 19.0, 1e-9) << "not taken to the run's end either";
}

// ---- cycling the anchor

struct AnchorCase {
    const char* name;
    std::wstring before;
    std::wstring after;
};

TEST_F(ToolTest, NextAnchorCyclesThroughTheResultsOnEveryCoefficient) {
    // Static, so that the hook's lambda can count without a capture; the value outlives a row and
    // is therefore zeroed in the loop.
    static int prepared = 0;
    InstallPrepareAnnotationsForDrawing([] { ++prepared; });
    RangeTool tool;
    for (const wchar_t* label : {L"T1", L"T2", L"T3"})
        tool.addCoefficient(toolCoefficient(label));
    result(L"A", 4.0);
    result(L"B", 8.0);
    result(L"C", 12.0);
    // The text before is written to scope 0 of every coefficient. "C" is the last result and wraps
    // around, and "1" names no result, so cycling starts at the first.
    const AnchorCase cases[] = {
        {"C wraps to A", L"C", L"A"},
        {"A goes to B", L"A", L"B"},
        {"not anchored takes A", L"1", L"A"},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.name);
        prepared = 0;
        m_poster.m_messages.clear();
        for (const KvCoefficientPtr& coefficient : tool.m_coefficients) {
            coefficient->getScope(0)->field().fromWideString(c.before);
            coefficient->getScope(0)->setConnectCode(0, L"KbAt");
        }
        tool.assignNextAnchor(0);
        for (const KvCoefficientPtr& coefficient : tool.m_coefficients)
            EXPECT_EQ(ScopeText(*coefficient, 0), c.after) << coefficient->label();
        EXPECT_GE(prepared, 1);
        EXPECT_EQ(postedIds().front(), L"RegenerateCoefDefinitionFields");
    }
    // Takes the counting hook out again so that it does not stay installed after this test.
    InstallPrepareAnnotationsForDrawing(nullptr);
}

// ---- anchors of the positions

TEST_F(ToolTest, AnchorsFollowTheGraphsAxes) {
    EXPECT_EQ(AnchorCodeForKind(kLoadDistance, kDistanceKind), GraphAnnotation::kAnchorByX);
    EXPECT_EQ(AnchorCodeForKind(kLoadDistance, 1), GraphAnnotation::kAnchorByY);

    ProbeTool tool;
    // Both kinds lie on an axis of the load-distance graph, so this shows which one wins. The end
    // position gets the same anchor although its own kinds were not set here.
    tool.m_startPosition.xKind = kDistanceKind;
    tool.m_startPosition.yKind = 1;
    EXPECT_EQ(tool.setAnchorsForGraphKind(kLoadDistance), 1);
    EXPECT_EQ(tool.m_startPosition.anchor, GraphAnnotation::kAnchorByY) << "the vertical axis wins";
    EXPECT_EQ(tool.m_endPosition.anchor, GraphAnnotation::kAnchorByY);
    // Kind 3 is on neither axis of this graph, which leaves the x kind to decide the anchor.
    tool.m_startPosition.yKind = 3;
    tool.setAnchorsForGraphKind(kLoadDistance);
    EXPECT_EQ(tool.m_endPosition.anchor, GraphAnnotation::kAnchorByX);

    // Kinds come from the start offset once something is missing; set anchors stay.
    ProbeTool fresh;
    fresh.addCoefficient(toolCoefficient(L"T"));
    // Set beforehand to differ from what the distance offset would give, as the start position
    // shows by ending up anchored by x.
    fresh.m_endPosition.anchor = GraphAnnotation::kAnchorByY;
    fresh.completePositionKinds(kLoadDistance);
    EXPECT_EQ(fresh.m_pointPosition.anchor, GraphAnnotation::kAnchorByY);
    EXPECT_EQ(fresh.m_startPosition.anchor, GraphAnnotation::kAnchorByX);
    EXPECT_EQ(fresh.m_endPosition.anchor, GraphAnnotation::kAnchorByY);
    EXPECT_EQ(fresh.m_pointPosition.xKind, kDistanceKind);
    EXPECT_EQ(fresh.m_endPosition.yKind, kDistanceKind);

    // A start offset of another kind takes both range positions with it.
    fresh.coefficientAt(0)->getScope(0)->fromOffset()->setTextType(1);
    fresh.refreshAnchorsFromScope(kLoadDistance);
    EXPECT_EQ(fresh.m_startPosition.xKind, 1);
    EXPECT_EQ(fresh.m_startPosition.anchor, GraphAnnotation::kAnchorByY);
    EXPECT_EQ(fresh.m_endPosition.anchor, GraphAnnotation::kAnchorByY);
}

TEST_F(ToolTest, ComputingReachesEveryCoefficientOnTheSelectedRunOnly) {
    RangeTool tool;
    for (const wchar_t* label : {L"T1", L"T2", L"T3"})
        tool.addCoefficient(toolCoefficient(label));
    tool.computeOnSelectedRun();
    EXPECT_EQ(m_computed, (std::vector<std::wstring>{L"T1", L"T2", L"T3"}));
    // The list only grows, so it is emptied to show that nothing is computed once the run is
    // deselected.
    m_computed.clear();
    gKvTestPtr->runs().front()->setSelected(0);
    tool.computeOnSelectedRun();
    EXPECT_TRUE(m_computed.empty());
}

// ---- display modes

struct ModesCase {
    const char* name;
    bool editable;
    bool multiRun;
    std::int32_t kind;
    std::vector<std::wstring> modes;
};

// At namespace scope so that the edit check's lambda can read it without a capture, letting each
// row switch the right on or off.
bool gEditable = true;

TEST_F(ToolTest, DisplayModesByEditRightAndRunCount) {
    InstallCheckTestEditAllowed([](const KvTestPtr&, bool) { return gEditable; });
    // Kind 3 is off both axes. An editable test then shows nothing, while a locked one keeps the
    // slope mode; several runs give the same modes as a locked test on an axis.
    const ModesCase cases[] = {
        {"editable, on an axis", true, false, kDistanceKind, {L"Yes", L"Yes", L"Yes", L"Yes"}},
        {"editable, off the axes", true, false, 3, {L"No", L"No", L"No", L"No"}},
        {"multi-run", true, true, kDistanceKind, {L"No", L"No", L"Yes", L"Yes"}},
        {"locked test", false, false, 1, {L"No", L"No", L"Yes", L"Yes"}},
        {"locked test, off the axes", false, false, 3, {L"No", L"No", L"No", L"Yes"}},
    };
    for (const ModesCase& c : cases) {
        SCOPED_TRACE(c.name);
        gEditable = c.editable;
        auto coefficient = MakeCounted<PointResult>(L"T", -1.0, c.kind, nullptr);
        coefficient->m_multiRun = c.multiRun;
        SetCoefficientDisplayModes(coefficient, kLoadDistance, c.kind);
        EXPECT_EQ((std::vector<std::wstring>{coefficient->getModeResults(), coefficient->getModeDataView(),
                                             coefficient->getModeGraph(), coefficient->getModeSlope()}),
                  c.modes);
    }
    // Hook and flag are both put back, since they outlive the test.
    InstallCheckTestEditAllowed(nullptr);
    gEditable = true;
}

TEST_F(ScopeEditTest, ADragRegeneratesTheScopesAndEveryPhaseComputes) {
    // The positions are set by hand because dragTo would regenerate the scopes itself and hide
    // what positionsChanged does.
    m_tool.m_startPosition.x = 8.0;
    m_tool.m_startPosition.sampleIndex = 8;
    m_tool.m_endPosition.x = 12.0;
    m_tool.m_endPosition.sampleIndex = 12;
    m_tool.positionsChanged(kLoadDistance, 3, m_mapping);
    EXPECT_EQ(m_computed, std::vector<std::wstring>{L"T"});
    EXPECT_TRUE(IsUnsetValueText(OffsetText(*m_coefficient, 0))) << "the release alone leaves the scopes";
    EXPECT_TRUE(m_poster.m_messages.empty());

    // Phase 2 regenerates and computes, whereas phase 3 above only computed. The computed list was
    // not cleared, so it now holds "T" twice, and 8.0 and 12.0 are far enough from the run's ends
    // to be written as offsets.
    m_tool.positionsChanged(kLoadDistance, 2, m_mapping);
    EXPECT_EQ(m_computed, (std::vector<std::wstring>{L"T", L"T"}));
    EXPECT_NEAR(Offset(*m_coefficient, 0), 8.0, 1e-9);
    EXPECT_NEAR(Offset(*m_coefficient, 1), 12.0, 1e-9);
    EXPECT_EQ(postedIds(), std::vector<std::wstring>{L"RegenerateCoefDefinitionFields"});
}

} // namespace
