/*
 * Drives one annotation through presses, moves and releases and checks what each leaves in its
 * edit state, positions, label timers and posted messages. A press chooses the edit state, a move
 * shifts the tab or box that state stands for, and a release ends the edit with kEditNone. The
 * global AnnotationDragPhase goes along with it: 1 after a press on a tab, 2 once a new tool is
 * being placed, 3 after a release. The hooks for locking and test editing are global too, so the
 * fixture removes them after each test.
 */
#include "AnnotationTestSupport.h"
#include "ZendiTextManager.h"

#include <gtest/gtest.h>

namespace {

using Point = GraphAnnotation::Point;
using Rect = GraphAnnotation::Rect;

bool RefuseEditing(const KvTestPtr&, bool) {
    return false;
}

bool EditingActive() {
    return true;
}

// A selected annotation with two range tabs; 5 px are one world unit. A run along the diagonal of the
// load-distance graph is selected.
class AnnotationEditingTest : public AnnotationTest {
protected:
    // The start tab's centre comes to (22, 24) and the end tab's to (62, 24). The samples lie at
    // 0, 50 and 100 on both axes, so a lookup by x and one by y can be checked against the same
    // indices.
    void SetUp() override {
        AnnotationTest::SetUp();
        m_annotation.m_selected = true;
        m_annotation.m_startMarkerRect = {20, 20, 4, 8};
        m_annotation.m_endMarkerRect = {60, 20, 4, 8};
        addSelectedRun({{1, 0, 0.0f, 0.0f}, {2, 0, 50.0f, 50.0f}, {3, 0, 100.0f, 100.0f}});
    }
    // The hooks outlive the fixture: left in place, RefuseEditing would refuse presses in later
    // tests. A null edit check lets editing through.
    void TearDown() override {
        InstallCheckTestEditAllowed(nullptr);
        InstallIsTestEditingActive(nullptr);
        AnnotationTest::TearDown();
    }

    std::int32_t press(Point point) { return m_annotation.pointerDown(point, point, m_mapping, {}, 2); }
    // The down point defaults to the origin, far from the points dragged to below; the dead-zone
    // test passes its own, because there the distance from it decides.
    bool move(Point point, Point down = {}) { return m_annotation.pointerMove(point, down, m_mapping, {}, 2, 1); }
    bool release(Point point) { return m_annotation.pointerUp(point, point, m_mapping, {}, 2); }

    TestAnnotation m_annotation;
};

} // namespace

