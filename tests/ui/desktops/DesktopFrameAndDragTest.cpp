// The standard desktop's per-frame work on the current test's runs, its keys and its three layout drags.

#include "DesktopsTestSupport.h"

#include "CasePrinting.h"
#include "DesktopManager.h"
#include "KvRun.h"
#include "KvTest.h"
#include "ReadoutSpaceHeight.h"
#include "RecordingRunGraph.h"
#include "SampleMaker.h"
#include "StreamMessage.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>

namespace {

using Texts = std::vector<std::wstring>;
using Range = std::array<double, 4>;

// The recording graph that also takes another's plot range, as the real graph does.
class RangeGraph : public RecordingRunGraph {
public:
    using RecordingRunGraph::RecordingRunGraph;
    // Takes only the four plot bounds; points and data range stay as they were. The reference cast
    // throws std::bad_cast if the source is not a RecordingRunGraph.
    void copyPlotRange(const RunGraph& from) override {
        const auto& other = dynamic_cast<const RecordingRunGraph&>(from);
        m_plotXMin = other.m_plotXMin;
        m_plotXMax = other.m_plotXMax;
        m_plotYMin = other.m_plotYMin;
        m_plotYMax = other.m_plotYMax;
    }
    // The order is x minimum, x maximum, y minimum, y maximum, and the expected ranges in the
    // tests are written in that order.
    Range range() const { return {m_plotXMin, m_plotXMax, m_plotYMin, m_plotYMax}; }
};

// Installed as the graph maker in SetUp, so graphs made during a frame are RangeGraphs too;
// rangeOf casts to that type and relies on it.
RunGraphPtr MakeRangeGraph(std::int32_t kind) {
    return RunGraphPtr(new RangeGraph(kind));
}

// The one distance goes into both m_d and m_fd, so a test gets the same x whichever of the two a
// graph reads.
StreamMessagePtr Sample(std::int32_t timeMs, float distance, float load) {
    StreamMessagePtr sample = MakeSample();
    sample->m_ts = timeMs;
    sample->m_d = distance;
    sample->m_fd = distance;
    sample->m_l = load;
    sample->m_cc = 1;
    return sample;
}

class DesktopFrameTest : public DesktopFixture {
protected:
    void SetUp() override {
        DesktopFixture::SetUp();
        InstallRunGraphMaker(MakeRangeGraph);
        m_test = MakeCounted<KvTest>();
        m_test->setTestFilePath(L"Tests\\Frame.vnttestdef");
        // Kind 3 stands in both views on purpose: a run must still get it once, which gives the
        // kinds 2, 3, 0 in order of first appearance.
        m_test->graphViews() = {KvGraphView{true, -1, {2, 3}, {}}, KvGraphView{true, -1, {3, 0}, {}}};
        gKvTestPtr = m_test;
    }
    // The global pointer is dropped first and the base fixture goes last, the reverse of SetUp.
    // m_test still holds its own reference until the fixture is destroyed.
    void TearDown() override {
        gKvTestPtr.reset();
        InstallRunGraphMaker(nullptr);
        DesktopFixture::TearDown();
    }
    // A stored run with one graph per kind, each with its own plot range.
    KvRunPtr storedRun(bool error, double rangeBase) {
        const KvRunPtr run = MakeCounted<KvRun>();
        run->setError(error, {}, {}, {}, __FILE__, __LINE__);
        // All three graphs of a run get the same four numbers, so a range found later tells which
        // run it came from: base 20 gives 20, 21, 22, 23.
        for (const std::int32_t kind : {2, 3, 0}) {
            auto* graph = new RangeGraph(kind);
            graph->m_plotXMin = rangeBase;
            graph->m_plotXMax = rangeBase + 1;
            graph->m_plotYMin = rangeBase + 2;
            graph->m_plotYMax = rangeBase + 3;
            run->graphs().push_back(RunGraphPtr(graph));
        }
        m_test->runs().push_back(run);
        return run;
    }
    // Both samples are in the run before the first frame, so that frame already has data to take a
    // range from. The caller ends the recording with setRunning(false).
    KvRunPtr recordingRun() {
        const KvRunPtr run = MakeCounted<KvRun>();
        run->addSample(Sample(0, 0.0f, 0.0f));
        run->addSample(Sample(100, 0.5f, 4.0f));
        m_test->setCurrentRun(run);
        m_test->setRunning(true);
        return run;
    }
    static std::vector<std::int32_t> kinds(KvRun& run) {
        std::vector<std::int32_t> found;
        for (const RunGraphPtr& graph : run.graphs())
            found.push_back(graph->graphKind());
        return found;
    }
    // A missing graph makes at() throw and a graph of another type makes the cast throw, so either
    // mistake fails the test instead of reading bad memory.
    static Range rangeOf(KvRun& run, std::size_t index) {
        return dynamic_cast<RangeGraph&>(*run.graphs().at(index)).range();
    }

