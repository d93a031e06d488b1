/*
 * Checks what a press in the graph makes while a tool kind is armed. The fixture loads one
 * selected run with a known saw curve; a test arms a kind, presses at a distance and load, then
 * reads the fake tools gathered in m_made, the annotation list, the armed kind and the posted
 * messages. A press that lands on an existing annotation answering 2 picks it as an anchor
 * instead, and PendingAnchor with PendingAnchorCount carries that pick to the next press. Making a
 * tool disarms the kind, so a test must arm again before each further tool.
 */
#include "AnnotationListSupport.h"
#include "LastSlopeCoefficientKey.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A slope result of the data step.
class SlopeResult : public KvCoefficient {
public:
    // The label is what LastSlopeCoefficientKey gives back for the slope it finds.
    explicit SlopeResult(const std::wstring& label) { setLabel(label); }
    bool isSlopeResult() const override { return true; }
};

// The selected run's load over distance: a saw of peaks at samples 4, 12, 20, 28, 36 (loads 10, 20, 15,
// 30, 25) and valleys at 8, 16, 24, 32 (2, 5, 1, 8); distance 0.5 a sample.
class CreationTest : public AnnotationListTest {
protected:
    void SetUp() override {
        AnnotationListTest::SetUp();
        static constexpr float kTurns[] = {0, 10, 2, 20, 5, 15, 1, 30, 8, 25, 0};
        std::vector<SampleValues> values;
        // Each turn spans four samples with a straight line between its ends. Sample 6 is in turn
        // 1, halfway from 10 to 2, so its load is 6 at distance 3.0. Sample 40 would be turn 10
        // and need an eleventh end, hence its own branch.
        for (std::int32_t i = 0; i <= 40; ++i) {
            const std::int32_t turn = i / 4;
            const float load =
                i == 40 ? kTurns[10]
                        : kTurns[turn] + (kTurns[turn + 1] - kTurns[turn]) * static_cast<float>(i % 4) / 4.0f;
            values.push_back({1, 100 * i, load, 0.5f * static_cast<float>(i), 0.0f, 0.0f});
        }
        addSelectedRun(values);
    }
    // The one tool made so far. Call it only after a press that should have made a tool: the count
    // check reports a wrong number but does not stop the test, since a fatal assertion cannot be
    // used in a function that returns a value.
    FakeTool& made() {
        EXPECT_EQ(m_made.size(), 1u);
        return *m_made.back();
    }
};

// One press and what must come of it; x is a distance and y a load on the fixture's curve.
struct PressCase {
    const char* name;
    std::int32_t kind;
    double x, y;
    // Whether the press counts as handled, which is separate from whether a tool was made: several
    // rows answer true and make nothing.
    bool answer;
    const wchar_t* className; // null: nothing made
    std::int32_t positions;
    std::int32_t anchor;
    // Negative leaves the index unchecked.
    std::int32_t sampleIndex;
    // Compared in every row that makes a tool, so an empty value demands that the tool has no such
    // flag. For the MinMax tool 0 is a maximum and 1 a minimum.
    std::optional<std::int32_t> minimumFlag;
    // Checked only when set, and then the peak number must be 1 as well.
    std::optional<double> sensitivity;
    // The probe finds neither on a run too short for a peak.
    bool shortRun = false;
};

