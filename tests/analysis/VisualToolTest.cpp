/*
 * Checks how a visual tool passes work to its coefficients and how it turns graph positions into
 * texts and settings. A setting made on the tool goes to every coefficient, while a question is
 * answered by the first one or, without any, by a neutral value; a hit test asks beyond the first.
 * The locating and text tests join a scope's anchor, connect code and offset to the diagonal run
 * built by the fixture. The drag tests place a point by hand, call the setter and then look at the
 * coefficients, the posted message ids and the debug log, which are the three places where a drag
 * leaves a trace.
 */
#include "VisualToolFixture.h"

#include "ZendalDisplayFormatManager.h"
#include "ZendalOSServices.h"

#include <functional>

namespace {

// One setting of the coefficient interface: what it does to the tool, whether a coefficient took it,
// whether the tool reads it back (null: the tool has no question for it), and whether a tool without
// coefficients keeps it itself.
struct ForwardedSetting {
    const char* name;
    // Runs on a fresh tool for each row, so a row cannot lean on a setting made by an earlier one.
    std::function<void(VisualTool&)> apply;
    std::function<bool(const KvCoefficient&)> taken;
    std::function<bool(const VisualTool&)> readBack;
    bool keptWithoutCoefficient;
};

// Each value has to differ from what an untouched coefficient or an empty tool answers, or the row
// would pass without any forwarding. For instance 42.0 is used for a sensitivity that starts at
// 25.0, 33.0 for a percent drop that starts at 20.0, and 4 text rows where an empty tool says 1.
// The table is built on the first call and shared by later ones.
const std::vector<ForwardedSetting>& Settings() {
    static const std::vector<ForwardedSetting> settings = {
        {"pin mode", [](VisualTool& t) { t.setInfoBoxDisplayRectanglePinned(2); },
         [](const KvCoefficient& c) { return c.getInfoBoxDisplayRectanglePinned() == 2; },
         [](const VisualTool& t) { return t.getInfoBoxDisplayRectanglePinned() == 2; }, false},
        {"info box top", [](VisualTool& t) { t.setPinnedInfoBoxTopIndentPercent(0.4); },
         [](const KvCoefficient& c) { return c.getPinnedInfoBoxTopIndentPercent() == 0.4; },
         [](const VisualTool& t) { return t.getPinnedInfoBoxTopIndentPercent() == 0.4; }, false},
        {"text box top", [](VisualTool& t) { t.setPinnedTextBoxTopIndentPercent(0.3); },
         [](const KvCoefficient& c) { return c.getPinnedTextBoxTopIndentPercent() == 0.3; },
         [](const VisualTool& t) { return t.getPinnedTextBoxTopIndentPercent() == 0.3; }, false},
        {"info box left", [](VisualTool& t) { t.setPinnedInfoBoxLeftIndentPercent(0.25); },
         [](const KvCoefficient& c) { return c.getPinnedInfoBoxLeftIndentPercent() == 0.25; },
         [](const VisualTool& t) { return t.getPinnedInfoBoxLeftIndentPercent() == 0.25; }, true},
        {"text box left", [](VisualTool& t) { t.setPinnedTextBoxLeftIndentPercent(0.35); },
         [](const KvCoefficient& c) { return c.getPinnedTextBoxLeftIndentPercent() == 0.35; },
         [](const VisualTool& t) { return t.getPinnedTextBoxLeftIndentPercent() == 0.35; }, true},
        {"slope id", [](VisualTool& t) { t.setSlopeId(L"S1"); },
         [](const KvCoefficient& c) { return c.getSlopeId() == L"S1"; },
         [](const VisualTool& t) { return t.getSlopeId() == L"S1"; }, false},
        {"second slope id", [](VisualTool& t) { t.setSlopeId2(L"S2"); },
         [](const KvCoefficient& c) { return c.getSlopeId2() == L"S2"; },
         [](const VisualTool& t) { return t.getSlopeId2() == L"S2"; }, false},
        {"leg length", [](VisualTool& t) { t.setLegLengthSamples(7); },
         [](const KvCoefficient& c) { return c.getLegLengthSamples() == 7; },
         [](const VisualTool& t) { return t.getLegLengthSamples() == 7; }, false},
        {"text rows", [](VisualTool& t) { t.setMarkupTextHeightRows(4); },
         [](const KvCoefficient& c) { return c.getMarkupTextHeightRows() == 4; },
         [](const VisualTool& t) { return t.getMarkupTextHeightRows() == 4; }, false},
        {"locked", [](VisualTool& t) { t.setLockedFromEditing(1); },
         [](const KvCoefficient& c) { return c.isLockedFromEditing() == 1; },
         [](const VisualTool& t) { return t.isLockedFromEditing() == 1; }, false},
        {"colour", [](VisualTool& t) { t.setColour({1, 2, 3, 0, 0}); },
         [](const KvCoefficient& c) { return c.colour() == CoefficientColour{1, 2, 3, 0, 0}; },
         [](const VisualTool& t) { return t.colour() == CoefficientColour{1, 2, 3, 0, 0}; }, false},
        {"note", [](VisualTool& t) { t.setNote(L"n"); }, [](const KvCoefficient& c) { return c.note() == L"n"; },
         [](const VisualTool& t) { return t.note() == L"n"; }, false},
        {"made on a locked test", [](VisualTool& t) { t.setReadOnly(true); },
         [](const KvCoefficient& c) { return c.isReadOnly(); }, [](const VisualTool& t) { return t.isReadOnly(); },
         true},
        {"algorithm", [](VisualTool& t) { t.setAlgorithmName(L"AlgoX"); },
         [](const KvCoefficient& c) { return c.getCurrentAlgorithmId() == L"AlgoX"; }, nullptr, false},
        {"sensitivity", [](VisualTool& t) { t.setSensitivity(42.0); },
         [](const KvCoefficient& c) { return c.getSensitivity() == 42.0; }, nullptr, false},
        {"percent drop", [](VisualTool& t) { t.setPercentDrop(33.0); },
         [](const KvCoefficient& c) { return c.getPercentDrop() == 33.0; }, nullptr, false},
        {"drop rate", [](VisualTool& t) { t.setDropRate(3.0); },
         [](const KvCoefficient& c) { return c.getDropRate() == 3.0; }, nullptr, false},
        {"index constraint", [](VisualTool& t) { t.setIndexConstraint(5); },
         [](const KvCoefficient& c) { return c.getIndexConstraint() == 5; }, nullptr, false},
        {"offset yield", [](VisualTool& t) { t.setPercentOffsetYield(0.5); },
         [](const KvCoefficient& c) { return c.getPercentOffsetYield() == 0.5; }, nullptr, false},
    };
    return settings;
}

// The parameter is the number of coefficients the tool is given.
class ForwardingTest : public ToolTest, public ::testing::WithParamInterface<int> {};

TEST_P(ForwardingTest, EverySettingReachesEveryCoefficientAndReadsBackFromTheFirst) {
    for (const ForwardedSetting& setting : Settings()) {
        SCOPED_TRACE(setting.name);
        ProbeTool tool;
        for (int i = 0; i < GetParam(); ++i)
            tool.addCoefficient(MakeCounted<KvCoefficient>());
        setting.apply(tool);
        // With a count of 0 this loop has nothing to check, and the row rests on the read-back
        // below.
        for (const KvCoefficientPtr& coefficient : tool.m_coefficients)
            EXPECT_TRUE(setting.taken(*coefficient));
        // A row built with nullptr holds an empty std::function, which tests as false; calling it
        // would throw.
        if (setting.readBack) {
            // With coefficients the value must come back. Without any it comes back just for the
            // rows that say so: a pin mode of 2 is lost, while a left indent of 0.25 is still
            // there.
            EXPECT_EQ(setting.readBack(tool), GetParam() > 0 || setting.keptWithoutCoefficient);
        }
    }
}

// None, one, and several, so that the first coefficient is checked both alone and with others
// behind it.
INSTANTIATE_TEST_SUITE_P(Coefficients, ForwardingTest, ::testing::Values(0, 1, 3));

TEST_F(ToolTest, ToolWithoutCoefficientAnswersTheNeutralValues) {
    ProbeTool tool;
    RangeTool range;
    EXPECT_EQ(tool.getMarkupTextHeightRows(), 1);
    // An index of -1.0 stands for no scope position. The plain tool still says that it has a start
    // index, so a caller cannot take that answer as proof of a usable number.
    EXPECT_EQ(tool.getScopeStartIndex(), -1.0);
    EXPECT_EQ(tool.getScopeEndIndex(), -1.0);
    EXPECT_TRUE(tool.hasScopeStartIndex());
    EXPECT_TRUE(tool.hasScopeEndIndex());
    EXPECT_FALSE(range.hasScopeStartIndex()) << "the shared override reads the missing value as undefined";
    EXPECT_EQ(range.rangeMarkerCount(), 2);
    EXPECT_EQ(tool.getInfoBoxDisplayRectanglePinned(), 0);
    EXPECT_EQ(tool.getSlopeId(), L"");
    EXPECT_EQ(tool.note(), L"");
    EXPECT_EQ(tool.getTitleText(), L"");
    EXPECT_EQ(tool.getStartPositionLabel(), L"");
    EXPECT_EQ(tool.firstValuePair(), CoefficientValuePair());
    EXPECT_EQ(tool.secondPoint(), CoefficientPoint());
    EXPECT_FALSE(tool.isValueSet());
    EXPECT_FALSE(tool.isHitAt(1.0, 1.0));
    EXPECT_FALSE(tool.showsInBodyPasses(kLoadDistance));
    EXPECT_FALSE(tool.hasInputAxis());
    EXPECT_FALSE(tool.canDraw()) << "a selected run is not enough without a coefficient";
}

TEST_F(ToolTest, QuestionsAreAnsweredByTheFirstCoefficient) {
    ProbeTool tool;
    for (int i = 0; i < 3; ++i)
        tool.addCoefficient(MakeCounted<KvCoefficient>());
    // Writes 2 into all three coefficients, then the next line changes the first to 6. Reading 6
    // from the tool and 2 from the last one shows that the answer is neither a copy kept in the
    // tool nor taken from the end of the list.
    tool.setMarkupTextHeightRows(2);
    tool.coefficientAt(0)->setMarkupTextHeightRows(6);
    tool.coefficientAt(0)->setScopeIndexes(3.0, 9.0, 5.0);
    tool.coefficientAt(1)->setScopeIndexes(4.0, 8.0, 5.0);
    EXPECT_EQ(tool.getMarkupTextHeightRows(), 6);
    EXPECT_EQ(tool.getScopeStartIndex(), 3.0);
    EXPECT_EQ(tool.getScopeEndIndex(), 9.0);
    EXPECT_EQ(tool.coefficientAt(2)->getMarkupTextHeightRows(), 2);
}

// The state is taken apart step by step and not restored: first the samples go, then the
// selection, then the current test. The later checks therefore also show that the question can be
// asked with no selected run and with no test at all.
TEST_F(ToolTest, CanDrawNeedsATestASelectedRunWithSamplesAndACoefficient) {
    ProbeTool tool;
    tool.addCoefficient(MakeCounted<KvCoefficient>());
    EXPECT_TRUE(tool.canDraw());
    gKvTestPtr->runs().front()->samples().clear();
    EXPECT_FALSE(tool.canDraw());
    gKvTestPtr->runs().front()->setSelected(0);
    EXPECT_FALSE(tool.canDraw());
    gKvTestPtr.reset();
    EXPECT_FALSE(tool.canDraw());
}

TEST_F(ToolTest, MarkersAreTheFirstCoefficientsSpans) {
    ProbeTool tool;
    std::int32_t anchor = 0;
    std::vector<double> starts;
    std::vector<double> ends;
    // Caught by hand and not with EXPECT_THROW because the message text is checked as well.
    try {
        tool.getMarkers(anchor, starts, ends);
        FAIL() << "a tool without coefficient must throw";
    } catch (const BaseException& error) {
        EXPECT_STREQ(error.message(), "operator->() NULL PTR");
    }
    auto coefficient = MakeCounted<KvCoefficient>();
    tool.addCoefficient(coefficient);
    // A coefficient without working lists gives false, which is an ordinary answer, whereas a
    // missing coefficient throws.
    EXPECT_FALSE(tool.getMarkers(anchor, starts, ends));
    // The first list holds the starts and the second the ends, matched by position: the spans are
    // 2.0 to 3.0 and 6.0 to 7.0.
    coefficient->setWorkingLists({2.0, 6.0}, {3.0, 7.0});
    ASSERT_TRUE(tool.getMarkers(anchor, starts, ends));
    EXPECT_EQ(anchor, 5);
    EXPECT_EQ(starts, (std::vector<double>{2.0, 6.0}));
    EXPECT_EQ(ends, (std::vector<double>{3.0, 7.0}));
    // Averaging changes the anchor from 5 to 4; the spans still come from the same coefficient.
    tool.m_averaging = true;
    ASSERT_TRUE(tool.getMarkers(anchor, starts, ends));
    EXPECT_EQ(anchor, 4);
}

TEST_F(ToolTest, HitOnTheGraphWhenAnyCoefficientIsHit) {
    // Ignores the point and gives a fixed answer, so the test is about how the tool combines the
    // answers and not about geometry.
    struct HitResult : KvCoefficient {
        explicit HitResult(bool hit) : m_hit(hit) {}
        bool isHitAt(double, double) const override { return m_hit; }
        bool m_hit;
    };
    ProbeTool tool;
    tool.addCoefficient(KvCoefficientPtr(new HitResult(false)));
    EXPECT_FALSE(tool.isHitAt(1.0, 2.0));
    // The first coefficient still says no, so a true result means that the tool went on to the
    // second.
    tool.addCoefficient(KvCoefficientPtr(new HitResult(true)));
    EXPECT_TRUE(tool.isHitAt(1.0, 2.0));
}

// ---- locating and texts

TEST_F(ToolTest, LocatingAScopeWritesTheRunPointIntoThePosition) {
    ProbeTool tool;
    // Starting values that no expected result uses, so that an untouched output can be told from a
    // written one.
    double x = -7.0;
    double y = -7.0;
    CurvePosition position;
    EXPECT_THROW(tool.locatePositionOnRun(kLoadDistance, 0, x, y, position), BaseException);

    auto coefficient = toolCoefficient(L"T");
    tool.addCoefficient(coefficient);
    // The helper gave the coefficient two scopes, with indexes 0 and 1, so index 2 is one past the
    // end. That is passed over silently, while a tool without a coefficient throws.
    tool.locatePositionOnRun(kLoadDistance, 2, x, y, position);
    EXPECT_EQ(x, -7.0) << "no third scope, nothing changes";

    // Anchored on the run's result "A" at sample 4, plus 3.0 along the distance.
    auto anchor = MakeCounted<PointResult>(L"A", 4.0, kDistanceKind, nullptr);
    // Replaces the run's results with the anchor alone; the shown runs are rebuilt after this and
    // before the tool looks for the label.
    gKvTestPtr->runs().front()->coefficients() = {anchor};
    gKvTestPtr->rebuildShownRuns();
    const KvScopePtr scope = coefficient->getScope(0);
    // The scope names its anchor by label. With the connect code for adding, the offset is put on
    // top of the anchor's distance: 4.0 + 3.0 = 7.0.
    scope->field().fromWideString(L"A");
    scope->setConnectCode(0, L"KbAdd");
    scope->fromOffset()->setDouble(3.0);
    tool.locatePositionOnRun(kLoadDistance, 0, x, y, position);
    // The run climbs one unit of load for each unit of distance and sample, so distance 7.0 is
    // also load 7.0 and sample 7. The samples are stored as floats, hence the tolerance.
    EXPECT_NEAR(x, 7.0, 1e-5);
    EXPECT_NEAR(y, 7.0, 1e-5);
    EXPECT_EQ(position.sampleIndex, 7);
    EXPECT_NEAR(position.x, 7.0, 1e-5);
}

// One start label: what the scope refers to, how it is connected, and the text that should come
// out.
struct LabelCase {
    const char* name;
    std::wstring scopeText;
    std::wstring connectCode;
    std::wstring label;
};

// A scope text that is a label becomes the start of the text, with a sign for adding or
// subtracting and nothing for standing at the anchor. A step number has no label to show, so the
// name of the channel the position is anchored by is used instead: Distance, because the anchor is
// by x, and not Load.
TEST_F(ToolTest, StartLabelNamesTheAnchorAndItsConnection) {
    const LabelCase cases[] = {
        {"plus", L"A", L"KbAdd", L"A + "},
        {"minus", L"A", L"KbSubtract", L"A - "},
        {"at the anchor", L"A", L"KbAt", L"A"},
        {"a step number", L"1", L"KbAt", L"Distance"},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeTool tool;
        tool.m_startPosition.anchor = GraphAnnotation::kAnchorByX;
        tool.m_startPosition.xChannel = L"Distance";
        tool.m_startPosition.yChannel = L"Load";
        auto coefficient = toolCoefficient(L"T");
        tool.addCoefficient(coefficient);
        // Done on the coefficient's own scope, which is why the check at the end of the loop can
        // see whether asking has altered it.
        coefficient->getScope(0)->field().fromWideString(c.scopeText);
        coefficient->getScope(0)->setConnectCode(0, c.connectCode);
        EXPECT_EQ(tool.getStartPositionLabel(), c.label);
        EXPECT_EQ(coefficient->getScope(0)->connectCode(), c.connectCode) << "asking leaves the scope as it was";
    }
}

TEST_F(ToolTest, ValueTextsFollowTheLoadDirectionOrShowTheAnchorOffset) {
    // Expected texts are made by the same formatter as the tool's, so the test checks which
    // number, sign and kind are chosen and does not depend on the number of decimals.
    const ZendalDisplayFormatManager& formats = ZendalDisplayFormatManager::instance();
    ProbeTool tool;
    tool.m_startPosition.anchor = GraphAnnotation::kAnchorByX;
    tool.m_startPosition.xKind = kDistanceKind;
    tool.m_endPosition.xKind = kDistanceKind;
    // The x and y values differ, so a text built from the wrong axis would not match. Anchored by
    // x, the start shows 4.5 and the end 6.5.
    tool.m_valuePoint = {4.5, 9.0};
    tool.m_endValuePoint = {6.5, 11.0};
    auto coefficient = toolCoefficient(L"T");
    tool.addCoefficient(coefficient);

    EXPECT_EQ(tool.getStartPositionValueText(kLoadDistance), formats.formatByKind(4.5, kDistanceKind));
    // A reversed load direction turns 4.5 into -4.5 on the load-distance graph.
    m_queries.m_direction = -1;
    EXPECT_EQ(tool.getStartPositionValueText(kLoadDistance), formats.formatByKind(-4.5, kDistanceKind));
    EXPECT_EQ(tool.getEndPositionValueText(kLoadDistance), formats.formatByKind(-6.5, kDistanceKind));
    EXPECT_EQ(tool.getStartPositionValueText(1), formats.formatByKind(4.5, kDistanceKind))
        << "load over time keeps the x sign";

    // Once the scope refers to a label, the text shows the offset from it, 2.5, in place of the
    // point's 4.5. The direction is still -1 here, so the offset is shown without the change of
    // sign.
    coefficient->getScope(0)->field().fromWideString(L"A");
    coefficient->getScope(0)->fromOffset()->setDouble(2.5);
    EXPECT_EQ(tool.getStartPositionValueText(kLoadDistance), formats.formatByKind(2.5, kDistanceKind));
}

// ---- drag edits

struct DragCase {
    const char* name;
    double y;
    bool fromTop;
    double expected;
};

class DragTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        ZendalOSServices::install(&m_services);
        for (int i = 0; i < 3; ++i)
            m_tool.addCoefficient(MakeCounted<KvCoefficient>());
        // The setters act on a drag of the point; in another edit state they leave the
        // coefficients alone.
        m_tool.m_editState = GraphAnnotation::kEditPoint;
    }
    void TearDown() override {
        // The recorder is a member of this fixture, so it is taken out before the fixture is
        // destroyed and the installed pointer would dangle.
        ZendalOSServices::install(nullptr);
        ToolTest::TearDown();
    }
    // Takes the getter as a member pointer so that one helper serves sensitivity, percent drop and
    // offset yield, and looks at each coefficient instead of asking the tool.
    void expectOnAll(double (KvCoefficient::*getter)() const, double expected) {
        for (const KvCoefficientPtr& coefficient : m_tool.m_coefficients)
            EXPECT_NEAR(((*coefficient).*getter)(), expected, 1e-9);
    }

    struct LogServices : ZendalOSServices {
        // Keeps the lines in memory, so a test can check the wording as well as the absence of any
        // output.
        void writeDebugLog(const std::wstring& text) override { lines.push_back(text); }
        std::vector<std::wstring> lines;
    } m_services;
    ProbeTool m_tool;
};

