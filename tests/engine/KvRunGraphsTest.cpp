/*
 * Checks how a run turns its samples into graph points and how a position on a curve is found from
 * them. Runs are built from short sample lists, and a recording graph stands in for the drawn one,
 * so points, colours and plot ranges can be read back after addGraph, fillGraph or
 * setColourByIndex. The curve queries also depend on the global current test and on the fixture's
 * load direction, which some tests take away to reach the failure paths.
 */
#include "KvRun.h"

#include "RecordingRunGraph.h"
#include "RunCurveFixture.h"

#include <gtest/gtest.h>

namespace {

// The cast is to a reference, so a graph of another type throws std::bad_cast instead of giving a
// null pointer.
RecordingRunGraph& Recorded(const RunGraphPtr& graph) {
    return dynamic_cast<RecordingRunGraph&>(*graph);
}

class KvRunGraphsTest : public RunCurveTest {
protected:
    KvRunPtr runWith(const std::vector<SampleValues>& values) {
        KvRunPtr run = MakeCounted<KvRun>();
        run->samples() = MakeSamples(values);
        // Marks 100, 101 and so on differ from the sample indexes, so a recorded point shows which
        // sample it came from.
        for (std::size_t i = 0; i < run->samples().size(); ++i)
            run->samples()[i]->m_cc = static_cast<std::int32_t>(100 + i);
        return run;
    }
    ScopedRecordingGraphMaker m_maker;
};

TEST_F(KvRunGraphsTest, ColourOfRunIndexPassesComponentsPast255On) {
    struct Case {
        std::int32_t index;
        std::int32_t red, green, blue;
    } const cases[] = {
        {0, 0, 0, 0}, {7, 64, 64, 64}, {8, 64, 255, 64}, {10, 255, 165, 64}, {49, 256, 256, 256}, {54, 256, 128, 128},
    };
    for (const Case& c : cases) {
        KvRunPtr run = runWith({});
        // The graph is added before the colour is set, so the checks on it prove that
        // setColourByIndex also reaches graphs the run already has.
        run->addGraph(1, 2);
        run->setColourByIndex(c.index);
        SCOPED_TRACE(c.index);
        EXPECT_EQ(run->runColour().red, c.red);
        EXPECT_EQ(run->runColour().green, c.green);
        EXPECT_EQ(run->runColour().blue, c.blue);
        EXPECT_EQ(run->appliedColour(), run->runColour());
        const NimbralOSColor& given = Recorded(run->graphs()[0]).m_colour;
        EXPECT_EQ(given.m_red, c.red);
        EXPECT_EQ(given.m_green, c.green);
        EXPECT_EQ(given.m_blue, c.blue);
        EXPECT_EQ(given.m_transparency, 0);
        EXPECT_FALSE(given.m_none);
    }
}

TEST_F(KvRunGraphsTest, AddGraphFillsOnePointPerSampleWithItsMarkAndTheAppliedColour) {
    // In each sample the third value becomes y and the fourth x of curve 2, and the fifth becomes
    // y of curve 7. With direction -1 the first sample gives (-1, -2) and (1, 7).
    KvRunPtr run = runWith({{1, 1000, 2.0f, 1.0f, 7.0f}, {2, 2000, 6.0f, 3.0f, 9.0f}});
    run->appliedColour().red = 12;
    run->appliedColour().green = 34;
    run->appliedColour().blue = 56;
    // Compression: the load-distance curve is mirrored, the mass curves are not.
    run->addGraph(-1, 2);
    run->addGraph(-1, 7);
    ASSERT_EQ(run->graphs().size(), 2u);
    const RecordingRunGraph& loadDistance = Recorded(run->graphs()[0]);
    EXPECT_EQ(loadDistance.m_points, (std::vector<RecordingRunGraph::Point>{{-1.0, -2.0, 100}, {-3.0, -6.0, 101}}));
    const RecordingRunGraph& mass = Recorded(run->graphs()[1]);
    EXPECT_EQ(mass.m_points, (std::vector<RecordingRunGraph::Point>{{1.0, 7.0, 100}, {3.0, 9.0, 101}}));
    EXPECT_EQ(mass.m_runKey, run->runId());
    EXPECT_EQ(mass.m_thinnedWith, std::vector<double>{1.0});
    EXPECT_EQ(mass.m_plotXMin, 1.0);
    EXPECT_EQ(mass.m_plotYMax, 9.0);
    EXPECT_EQ(mass.m_colour.m_red, 12);
    EXPECT_EQ(mass.m_colour.m_blue, 56);

    // A refill starts from an empty plot range, so its points lie outside it until it is widened.
    run->samples().push_back(MakeSamples({{3, 3000, 1.0f, 5.0f, 11.0f}})[0]);
    EXPECT_TRUE(run->fillGraph(-1, run->graphs()[1]));
    EXPECT_EQ(Recorded(run->graphs()[1]).m_points.size(), 3u);
    GraphWidenToData(run->graphs()[1]);
    EXPECT_EQ(Recorded(run->graphs()[1]).m_plotYMin, 7.0);
    EXPECT_EQ(Recorded(run->graphs()[1]).m_plotYMax, 11.0);
    // A run without samples empties the graph and reports nothing outside.
    EXPECT_FALSE(runWith({})->fillGraph(1, run->graphs()[1]));
    EXPECT_TRUE(Recorded(run->graphs()[1]).m_points.empty());

    run->clearGraphs();
    EXPECT_TRUE(run->graphs().empty());
}

TEST_F(KvRunGraphsTest, WithoutAGraphMakerARunGetsNoGraph) {
    // With no maker installed, addGraph must leave the list empty and not append a null graph.
    InstallRunGraphMaker(nullptr);
    KvRunPtr run = runWith({{1, 0, 1.0f, 1.0f}});
    run->addGraph(1, 2);
    EXPECT_TRUE(run->graphs().empty());
}

TEST_F(KvRunGraphsTest, CurvePositionsAlongXAndY) {
    // Load-distance points (1, 2), (2, 5), (3, 8) in tension.
    KvRunPtr run = runWith({{1, 0, 2.0f, 1.0f}, {2, 0, 5.0f, 2.0f}, {3, 0, 8.0f, 3.0f}});
    // Along x the index is that of the first point at or beyond x, so 1.5 gives 1, and past the
    // end it stays at the last, 2. The anchor there is 5 for a point above the curve and 6 for one
    // below, but 9.0 gives 6 even with y at 100. Along y, 5 + 4e-8 still counts as equal to 5 and
    // gives anchor 0, 6 falls before the sample at 8, and 9 stays at the last with anchor 5.
    struct Case {
        const char* name;
        bool alongX;
        double x, y;
        std::int32_t index, anchor;
    } const cases[] = {
        {"x between, point above", true, 1.5, 6.0, 1, 5},
        {"x equal, point below", true, 2.0, 4.0, 1, 6},
        {"x beyond the last", true, 9.0, 100.0, 2, 6},
        {"y equal", false, 0.5, 5.0 + 4e-8, 1, 0},
        {"y between", false, 0.5, 6.0, 2, 6},
        {"y above every point", false, 0.5, 9.0, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CurvePosition position = c.alongX ? run->curvePositionAtX(c.x, c.y, 2) : run->curvePositionAtY(c.x, c.y, 2);
        EXPECT_EQ(position.sampleIndex, c.index);
        EXPECT_EQ(position.anchor, c.anchor);
        // The position carries the point that was asked for, not the sample's: (9, 100) comes back
        // although the last sample lies at (3, 8).
        EXPECT_EQ(position.x, c.x);
        EXPECT_EQ(position.y, c.y);
        EXPECT_EQ(position.yKind, 1);
        EXPECT_EQ(position.xKind, 2);
    }
    const CurvePosition mass = run->curvePositionAtYCopy(0.0, 0.0, 6);
    EXPECT_EQ(mass.yChannel, L"M");
    EXPECT_EQ(mass.yKind, 35);
    EXPECT_EQ(mass.xKind, 3);

    // Without samples the default position; without a load direction no index.
    EXPECT_EQ(runWith({})->curvePositionAtX(1.0, 2.0, 2), CurvePosition());
    m_queries.m_direction = 0;
    const CurvePosition undirected = run->curvePositionAtX(1.0, 2.0, 2);
    EXPECT_EQ(undirected.sampleIndex, -1);
    EXPECT_EQ(undirected.anchor, 0);
}

TEST_F(KvRunGraphsTest, CurvePositionWithoutACurrentTestThrows) {
    KvRunPtr run = runWith({{1, 0, 2.0f, 1.0f}, {2, 0, 5.0f, 2.0f}});
    gKvTestPtr.reset();
    EXPECT_THROW(run->curvePositionAtX(1.0, 1.0, 2), BaseException);
}

TEST_F(KvRunGraphsTest, SelectedRunCurveIsTheFirstSelectedRunsSeries) {
    // The old point shows that a successful call replaces the content of the vector and does not
    // append to it.
    std::vector<Vantrel::Geometry::Point2> points{{9.0, 9.0}};
    EXPECT_FALSE(SelectedRunCurvePoints(2, points));
    KvRunPtr other = runWith({{1, 0, 1.0f, 1.0f}});
    KvRunPtr selected = runWith({{1, 0, 2.0f, 1.0f}, {2, 0, 4.0f, 3.0f}});
    gKvTestPtr->runs() = {other, selected, runWith({{1, 0, 7.0f, 7.0f}})};
    EXPECT_FALSE(SelectedRunCurvePoints(2, points));
    selected->setSelected(1);
    // The third run is selected too, so the order in the list decides which series is given.
    gKvTestPtr->runs()[2]->setSelected(1);
    ASSERT_TRUE(SelectedRunCurvePoints(2, points));
    EXPECT_EQ(points, (std::vector<Vantrel::Geometry::Point2>{{1.0, 2.0}, {3.0, 4.0}}));
    EXPECT_FALSE(SelectedRunCurvePoints(9, points));
    // Here a missing current test is answered with false, whereas curvePositionAtX throws.
    gKvTestPtr.reset();
    EXPECT_FALSE(SelectedRunCurvePoints(2, points));
}

TEST(CurvePositionRecord, MoveLeavesTheSourceWithoutNames) {
    CurvePosition source;
    source.anchor = 5;
    source.xChannel = L"a";
    source.yChannel = L"b";
    CurvePosition moved(std::move(source));
    EXPECT_EQ(moved.xChannel, L"a");
    EXPECT_EQ(moved.anchor, 5);
    // The standard promises only that a moved-from string is valid, so this pins the stronger
    // result that both names are empty.
    EXPECT_TRUE(source.xChannel.empty()); // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(source.yChannel.empty());  // NOLINT(bugprone-use-after-move)
}

} // namespace