    KvTestPtr m_test;
};

// The newest stored run, base 30, carries an error and is passed over; the next newest, base 20,
// supplies the ranges. Taking the oldest error-free run would give 10 to 13 instead.
TEST_F(DesktopFrameTest, TheFirstFrameOfARunGivesOneGraphPerKindWithTheNewestErrorFreeRunsRanges) {
    storedRun(false, 10);
    storedRun(false, 20);
    storedRun(true, 30);
    const KvRunPtr run = recordingRun();
    m_desktop->animate();
    EXPECT_EQ(kinds(*run), (std::vector<std::int32_t>{2, 3, 0}));
    for (std::size_t index = 0; index < 3; ++index)
        EXPECT_EQ(rangeOf(*run, index), (Range{20, 21, 22, 23})) << index;
    m_test->setRunning(false);
}

TEST_F(DesktopFrameTest, WhenEveryRunFailedTheGraphsKeepTheirOwnRanges) {
    storedRun(true, 10);
    const KvRunPtr run = recordingRun();
    m_desktop->animate();
    // This has to stop the test on a mismatch, because the next check reads the graph at index 0.
    ASSERT_EQ(run->graphs().size(), 3u);
    // Load against distance from the two samples: 0 to 0.5 by 0 to 4.
    EXPECT_EQ(rangeOf(*run, 0), (Range{0, 0.5, 0, 4}));
    m_test->setRunning(false);
}

TEST_F(DesktopFrameTest, LaterFramesRefillTheGraphsAndWidenThemToNewData) {
    const KvRunPtr run = recordingRun();
    m_desktop->animate();
    run->addSample(Sample(200, 2.0f, 9.0f));
    m_desktop->animate();
    const auto& graph = dynamic_cast<RangeGraph&>(*run->graphs().at(0));
    // Three points show that the second frame did not add the whole run on top of the first
    // frame's two, which would make five. The new sample at 2 by 9 raises the maxima from 0.5 and
    // 4, while the minima stay 0.
    EXPECT_EQ(graph.m_points.size(), 3u);
    EXPECT_EQ(graph.range(), (Range{0, 2, 0, 9}));
    EXPECT_EQ(run->graphs().size(), 3u) << "no graph added twice";
    m_test->setRunning(false);
}

// The pane shows the run being recorded, so that run is the one refreshed, not a stored one selected.
TEST_F(DesktopFrameTest, WhileRunningOnlyTheRecordedRunIsRefreshed) {
    const KvRunPtr first = storedRun(false, 1);
    const KvRunPtr second = storedRun(false, 2);
    // The stored runs start without graphs, so a graph found on either after the frame would prove
    // that it was refreshed. One is selected and the other multi-selected to cover both kinds of
    // selection.
    first->graphs().clear();
    second->graphs().clear();
    first->setSelected(1);
    second->setMultiSelected(1);
    const KvRunPtr recorded = recordingRun();
    m_desktop->animate();
    EXPECT_EQ(recorded->graphs().size(), 3u);
    EXPECT_TRUE(first->graphs().empty());
    EXPECT_TRUE(second->graphs().empty());
    m_test->setRunning(false);
}

TEST_F(DesktopFrameTest, AStoppedTestTakesWhatTheLoaderDeliveredForItsSelectedRuns) {
    const KvRunPtr delivered = storedRun(false, 1);
    const KvRunPtr loading = storedRun(false, 2);
    for (const KvRunPtr& run : {delivered, loading})
        run->loadedSamples().push_back(Sample(100, 1.0f, 1.0f));
    // Both runs are selected and have one sample waiting, so the loading state alone decides: at 3
    // the frame takes the samples over, at 1 it leaves them.
    delivered->setLoading(3);
    loading->setLoading(1);
    delivered->setSelected(1);
    loading->setMultiSelected(1);
    m_desktop->animate();
    EXPECT_TRUE(delivered->hasSamples());
    EXPECT_FALSE(loading->hasSamples()) << "still loading";
}

// ---- keys

TEST_F(DesktopFixture, EnterEscapeAndControlAPostTheirCommands) {
    struct Key {
        char16_t character;
        bool control;
        Texts posts;
        int sounds;
        bool taken;
    };
    const Key keys[] = {
        {13, false, {L"KeyboardEnterField"}, 1, true},
        {27, false, {L"Cancel"}, 1, true},
        {u'a', true, {L"ZodiSelectAll"}, 0, true},
        {u'A', true, {L"ZodiSelectAll"}, 0, true},
        {u'a', false, {}, 0, false},
    };
    for (const Key& key : keys) {
        // The control state comes from the key source and not from the event, so it must be set
        // before the event is handled. The same 'a' selects all with control down and is not taken
        // with it up.
        m_keys->m_control = key.control;
        const ZendalLayoutEvent event(ZendalLayoutEvent::kCharacter, key.character);
        EXPECT_TRUE(m_desktop->acceptsPointerEvent(event));
        // Posts and sounds pile up over the loop, so each key is measured from a mark taken just
        // before it.
        const std::size_t mark = postMark();
        const int sounds = m_product.m_pressSounds;
        int close = 0;
        EXPECT_EQ(m_desktop->handleInput(event, &close), key.taken) << static_cast<int>(key.character);
        EXPECT_EQ(postedSinceMark(mark), key.posts) << static_cast<int>(key.character);
        EXPECT_EQ(m_product.m_pressSounds - sounds, key.sounds) << static_cast<int>(key.character);
    }
    // Control is up here, as it was for the plain 'a' that was accepted but not taken. So
    // acceptance depends on the character, and handleInput makes the final choice.
    EXPECT_FALSE(m_desktop->acceptsPointerEvent(ZendalLayoutEvent(ZendalLayoutEvent::kCharacter, u'b')));
}

// ---- drags

class DragTest : public DesktopFixture {
protected:
    // The readout space height is set through a free function and outlives the fixture, so it is
    // zeroed before and after each test to keep one test's limit out of the next.
    void SetUp() override {
        DesktopFixture::SetUp();
        SetReadoutSpaceHeight(0);
    }
    void TearDown() override {
        SetReadoutSpaceHeight(0);
        DesktopFixture::TearDown();
    }
    void setValue(const wchar_t* key, int value) {
        DesktopManager::instance().desktop()->setFieldText(ZendalDataGuid(key), std::to_wstring(value));
    }
    // Reads the field's text back as a number; std::stoi throws if the text does not start with
    // one, so a field left empty fails the test.
    int value(const wchar_t* key) {
        return std::stoi(DesktopManager::instance().desktop()->fieldText(ZendalDataGuid(key)));
    }
    // Also checks that the move is accepted, so it may be called only while a drag is active; once
    // released, the desktop refuses pointer moves.
    void move(int x, int y) {
        int close = 0;
        const ZendalLayoutEvent event(ZendalLayoutEvent::kPointerMove, x, y);
        EXPECT_TRUE(m_desktop->acceptsPointerEvent(event));
        m_desktop->handleInput(event, &close);
    }
    void release() {
        int close = 0;
        m_desktop->handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kLeftUp, 0, 0), &close);
    }
};