TEST_F(DragTest, SensitivityIsTheClampedShareOfTheRunsRange) {
    // The run's load runs 0 to 20.
    const DragCase cases[] = {
        {"above the maximum, from the top", 25.0, true, 0.0},
        {"below the minimum, from the top", -5.0, true, 100.0},
        {"a quarter down", 15.0, true, 25.0},
        {"a quarter up, from the bottom", 5.0, false, 25.0},
    };
    // From the top, a load of 15 gives (20 - 15) / 20 = 25 percent; from the bottom, 5 / 20 is
    // also 25. A load of 25 from the top would be -25 and is raised to 0, and -5 would be 125 and
    // is cut to 100.
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages pile up over the cases, so they are cleared to let each case prove that it
        // posts exactly one.
        m_poster.m_messages.clear();
        m_tool.m_pointPosition.y = c.y;
        m_tool.setSensitivityFromDrag(kLoadDistance, c.fromTop);
        expectOnAll(&KvCoefficient::getSensitivity, c.expected);
        EXPECT_EQ(postedIds(), std::vector<std::wstring>{L"UpdateVisibleFieldsNoRecalc"});
    }
    ASSERT_FALSE(m_services.lines.empty());
    // The log is not cleared between the cases, so the last line belongs to the last case.
    EXPECT_EQ(m_services.lines.back(), L"Setting sensitivity: 25\n");
}

