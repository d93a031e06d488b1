/*
 * Checks the annotation list of a test: what it accepts, who gets a press or a pointer move, how
 * selection, removal and anchor marks work, and in which order it draws. Most tests fill the list
 * with fake tools that record what is done to them, then compare those records with the posted
 * messages and the refresh count. The list is walked in the order of adding, and the first
 * annotation that takes a press or a move ends the walk. Whether an annotation is selected is also
 * kept as a flag in m_toolState, which the list has to update alongside the tools themselves.
 */
#include "AnnotationListSupport.h"
#include "BaseException.h"
#include "DrawingContext.h"
#include "EngineTestSupport.h"
#include "FormulaVisualTool.h"
#include "MarkupTextVisualTool.h"
#include "MinMaxVisualTool.h"
#include "PeakValleyVisualTool.h"
#include "PointVisualTool.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <utility>

namespace {

using Ids = std::vector<std::wstring>;

class GraphAnnotationsTest : public AnnotationListTest {};

TEST_F(GraphAnnotationsTest, EachNewTestHoldsAnAnnotationListThatTakesOnlyAnnotations) {
    ASSERT_NE(GraphAnnotations::current(), nullptr);
    const auto tool = addTool(L"A");
    // A coefficient fits the pointer type but is no annotation, so the list leaves it out; an
    // empty annotation is ignored too.
    list().add(VisualToolPtr(new KvCoefficient));
    list().addAnnotation({});
    ASSERT_EQ(list().tools().size(), 1u);
    EXPECT_EQ(list().tools()[0].get(), tool.get());
    gKvTestPtr->selectVisualTool(L"A");
    EXPECT_EQ(list().selectedIndex(), 0);
    // An unknown key does not keep the old selection: it ends with nothing selected.
    gKvTestPtr->selectVisualTool(L"Nobody");
    EXPECT_EQ(list().selectedIndex(), -1);
}

// A press answer of 1 means the tool was hit and selects. Kind 6 is armed to show that such a
// press goes to the annotation and disarms the kind rather than making a tool.
TEST_F(GraphAnnotationsTest, APressSelectingAnAnnotationGoesToTheFirstAddedAndOpensItsDefinition) {
    const auto first = addTool(L"A", 1);
    const auto second = addTool(L"B", 1);
    arm(6);
    EXPECT_TRUE(press(10, 10));
    EXPECT_EQ(first->m_presses, 1);
    EXPECT_EQ(second->m_presses, 0) << "the one added first wins, although the later one is drawn over it";
    EXPECT_FALSE(first->m_selected) << "every annotation is deselected, the pressed one too";
    EXPECT_EQ(toolKind(), 0) << "the graph tool is disarmed";
    EXPECT_EQ(AnnotationDragPhase, 1);
    ASSERT_EQ(postedIds(), Ids{L"SwitchToCoefficientDefinitionView"});
    const auto& post = m_posts.m_messages[0];
    EXPECT_EQ(post.text1, L"SlopeVisualTool");
    EXPECT_EQ(post.text2, L"A");
    EXPECT_EQ(post.text3, L"AValue");
    EXPECT_EQ(m_host.m_refreshes, 1);
}

// Uses the real tool classes, since the toolbar id and the key in the message come from them and
// not from a fake.
TEST_F(GraphAnnotationsTest, APressOnAPlacedCurveToolOpensItsDefinitionByToolbarIdThenKey) {
    // Stays installed until the test ends, so each tool in the loop is built under it.
    const OSMainAccess::Scoped guids{SmartCountedPtr<NimbralOSMain>(new CountingGuidOSMain)};
    const CurvePosition p;
    // Factories rather than finished tools, so each tool is built inside the loop for its own
    // case.
    const std::pair<const wchar_t*, std::function<GraphAnnotationPtr()>> cases[] = {
        {L"TbMarkupText", [p] { return GraphAnnotationPtr(new MarkupTextVisualTool(p, false, 2)); }},
        {L"TbFormula", [p] { return GraphAnnotationPtr(new FormulaVisualTool(p, false, 2)); }},
        {L"TbPoint", [p] { return GraphAnnotationPtr(new PointVisualTool(p, false, 2, L"LimitAlgorithm")); }},
        {L"TbPeak",
         [p] { return GraphAnnotationPtr(new PeakVisualTool(p, false, 2, L"AverageAlgorithm", 25.0, 1)); }},
        {L"TbMinMultiRun", [p] { return GraphAnnotationPtr(new MinMaxMultiRunTool(p, p, false, 2, false)); }},
    };
    for (const auto& [toolbarId, make] : cases) {
        SCOPED_TRACE(toolbarId);
        // All the tools get the same box, and the first in the list wins, so a tool left from the
        // previous case would take this press. Old messages would likewise break the check for
        // exactly one post.
        list().clear();
        m_posts.m_messages.clear();
        const GraphAnnotationPtr tool = make();
        // The press lands in the tool's text box.
        tool->m_boxRect.m_x = 0.0;
        tool->m_boxRect.m_y = 0.0;
        tool->m_boxRect.m_width = 50.0;
        tool->m_boxRect.m_height = 50.0;
        list().addAnnotation(tool);
        // Fatal, because the first coefficient is read next.
        ASSERT_GT(tool->coefficientCount(), 0);
        const std::wstring key = tool->coefficientAt(0)->getGroupId();
        EXPECT_FALSE(key.empty());
        EXPECT_TRUE(press(10, 10));
        ASSERT_EQ(postedIds(), Ids{L"SwitchToCoefficientDefinitionView"});
        const auto& post = m_posts.m_messages[0];
        EXPECT_EQ(post.text1, toolbarId);
        EXPECT_EQ(post.text2, key) << "the key every coefficient of the tool carries";
        gKvTestPtr->selectVisualTool(key);
        EXPECT_EQ(list().selectedIndex(), 0) << "the definition view selects the tool by that key";
    }
}

TEST_F(GraphAnnotationsTest, OnATestThatMayNotBeEditedOnlyTemporaryMarkersOpenTheirDefinition) {
    InstallCheckTestEditAllowed([](const KvTestPtr&, bool) { return false; });
    // Both presses are answered true; only the message differs. The read-only flag is what makes
    // the tool a temporary marker here.
    for (const bool temporary : {false, true}) {
        m_posts.m_messages.clear();
        list().clear();
        const auto tool = addTool(L"A", 1);
        tool->setReadOnly(temporary);
        EXPECT_TRUE(press(10, 10));
        EXPECT_EQ(postedIds(), temporary ? Ids{L"SwitchToCoefficientDefinitionView"} : Ids{}) << temporary;
    }
}

// Goes through three states in turn: an empty list does nothing, a list with no selection only
// refreshes, and a list with a selected annotation also posts the end of the definition. The
// refresh count runs on from step to step: 0, 1, 2.
TEST_F(GraphAnnotationsTest, APressOnEmptySpaceEndsTheDefinitionOfASelectedAnnotationBeforeCreating) {
    EXPECT_FALSE(press(10, 10)) << "nothing armed";
    EXPECT_TRUE(postedIds().empty()) << "an empty list neither posts nor refreshes";
    EXPECT_EQ(m_host.m_refreshes, 0);

    const auto missed = addTool(L"A");
    EXPECT_FALSE(press(10, 10));
    EXPECT_TRUE(postedIds().empty()) << "none was selected";
    EXPECT_EQ(m_host.m_refreshes, 1);
    missed->setSelected(true);
    EXPECT_FALSE(press(10, 10));
    EXPECT_EQ(postedIds(), Ids{L"DoneCoefDefinition"});
    EXPECT_EQ(m_host.m_refreshes, 2);
}

// Each case starts from the same four tools: A selected and locked, B a temporary marker, C and D
// plain. Removing the unlocked ones therefore keeps only A, while clearing the temporary markers
// drops only B.
TEST_F(GraphAnnotationsTest, RemovalDropsByRuleAndLeavesNothingMarkedSelected) {
    enum Op { Delete, Temporary, Unlocked, OfCoefficient };
    const struct {
        const char* name;
        Op op;
        std::vector<std::wstring> kept;
        // The selection flag straight after the removal. Only clearing temporary markers leaves it
        // set; the other removals reset it, even where A stays in the list.
        bool selectedAfter;
    } cases[] = {
        {"selected", Delete, {L"B", L"C", L"D"}, false},
        {"temporary markers", Temporary, {L"A", L"C", L"D"}, true},
        {"unlocked", Unlocked, {L"A"}, false},
        {"tool of a coefficient", OfCoefficient, {L"A", L"B", L"D"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list().clear();
        const auto a = addTool(L"A");
        const auto b = addTool(L"B");
        addTool(L"C");
        addTool(L"D");
        a->setSelected(true);
        a->m_locked = 1;
        b->setReadOnly(true);
        // Taken before the removal, while index 2 is still C.
        const KvCoefficientPtr ofC = list().annotations()[2]->coefficientAt(0);
        bool dropped = false;
        switch (c.op) {
        case Delete:
            dropped = list().deleteSelected();
            break;
        case Temporary:
            dropped = list().clearTemporaryMarkers();
            break;
        case Unlocked:
            dropped = list().removeUnlocked();
            break;
        case OfCoefficient:
            dropped = list().removeToolOfCoefficient(ofC);
            break;
        }
        EXPECT_TRUE(dropped);
        std::vector<std::wstring> kept;
        for (const GraphAnnotationPtr& annotation : list().annotations())
            kept.push_back(annotation->m_toolKey);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(m_toolState.annotationSelected(), c.selectedAfter);
        // Works the flag out afresh from the list, so from here on it must agree with the selected
        // index.
        list().updateSelectionFlag();
        EXPECT_EQ(m_toolState.annotationSelected(), list().selectedIndex() >= 0);
    }
    // An empty list answers false and touches no flag; an empty coefficient throws only on a list.
    list().clear();
    // Set by hand so that a removal which wrongly reset the flag on an empty list would show in
    // the check below.
    m_toolState.setAnnotationSelected(true);
    EXPECT_FALSE(list().deleteSelected());
    EXPECT_FALSE(list().clearTemporaryMarkers());
    EXPECT_FALSE(list().removeUnlocked());
    EXPECT_FALSE(list().removeToolOfCoefficient({}));
    EXPECT_TRUE(m_toolState.annotationSelected());
    addTool(L"A");
    EXPECT_THROW(list().removeToolOfCoefficient({}), BaseException);
}

TEST_F(GraphAnnotationsTest, SelectingByToolKeyDeselectsTheOthersFirst) {
    const auto a = addTool(L"A");
    const auto b = addTool(L"B");
    a->setSelected(true);
    EXPECT_TRUE(list().selectByToolKey(L"B"));
    EXPECT_FALSE(a->m_selected);
    EXPECT_TRUE(b->m_selected);
    EXPECT_TRUE(m_toolState.annotationSelected());
    // A failed search still deselects: B loses the selection and the flag goes down with it.
    EXPECT_FALSE(list().selectByToolKey(L"Missing"));
    EXPECT_EQ(list().selectedIndex(), -1);
    EXPECT_FALSE(m_toolState.annotationSelected());
}

TEST_F(GraphAnnotationsTest, AnchorMarksFollowTheSelectedToolsAnchoredScopes) {
    const auto selected = addTool(L"A");
    const auto anchor = addTool(L"B");
    const auto other = addTool(L"C");
    const auto pending = addTool(L"D");
    const KvCoefficientPtr coefficient = selected->coefficientAt(0);
    // Start scope on B's coefficient at an offset; end scope unset; a third scope on a step number.
    coefficient->clearScopes();
    auto start = MakeCounted<KvScope>(L"BeginAtFixedOfs", L"BValue", 1, 4, 8);
    // The offset of 2.5 and the KbAt text give the start scope a state that can be compared after
    // the refresh.
    start->setNextOffset(MakeCounted<CoefficientField>(L"Ofs1", L"2.5", 1, ZendalDataNumber4(6), 1, 0));
    start->setBoundText(0, L"KbAt");
    coefficient->addScope(start);
    coefficient->addScope(MakeCounted<KvScope>(L"EndAtFixedOfs", L"1000000000000.0", 1, 4, 8));
    coefficient->addScope(MakeCounted<KvScope>(L"ForStepNo", L"3", 1, 4, 8));
    selected->setSelected(true);
    // C starts with two stale marks and one unrelated bit. Nothing anchors to it, so the refresh
    // must take off the marks and leave the 2.
    other->setEditFlags(GraphAnnotations::kMarkAnchor | GraphAnnotations::kMarkOtherAnchored | 2);
    arm(6);
    // D is tied to no scope; it earns its mark only by being the pending pick while a kind is
    // armed.
    PendingAnchor = pending;
    PendingAnchorCount = 1;

    list().refreshAnchorMarks();
    // Only the start scope names another tool's coefficient. The unset end and the step number add
    // no mark, so the start mark stands alone.
    EXPECT_EQ(selected->getEditFlags(), GraphAnnotations::kMarkStartAnchored);
    EXPECT_EQ(anchor->getEditFlags(), GraphAnnotations::kMarkAnchor);
    EXPECT_EQ(other->getEditFlags(), 2) << "only the mark bits are cleared";
    EXPECT_EQ(pending->getEditFlags(), GraphAnnotations::kMarkAnchor);
    // The refresh reaches into the scope as well as the flags: the scope given KbAt now answers
    // KbAdd, and its from offset reads as zero.
    EXPECT_EQ(start->connectCode(), L"KbAdd");
    EXPECT_EQ(std::wcstod(start->fromOffset()->toWideString().c_str(), nullptr), 0.0);

    // Without a data step nothing changes.
    gKvTestPtr->steps().clear();
    // Zeroed by hand, because with a data step the refresh would put B's anchor mark back.
    anchor->setEditFlags(0);
    list().refreshAnchorMarks();
    EXPECT_EQ(anchor->getEditFlags(), 0);
}

// Both tools would take the move, so only the list order decides that A gets it and B never sees
// it.
TEST_F(GraphAnnotationsTest, PassesAndQueriesVisitTheAnnotationsInListOrder) {
    const auto a = addTool(L"A");
    const auto b = addTool(L"B");
    a->m_takesMoves = true;
    b->m_takesMoves = true;
    EXPECT_TRUE(list().handlePointerMove({1, 2}, m_pressPoint, m_mapping, {}, 2));
    EXPECT_EQ(a->m_moves.size(), 1u);
    EXPECT_TRUE(b->m_moves.empty()) << "the first that takes the move ends the walk";
    EXPECT_EQ(a->m_moves[0].dragging, 1);

    // The selected tools apply a new algorithm setting; without one the picker's tools do.
    b->setSelected(true);
    list().applyAlgorithmSetting();
    EXPECT_EQ(a->m_algorithmApplied, 0);
    EXPECT_EQ(b->m_algorithmApplied, 1);
    // The lambda below captures nothing, so the tool must be static to be reached from it. It is
    // released at the end, as a static would otherwise outlive the test.
    static SmartCountedPtr<FakeTool> picked;
    picked = SmartCountedPtr<FakeTool>(new FakeTool(L"PeakVisualTool", {}, L"P"));
    GraphAnnotations::installCoefficientPickerToolList([] {
        // The plain coefficient checks that the list passes over entries that are not annotation
        // tools.
        return std::vector<SmartCountedPtr<ICoefficientOrVisualTool>>{picked, MakeCounted<KvCoefficient>()};
    });
    list().deselectAll();
    list().applyAlgorithmSetting();
    // Taken out again as soon as it has served, so that no later test gets this list.
    GraphAnnotations::installCoefficientPickerToolList(nullptr);
    EXPECT_EQ(picked->m_algorithmApplied, 1);
    // Still 1 from the first call: once deselected, B is not asked again.
    EXPECT_EQ(b->m_algorithmApplied, 1);
    picked.reset();
}

TEST_F(GraphAnnotationsTest, TheEightDrawingPassesAskEveryAnnotationInListOrder) {
    std::vector<FakeTool::Pass> passes;
    // Both tools write to the same vector, which is what makes the order between them visible.
    for (const wchar_t* key : {L"A", L"B"})
        addTool(key)->m_passes = &passes;
    Vantrel::OSIndependence::XP2::DeviceContext device;
    Vantrel::GraphicalObjects::DrawingContext context(device, m_mapping);
    GraphAnnotations& annotations = list();
    annotations.drawPrePass(context, {}, 3);
    annotations.drawLayer20(context, {}, 3);
    annotations.drawLayer30(context, {}, 3);
    annotations.drawLayer40(context, {}, 3, GraphPrintLayout());
    annotations.drawLayer10(context, {}, 3);
    annotations.drawLayer15(context, {}, 3);
    annotations.drawLayer0(context, {}, 3);
    annotations.drawLayer200(context, {}, 3);
    std::vector<FakeTool::Pass> expected;
    // The layers stand in the order of the calls above, not sorted by number, with -1 for the
    // pre-pass. Within each layer A comes before B, which gives 16 entries, each carrying the 3
    // passed to the call.
    for (std::int32_t layer : {-1, 20, 30, 40, 10, 15, 0, 200})
        for (const wchar_t* key : {L"A", L"B"})
            expected.push_back({key, layer, 3});
    EXPECT_EQ(passes, expected);
}

} // namespace