// 4 px outside a tab still counts and 6 px does not. When both tabs count, the nearer centre wins
// and a tie goes to the end. With the end tab at {21, 20, 4, 8} the centres are at x = 22 and x =
// 23, so a press at 21.5 is 0.5 from the start and 1.5 from the end and takes the start.
TEST_F(AnnotationEditingTest, PressesHitTabsWithinHalfTheMarginAndTheNearerOrTheEndWins) {
    struct Case {
        const char* name;
        bool selected;
        Rect end;
        Point point;
        std::int32_t answer;
        std::int32_t state;
    };
    const Rect end{60, 20, 4, 8};
    const Case cases[] = {
        {"4 px left of the start tab", true, end, {20 - 4 * kPixel, 24}, 2, GraphAnnotation::kEditStart},
        {"6 px left of the start tab", true, end, {20 - 6 * kPixel, 24}, 0, GraphAnnotation::kEditNone},
        {"4 px above the end tab", true, end, {62, 28 + 4 * kPixel}, 2, GraphAnnotation::kEditEnd},
        {"both tabs at equal distance", true, {20, 20, 4, 8}, {22, 24}, 2, GraphAnnotation::kEditEnd},
        {"the start's centre is nearer", true, {21, 20, 4, 8}, {21.5, 24}, 2, GraphAnnotation::kEditStart},
        {"not selected: tabs do not count", false, end, {22, 24}, 0, GraphAnnotation::kEditNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_annotation.m_editState = 0;
        m_annotation.m_selected = c.selected;
        m_annotation.m_endMarkerRect = c.end;
        m_annotation.m_startLabelTimer.start(2.0);
        AnnotationDragPhase = 0;
        EXPECT_EQ(press(c.point), c.answer);
        EXPECT_EQ(m_annotation.m_editState, c.state);
        if (c.answer == 2) {
            EXPECT_EQ(AnnotationDragPhase, 1);
            EXPECT_EQ(m_annotation.m_dragStart, c.point);
            EXPECT_FALSE(m_annotation.m_startLabelTimer.isStarted()) << "timers run out at a press";
        }
    }
}

// The distance is measured from the down point. A move of 4 px is still answered with true but
// leaves the end position at its default; 6 px, which is x = 51.2, goes through.
TEST_F(AnnotationEditingTest, PlacingANewToolWaitsOutTheDeadZone) {
    m_annotation.m_editState = GraphAnnotation::kEditPlacing;
    const Point down{50, 50};
    AnnotationDragPhase = 1;
    EXPECT_TRUE(move({50 + 4 * kPixel, 50}, down));
    EXPECT_EQ(m_annotation.m_endPosition, CurvePosition()) << "nothing moved within 5 px";
    EXPECT_TRUE(m_annotation.m_phases.empty());

    EXPECT_TRUE(move({50 + 6 * kPixel, 50}, down));
    EXPECT_EQ(m_annotation.m_endPosition.anchor, GraphAnnotation::kAnchorByX);
    // The first sample at or beyond x is taken, not the nearest: 51.2 lies past the sample at 50,
    // so the one at 100, index 2, is the answer.
    EXPECT_EQ(m_annotation.m_endPosition.sampleIndex, 2);
    EXPECT_DOUBLE_EQ(m_annotation.m_endPosition.x, 50 + 6 * kPixel);
    EXPECT_EQ(m_annotation.m_startPosition.anchor, GraphAnnotation::kAnchorByX);
    EXPECT_EQ(m_annotation.m_phases, std::vector<std::int32_t>{2});
    EXPECT_EQ(AnnotationDragPhase, 2);

    EXPECT_TRUE(release({51, 50}));
    EXPECT_EQ(m_annotation.m_editState, GraphAnnotation::kEditNone);
    EXPECT_EQ(m_annotation.m_phases, (std::vector<std::int32_t>{2, 3}));
}

// The anchor tells which coordinate finds the sample. A tab anchored by x and pulled to (-2, 50)
// changes to y and finds y = 50 at index 1; one anchored by y and pulled to (30, -2) changes to x,
// where the first sample at or beyond 30 is index 1 again.
TEST_F(AnnotationEditingTest, DraggingAcrossAnAxisMovesTheTabToThatAxisAndTheEndFollows) {
    struct Case {
        const char* name;
        std::int32_t from;
        Point point;
        std::int32_t to;
        std::int32_t sampleIndex;
    };
    const Case cases[] = {
        {"left across the vertical axis", GraphAnnotation::kAnchorByX, {-2, 50}, GraphAnnotation::kAnchorByY, 1},
        {"still right of it", GraphAnnotation::kAnchorByX, {30, 50}, GraphAnnotation::kAnchorByX, 1},
        {"down across the horizontal axis", GraphAnnotation::kAnchorByY, {30, -2}, GraphAnnotation::kAnchorByX, 1},
        {"still above it", GraphAnnotation::kAnchorByY, {30, 50}, GraphAnnotation::kAnchorByY, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_annotation.m_editState = GraphAnnotation::kEditStart;
        m_annotation.m_startPosition.anchor = c.from;
        m_annotation.m_endPosition.anchor = c.from;
        EXPECT_TRUE(move(c.point));
        EXPECT_EQ(m_annotation.m_startPosition.anchor, c.to);
        EXPECT_EQ(m_annotation.m_endPosition.anchor, c.to);
        EXPECT_EQ(m_annotation.m_startPosition.sampleIndex, c.sampleIndex);
        EXPECT_EQ(m_annotation.m_lastDragPoint, c.point);
    }
    gKvTestPtr->runs().front()->setSelected(0);
    EXPECT_FALSE(move({30, 50})) << "no selected run: nothing moves";
}

// Phase 2 at the release means that the pointer has moved, and only then is the position taken
// again from the release point, giving index 1. From phase 1 it keeps the default index of -1, so
// a mere click does not shift a tab, yet the label timer starts in both cases.
TEST_F(AnnotationEditingTest, ReleaseReplaysOnlyAfterAMoveAndStartsThePositionsLabelTimer) {
    struct Case {
        const char* name;
        std::int32_t state;
        std::int32_t phase;
        bool replayed;
        GraphAnnotation::Timer GraphAnnotation::*timer;
        std::int32_t flagsLeft;
    };
    const Case cases[] = {
        {"start, no move", GraphAnnotation::kEditStart, 1, false, &GraphAnnotation::m_startLabelTimer, 4},
        {"start, moved", GraphAnnotation::kEditStart, 2, true, &GraphAnnotation::m_startLabelTimer, 4},
        {"end, no move", GraphAnnotation::kEditEnd, 1, false, &GraphAnnotation::m_endLabelTimer, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_annotation.m_phases.clear();
        m_annotation.m_startPosition = {};
        m_annotation.m_endPosition = {};
        m_annotation.m_editState = c.state;
        // Both bits are set so that the cleared one shows: finishing the start takes out 2 and
        // leaves 4, finishing the end takes out 4 and leaves 2.
        m_annotation.m_editFlags = 2 | 4;
        AnnotationDragPhase = c.phase;
        EXPECT_TRUE(release({30, 50}));
        EXPECT_EQ(m_annotation.m_phases.size(), c.replayed ? 1u : 0u);
        const CurvePosition& moved = c.state == GraphAnnotation::kEditEnd ? m_annotation.m_endPosition
                                                                          : m_annotation.m_startPosition;
        EXPECT_EQ(moved.sampleIndex, c.replayed ? 1 : -1);
        const GraphAnnotation::Timer& timer = m_annotation.*c.timer;
        EXPECT_TRUE(timer.isStarted());
        EXPECT_DOUBLE_EQ(timer.remaining(), 2.0);
        EXPECT_EQ(m_annotation.m_editState, GraphAnnotation::kEditNone);
        EXPECT_EQ(AnnotationDragPhase, 3);
        EXPECT_EQ(m_annotation.m_editFlags, c.flagsLeft);
    }
}

// The box is grabbed at its centre, (20, 15), and stays centred on the pointer, so at (50, 50) its
// corner is (40, 45). The left fraction counts from the left edge and the top fraction from the
// upper one: in a visible world of 100 by 100 the point (60, 30) gives 0.6 and 1 - 0.3 = 0.7.
TEST_F(AnnotationEditingTest, DraggingTheBoxPinsItAtFractionsOfTheVisibleWorld) {
    const KvCoefficientPtr coefficient = Coefficient(L"Fmax", true);
    m_annotation.addCoefficient(coefficient);
    m_annotation.m_selected = false;
    m_annotation.m_boxRect = {10, 10, 20, 10};
    EXPECT_EQ(press({20, 15}), 1);
    EXPECT_EQ(m_annotation.m_editState, GraphAnnotation::kEditBox);
    EXPECT_TRUE(m_annotation.m_selected);

    EXPECT_TRUE(move({50, 50}));
    EXPECT_EQ(m_annotation.m_boxRect, Rect(40, 45, 20, 10));
    EXPECT_EQ(m_annotation.getInfoBoxDisplayRectanglePinned(), GraphAnnotation::kPinnedByDrag);
    EXPECT_DOUBLE_EQ(coefficient->getPinnedInfoBoxLeftIndentPercent(), 0.5);
    EXPECT_DOUBLE_EQ(coefficient->getPinnedInfoBoxTopIndentPercent(), 0.5);
    ASSERT_EQ(m_poster.m_messages.size(), 1u);
    EXPECT_EQ(m_poster.m_messages[0].id, L"UpdateVisibleFields");
    EXPECT_EQ(m_poster.m_messages[0].code, 300);

    EXPECT_TRUE(move({60, 30}));
    EXPECT_DOUBLE_EQ(coefficient->getPinnedInfoBoxLeftIndentPercent(), 0.6);
    EXPECT_DOUBLE_EQ(coefficient->getPinnedInfoBoxTopIndentPercent(), 0.7);
    EXPECT_TRUE(release({60, 30}));
    EXPECT_EQ(m_annotation.m_editState, GraphAnnotation::kEditNone);
}

// Answer 2 is also given for a pressed tab, so the refusal is told by the posted message and an
// edit state of kEditNone. A locked test does not stop a press when m_fixed is set, and m_locked
// refuses only an annotation that is already selected.
TEST_F(AnnotationEditingTest, APressOnALockedTestIsRefusedWithTestIsLocked) {
    struct Case {
        const char* name;
        bool testEditable;
        bool fixed;
        bool selected;
        std::int32_t locked;
        std::int32_t answer;
    };
    const Case cases[] = {
        {"locked test", false, false, false, 0, 2},
        {"locked test, multi-run tool", false, true, false, 0, 1},
        {"selected and locked from editing", true, false, true, 1, 2},
        {"locked from editing, not yet selected", true, false, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstallCheckTestEditAllowed(c.testEditable ? nullptr : &RefuseEditing);
        m_poster.m_messages.clear();
        m_annotation.m_editState = 0;
        m_annotation.m_fixed = c.fixed;
        m_annotation.m_selected = c.selected;
        m_annotation.m_locked = c.locked;
        m_annotation.m_boxRect = {40, 40, 20, 10};
        EXPECT_EQ(press({50, 45}), c.answer);
        if (c.answer == 2) {
            ASSERT_EQ(m_poster.m_messages.size(), 1u);
            EXPECT_EQ(m_poster.m_messages[0].id, L"PermanentError");
            EXPECT_EQ(m_poster.m_messages[0].code, 300);
            EXPECT_EQ(m_poster.m_messages[0].text, ZendiTextManager::instance().phraseText(L"TestIsLocked"));
            EXPECT_EQ(m_annotation.m_editState, GraphAnnotation::kEditNone);
        } else {
            EXPECT_TRUE(m_poster.m_messages.empty());
        }
    }
    // A refused press on a tab changes nothing either.
    InstallCheckTestEditAllowed(&RefuseEditing);
    m_annotation.m_fixed = false;
    m_annotation.m_selected = true;
    m_annotation.m_editState = GraphAnnotation::kEditNone;
    // (22, 24) is the start tab's centre, where a permitted press answers 2 as well; only the edit
    // state, which would be kEditStart, tells the two apart.
    EXPECT_EQ(press({22, 24}), 2);
    EXPECT_EQ(m_annotation.m_editState, GraphAnnotation::kEditNone);
}

// The box spans y from 40 to 50 and holds two coefficients, so each line is 5 high: 48 falls in
// the first and 42 in the second. The choice is posted by name and no drag begins.
TEST_F(AnnotationEditingTest, WhileEditingTheTestAPressPicksTheLinePressed) {
    struct Case {
        const char* name;
        double y;
        std::wstring picked;
    };
    const Case cases[] = {
        {"upper half: the first line", 48, L"Fmax"},
        {"lower half: the second line", 42, L"dL"},
    };
    m_annotation.addCoefficient(Coefficient(L"Fmax", true));
    m_annotation.addCoefficient(Coefficient(L"dL", true));
    m_annotation.m_boxRect = {40, 40, 20, 10};
    EXPECT_FALSE(IsTestEditingActive());
    InstallIsTestEditingActive(&EditingActive);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_poster.m_messages.clear();
        EXPECT_EQ(press({50, c.y}), 2);
        ASSERT_EQ(m_poster.m_messages.size(), 1u);
        EXPECT_EQ(m_poster.m_messages[0].id, L"UseCoefChoiceForSomething");
        EXPECT_EQ(m_poster.m_messages[0].text, c.picked);
        EXPECT_EQ(m_annotation.m_editState, GraphAnnotation::kEditNone);
    }
}