// The same share of the range as for sensitivity, but a load of 25 from the bottom stays at 25 /
// 20 = 125 percent. This setter also posts a different message id and writes no log line.
TEST_F(DragTest, PercentDropIsNotClamped) {
    const DragCase cases[] = {
        {"above the maximum, from the bottom", 25.0, false, 125.0},
        {"a quarter down, from the top", 15.0, true, 25.0},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_poster.m_messages.clear();
        m_tool.m_pointPosition.y = c.y;
        m_tool.setPercentDropFromDrag(kLoadDistance, c.fromTop);
        expectOnAll(&KvCoefficient::getPercentDrop, c.expected);
        EXPECT_EQ(postedIds(), std::vector<std::wstring>{L"UpdateVisibleFields"});
    }
    EXPECT_TRUE(m_services.lines.empty());
}

TEST_F(DragTest, OffsetYieldIsATenthOfThePointsX) {
    // The x position times 0.1 gives the setting: 2.0 becomes 0.2. The run's range plays no part
    // in it.
    m_tool.m_pointPosition.x = 2.0;
    m_tool.setOffsetYieldFromDrag();
    expectOnAll(&KvCoefficient::getPercentOffsetYield, 0.2);
    EXPECT_EQ(postedIds(), std::vector<std::wstring>{L"UpdateVisibleFields"});
    ASSERT_EQ(m_services.lines.size(), 1u);
    EXPECT_EQ(m_services.lines[0], L"Setting offset yield: 0.2\n");
}