class PressCreation : public CreationTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressCreation, TheArmedKindMakesItsToolAtThePress) {
    const PressCase& c = GetParam();
    // Cutting the run has to come before the press, because the press searches the samples for a
    // peak or valley.
    if (c.shortRun)
        gKvTestPtr->runs()[0]->samples().resize(2);
    arm(c.kind);
    EXPECT_EQ(press(c.x, c.y), c.answer);
    if (!c.className) {
        EXPECT_TRUE(m_made.empty());
        EXPECT_EQ(toolKind(), c.kind) << "the kind stays armed";
        EXPECT_TRUE(list().annotations().empty());
        return;
    }
    const FakeTool& tool = made();
    EXPECT_EQ(tool.m_className, c.className);
    const VisualToolSettings& settings = tool.m_settings;
    // Fatal, because the first position is read right after it.
    ASSERT_EQ(settings.positions.size(), static_cast<std::size_t>(c.positions));
    EXPECT_EQ(settings.positions[0].anchor, c.anchor);
    if (c.sampleIndex >= 0) {
        EXPECT_EQ(settings.positions[0].sampleIndex, c.sampleIndex);
    }
    EXPECT_EQ(settings.optionFlag, c.minimumFlag);
    if (c.sensitivity) {
        EXPECT_EQ(settings.sensitivity, c.sensitivity);
        EXPECT_EQ(settings.peakNumber, 1);
    }
    EXPECT_TRUE(settings.addsToDataStep);
    EXPECT_EQ(settings.graphKind, 2);
    // Finished: placed, selected, in the list, the kind disarmed, the definition view asked for.
    EXPECT_EQ(tool.m_setUps, 1);
    EXPECT_TRUE(tool.m_selected);
    // Of the kinds in the table only 18 starts with its text box being dragged; the others start
    // in the placing state.
    EXPECT_EQ(tool.m_editState,
              c.kind == 18 || c.kind == 23 ? GraphAnnotation::kEditBox : GraphAnnotation::kEditPlacing);
    EXPECT_FALSE(tool.isReadOnly());
    ASSERT_EQ(list().annotations().size(), 1u);
    EXPECT_EQ(list().annotations()[0].get(), &tool);
    EXPECT_EQ(toolKind(), 0);
    EXPECT_EQ(m_pressPoint.m_x, c.x);
    ASSERT_FALSE(m_posts.m_messages.empty());
    // Only the last message is compared, so earlier posts by the same press do not matter.
    const auto& post = m_posts.m_messages.back();
    EXPECT_EQ(post.id, L"ChangeCoefficientDefinitionView");
    EXPECT_EQ(post.text1, tool.m_toolId);
    EXPECT_EQ(post.text2, L"Made1");
    EXPECT_EQ(post.text3, L"Made1Value");
}