// The moves are absolute x positions, not steps. The first only sets the starting point, so a case
// needs at least two to change the width.
struct HorizontalCase {
    const char* name;
    const wchar_t* direction;
    int start;
    std::vector<int> moves;
    int expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name on failure instead
// of the struct's raw bytes.
void PrintTo(const HorizontalCase& c, std::ostream* out) {
    *out << c.name;
}

// Direction 1 follows the pointer between 312 and 600: from 400, the moves 100, 130, 110 add 30
// and take 20, giving 410. The other directions go against the pointer between 100 and 250: from
// 200, moving 300 to 280 adds 20, giving 220.
const HorizontalCase kHorizontalCases[] = {
    {"RightGrowsByTheMoves", L"1", 400, {100, 130, 110}, 410},
    {"RightStopsAt600", L"1", 400, {0, 900}, 600},
    {"RightStopsAt312", L"1", 400, {900, 0}, 312},
    {"LeftGrowsByMovingLeft", L"0", 200, {300, 280}, 220},
    {"OtherStopsAt250", L"", 200, {900, 0}, 250},
    {"OtherStopsAt100", L"-1", 200, {0, 900}, 100},
};

class HorizontalDragTest : public DragTest, public testing::WithParamInterface<HorizontalCase> {};

TEST_P(HorizontalDragTest, MovesAndClamps) {
    const HorizontalCase& c = GetParam();
    setValue(L"DesktopLeftRowWidth", c.start);
    EXPECT_EQ(send(L"ChangeDesktopLayoutStart", {L"DesktopLeftRowWidth", c.direction}), 6200);
    // The capture lasts from the start message until the button goes up, after which pointer moves
    // are no longer accepted.
    EXPECT_TRUE(m_desktop->hasMouseCapture());
    for (const int x : c.moves)
        move(x, 0);
    EXPECT_EQ(value(L"DesktopLeftRowWidth"), c.expected);
    release();
    EXPECT_FALSE(m_desktop->layoutDragActive());
    EXPECT_FALSE(m_desktop->hasMouseCapture());
    EXPECT_FALSE(m_desktop->acceptsPointerEvent(ZendalLayoutEvent(ZendalLayoutEvent::kPointerMove, 1, 1)));
}

// GoogleTest allows only letters, digits and underscores in these names and wants them unique, so
// the case names must keep to that.
INSTANTIATE_TEST_SUITE_P(Horizontal, HorizontalDragTest, testing::ValuesIn(kHorizontalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragTest, TheReadoutHeightMovesByTheFirstStepAtOnceAndStaysBetweenItsLimits) {
    struct Start {
        const wchar_t* step;
        int moved;
    };
    SetReadoutSpaceHeight(600);
    // The start message itself applies the step, before any pointer event: 200 with 25 gives 225
    // and with -30 gives 170. Text that is no number and a step of 0 both count as 1, giving 201.
    for (const Start& start : {Start{L"25", 225}, Start{L"abc", 201}, Start{L"0", 201}, Start{L"-30", 170}}) {
        setValue(L"DroHeight", 200);
        send(L"ChangeDesktopLayoutStartY", {L"DroHeight", L"1", start.step});
        EXPECT_EQ(value(L"DroHeight"), start.moved) << start.step;
        // The first move only records where the pointer is.
        move(0, 300);
        EXPECT_EQ(value(L"DroHeight"), start.moved) << start.step;
        release();
    }
    setValue(L"DroHeight", 200);
    // The start makes the height 201 and the move to 300 sets the reference. Moving to 900 would
    // add 600, so the height stops at 600 - 100 = 500; moving to -900 would take it far below
    // zero, so it stops at 110.
    send(L"ChangeDesktopLayoutStartY", {L"DroHeight", L"1", L"0"});
    move(0, 300);
    move(0, 900);
    EXPECT_EQ(value(L"DroHeight"), 500) << "ReadoutSpaceHeight - 100";
    move(0, -900);
    EXPECT_EQ(value(L"DroHeight"), 110);
    release();
    EXPECT_FALSE(m_desktop->heightDragActive());
}

// The upper limit here is 150 - 100 = 50, below the floor of 110. The floor wins, so 130 plus the
// step of 5 ends at 110, not at 135 or 50.
TEST_F(DragTest, ASmallReadoutSpaceLeavesTheFloorOf110) {
    SetReadoutSpaceHeight(150);
    setValue(L"DroHeight", 130);
    send(L"ChangeDesktopLayoutStartY", {L"DroHeight", L"1", L"5"});
    EXPECT_EQ(value(L"DroHeight"), 110);
}

// The sign is opposite to the readout height's: the first step of 10 takes 100 to 90, and moving
// down from 100 to 140 takes off 40, giving 50. Going on to 400 would pass zero, so the height
// stops at 32.
TEST_F(DragTest, TheStatisticsViewShrinksWhenDraggedDownButNotBelow32) {
    setValue(L"DesktopSigmaViewHeight", 100);
    send(L"ChangeDesktopLayoutStartSigmaY", {L"DesktopSigmaViewHeight", L"1", L"10"});
    EXPECT_EQ(value(L"DesktopSigmaViewHeight"), 90);
    EXPECT_TRUE(m_desktop->sigmaDragActive());
    move(0, 100);
    move(0, 140);
    EXPECT_EQ(value(L"DesktopSigmaViewHeight"), 50);
    move(0, 400);
    EXPECT_EQ(value(L"DesktopSigmaViewHeight"), 32);
    release();
    EXPECT_FALSE(m_desktop->sigmaDragActive());
}

} // namespace