TEST_F(DragTest, NothingChangesWithoutAPointDragOrARangeToMeasureIn) {
    m_tool.m_pointPosition = {};
    m_tool.m_pointPosition.x = 2.0;
    // A drag of the start marker, not of the point, so both setters return without touching
    // anything.
    m_tool.m_editState = GraphAnnotation::kEditStart;
    m_tool.setSensitivityFromDrag(kLoadDistance, true);
    m_tool.setOffsetYieldFromDrag();
    expectOnAll(&KvCoefficient::getSensitivity, 25.0);
    expectOnAll(&KvCoefficient::getPercentOffsetYield, 0.2);

    // A flat run: every load 3.
    m_tool.m_editState = GraphAnnotation::kEditPoint;
    // Writes through the shared sample pointers, so the run itself becomes flat. Highest and
    // lowest load are then equal, and a share of a range of 0 would be a division by zero. The
    // edit state allows a drag again, so the flat range is what stops the setters.
    for (const StreamMessagePtr& sample : gKvTestPtr->runs().front()->samples())
        sample->m_l = 3.0f;
    m_tool.setSensitivityFromDrag(kLoadDistance, true);
    m_tool.setPercentDropFromDrag(kLoadDistance, true);
    expectOnAll(&KvCoefficient::getSensitivity, 25.0);
    expectOnAll(&KvCoefficient::getPercentDrop, 20.0);
    // Nothing was cleared during the test, so this covers the refused drags of both halves.
    EXPECT_TRUE(m_poster.m_messages.empty());
}

} // namespace