// Sample indexes follow from x divided by 0.5: a press at 12.0 is sample 24, the valley of load 1,
// and one at 6.0 is sample 12, the peak of load 20. The slope press at 3.0 and load 25 lies above
// the curve, whose load there is 6, so the position moves on to where the curve first reaches 25:
// sample 27 has 22.75 and sample 28 has 30, giving 28. Pressed below the curve at load 1, it stays
// at sample 6.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PressCreation,
    ::testing::Values(
        PressCase{"AverageOfValleysAtAValley", 8, 12.0, 0.5, true, L"ValleyVisualTool", 1, 6, 24, {}, 25.0},
        PressCase{"AverageOfPeaksAtAPeak", 8, 6.0, 21.0, true, L"PeakVisualTool", 1, 5, 12, {}, 25.0},
        PressCase{
            "AverageWithoutPeakOrValleyMakesNothing", 8, 0.2, 4.5, true, nullptr, 0, 0, -1, {}, {}, true},
        PressCase{"MinMaxAtAPeakIsAMaximum", 10, 6.0, 21.0, true, L"MinMaxVisualTool", 2, 6, 12, 0, {}},
        PressCase{"MinMaxAtAValleyIsAMinimum", 10, 12.0, 0.5, true, L"MinMaxVisualTool", 2, 6, 24, 1, {}},
        PressCase{"BreakToolMakesNothing", 14, 6.0, 21.0, false, nullptr, 0, 0, -1, {}, {}},
        PressCase{"AverageAtAnyHeight", 11, 3.0, 500.0, true, L"AverageVisualTool", 2, 6, 6, {}, {}},
        PressCase{"SlopeFitAboveTheCurveWhereItReachesTheHeight",
                  6,
                  3.0,
                  25.0,
                  true,
                  L"SlopeVisualTool",
                  2,
                  6,
                  28,
                  {},
                  {}},
        PressCase{
            "SlopeFitBelowTheCurveAtThePressedX", 6, 3.0, 1.0, true, L"SlopeVisualTool", 2, 6, 6, {}, {}},
        PressCase{
            "PointAtAPeakTakesThePressedHeight", 1, 6.0, 21.0, true, L"PointVisualTool", 1, 5, -1, {}, {}},
        PressCase{"MarkupTextDragsItsBox", 18, 3.0, 1.0, true, L"MarkupTextVisualTool", 1, 6, 6, {}, {}},
        PressCase{"BreakDropNeedsAPeakOrValley", 15, 0.2, 4.5, true, nullptr, 0, 0, -1, {}, {}, true},
        PressCase{"MinMaxNeedsAPeakOrValley", 10, 0.2, 4.5, true, nullptr, 0, 0, -1, {}, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CreationTest, ThePeakToolTakesTheProbesSettingsAndPointToolsTheLastSlope) {
    auto* const dataStep = static_cast<FakeDataStep*>(gKvTestPtr->steps()[0].get());
    // The plain coefficient stands last on purpose: the search must pass over it and settle on the
    // later of the two slopes.
    dataStep->m_results = {MakeCounted<SlopeResult>(L"Slope1"), MakeCounted<SlopeResult>(L"Slope2"),
                           MakeCounted<KvCoefficient>()};
    EXPECT_EQ(LastSlopeCoefficientKey(), L"Slope2");
    arm(7);
    EXPECT_TRUE(press(6.0, 21.0));
    ASSERT_EQ(m_made.size(), 1u);
    EXPECT_NE(m_made[0]->m_settings.sensitivity, 25.0) << "set up from the picked peak";
    EXPECT_GE(*m_made[0]->m_settings.peakNumber, 1);
    EXPECT_EQ(m_made[0]->getSlopeId(), L"") << "only point tools refer to a slope";
    // The first press disarmed kind 7, so the second tool needs its own arming. Kind 2 makes a
    // point tool, which takes over the key of the last slope.
    arm(2);
    EXPECT_TRUE(press(12.0, 0.5));
    ASSERT_EQ(m_made.size(), 2u);
    EXPECT_EQ(m_made[1]->getSlopeId(), L"Slope2");
}

// Both presses are refused outright, unlike a press that merely finds no peak or valley, which
// still answers true. The kind armed last stays armed.
TEST_F(CreationTest, WithoutARunOrOffTheCurveNothingIsMade) {
    arm(11);
    gKvTestPtr->runs()[0]->setSelected(0);
    EXPECT_FALSE(press(3.0, 1.0)) << "no selected run";
    gKvTestPtr->runs()[0]->samples().resize(1);
    gKvTestPtr->runs()[0]->setSelected(1);
    arm(4);
    EXPECT_FALSE(press(3.0, 1.0)) << "a run of one sample has no curve";
    EXPECT_TRUE(m_made.empty());
    EXPECT_EQ(toolKind(), 4);
}

TEST_F(CreationTest, ACreateEventMakesTheToolAndTravelsOn) {
    arm(23);
    // The event gets the same answer, 6200, whether or not it makes a tool, so the number of tools
    // made is what tells the two calls apart.
    EXPECT_EQ(list().onCreateVisualTool(L"CreateVisualTool", 300, L"", L"", {3.0, 1.0}, m_pressPoint,
                                        m_mapping, {}, 2),
              6200);
    EXPECT_EQ(made().m_className, L"FormulaVisualTool");
    EXPECT_EQ(made().m_settings.text, std::wstring());
    ASSERT_EQ(made().m_moves.size(), 1u) << "its text box goes to the press";
    EXPECT_EQ(made().m_moves[0].dragging, 0);
    EXPECT_EQ(list().onCreateVisualTool(L"Other", 300, L"", L"", {3.0, 1.0}, m_pressPoint, m_mapping, {}, 2),
              6200);
    EXPECT_EQ(m_made.size(), 1u);
}

// The check is replaced before the press because the press decides whether the new tool is
// read-only. Read-only is what marks a tool as temporary, so clearing drops the new one and leaves
// the editable one that was there before.
TEST_F(CreationTest, ATestThatMayNotBeEditedGetsTemporaryMarkersThatClearAway) {
    InstallCheckTestEditAllowed([](const KvTestPtr&, bool) { return false; });
    const auto kept = addTool(L"Kept");
    arm(11);
    EXPECT_TRUE(press(3.0, 1.0));
    EXPECT_TRUE(made().isReadOnly());
    EXPECT_TRUE(list().clearTemporaryMarkers());
    ASSERT_EQ(list().annotations().size(), 1u);
    EXPECT_EQ(list().annotations()[0], GraphAnnotationPtr(kept));
}

TEST_F(CreationTest, TwoAnchorsPickedOneAfterTheOtherMakeTheStretchTool) {
    // A press answer of 2 makes the tool an anchor to pick, and 0 lets the press go past it.
    const auto a = addTool(L"A", 2);
    const auto b = addTool(L"B", 2);
    arm(6);
    // A, then A again: picked and dropped.
    EXPECT_TRUE(press(1, 1));
    EXPECT_EQ(PendingAnchor, GraphAnnotationPtr(a));
    EXPECT_EQ(PendingAnchorCount, 1);
    EXPECT_EQ(a->getEditFlags() & GraphAnnotations::kMarkAnchor, GraphAnnotations::kMarkAnchor);
    // The second press on the same annotation undoes the pick and its mark. The kind stays armed,
    // which is why the next press can pick A again without arming.
    EXPECT_TRUE(press(1, 1));
    EXPECT_EQ(PendingAnchor, nullptr);
    EXPECT_EQ(PendingAnchorCount, 0);
    EXPECT_EQ(a->getEditFlags() & GraphAnnotations::kMarkAnchor, 0);
    EXPECT_TRUE(m_made.empty());

    // A, then B: the tool from A's first coefficient to B's.
    EXPECT_TRUE(press(1, 1));
    // A lies before B in the list and would take the press again, so it has to let this one
    // through.
    a->m_pressAnswer = 0;
    EXPECT_TRUE(press(1, 1));
    FakeTool& between = made();
    EXPECT_EQ(between.m_className, L"SlopeVisualTool");
    EXPECT_EQ(between.m_settings.algorithmId, L"SlopeFitAlgorithm");
    // A tool between anchors gets its extent from the coefficient's scopes, start in scope 0 and
    // end in scope 1, and not from positions on the curve.
    EXPECT_EQ(between.m_settings.positions[0].anchor, 0) << "default positions";
    const KvCoefficientPtr coefficient = between.coefficientAt(0);
    EXPECT_EQ(coefficient->getScope(0)->field().toWideString(), L"AValue");
    EXPECT_EQ(coefficient->getScope(1)->field().toWideString(), L"BValue");
    EXPECT_EQ(between.m_editState, GraphAnnotation::kEditPlacing);
    EXPECT_EQ(PendingAnchor, nullptr);
    EXPECT_EQ(toolKind(), 0);
    EXPECT_EQ(m_posts.m_messages.back().id, L"ChangeCoefficientDefinitionView");

    // A, then empty space: to the end of the test, dragging its end.
    arm(10);
    a->m_pressAnswer = 2;
    EXPECT_TRUE(press(1, 1));
    // With neither tool answering, the press hits empty space while A is still pending.
    a->m_pressAnswer = 0;
    b->m_pressAnswer = 0;
    EXPECT_TRUE(press(1, 1));
    ASSERT_EQ(m_made.size(), 2u);
    const FakeTool& toTheEnd = *m_made[1];
    EXPECT_EQ(toTheEnd.m_className, L"MinMaxVisualTool");
    EXPECT_EQ(toTheEnd.m_settings.optionFlag, 0) << "always a maximum between anchors";
    EXPECT_EQ(toTheEnd.coefficientAt(0)->getScope(1)->field().toWideString(), LastStepNumberText());
    EXPECT_EQ(toTheEnd.m_editState, GraphAnnotation::kEditEnd);
}

// Kind 12 can span a stretch, so its press leaves A pending. With kind 14 armed, the next press on
// A still answers true but ends with no pending anchor and no tool.
TEST_F(CreationTest, APickWithoutARunOrAStretchKindDropsThePendingAnchor) {
    const auto a = addTool(L"A", 2);
    arm(12);
    EXPECT_TRUE(press(1, 1));
    ASSERT_EQ(PendingAnchorCount, 1);
    arm(14);
    EXPECT_TRUE(press(1, 1)) << "handled by the annotation";
    EXPECT_EQ(PendingAnchor, nullptr);
    EXPECT_EQ(PendingAnchorCount, 0);
    EXPECT_TRUE(m_made.empty());
}

} // namespace
