// Tools added from the graph's toolbar on the curve of a run, as the operator places them.

#include "MainProgramFixture.h"

#include "CoefficientDefinitionView.h"
#include "GraphAnnotations.h"
#include "GraphPlots.h"
#include "GraphWindow.h"
#include "KvRun.h"
#include "KvTest.h"
#include "MainViewGraphs.h"

#include <fstream>

namespace {

// The stage pulls a specimen that peaks at 1.2 mm and falls back before the 2 mm target.
class MainProgramGraphToolsTest : public MainProgramFixture {
protected:
    void beforeStageStarts() override {
        std::ofstream(dataDir() + "/stage/loadprofile.txt")
            << "7\n0 0\n0.5 50\n1.0 80\n1.2 90\n1.5 70\n2.0 40\n3.0 40\n";
    }
};

// A click on the first graph window at the first plot's point `share` of the way along it; a negative
// share clicks its highest point.
bool ClickOnCurve(double share) {
    const auto windows = MainViewGraphs::graphWindowsOf(MainViewGraphs::activeViewWindow());
    GraphWindow* const window = windows.empty() ? nullptr : windows.front().get();
    if (!window || window->plots()->plotCount() == 0)
        return false;
    const GraphPlot::GraphPtr graph = window->plots()->firstGraph();
    if (!graph || graph->pointCount() < 10)
        return false;
    std::size_t index = 0;
    if (share >= 0) {
        index = static_cast<std::size_t>(share * static_cast<double>(graph->pointCount() - 1));
    } else {
        // The highest point.
        for (std::size_t i = 0; i < graph->pointCount(); ++i)
            if (graph->pointAt(i).m_y > graph->pointAt(index).m_y)
                index = i;
    }
    const auto point = graph->pointAt(index);
    const auto device = window->viewMapping().pointToScreen({point.m_x, point.m_y, 0.0});
    ClickAt(*window, static_cast<int>(device.m_x) - window->originX(),
            static_cast<int>(device.m_y) - window->originY());
    return true;
}

} // namespace

TEST_F(MainProgramGraphToolsTest, ASlopeAndAPeakFromTheToolbarPaintWithoutAnException) {
    OperatorScript* script = nullptr;
    ScriptedApplication* application = nullptr;
    const auto post = [](const wchar_t* id) { ScriptedApplication::post(id); };
    int frames = 0;
    std::size_t toolsPlaced = 0;
    std::vector<ScriptedApplication::Step> steps = RunFixtureOnceSteps([] {});
    const std::vector<ScriptedApplication::Step> tools = {
        [&] {
            const KvRunPtr run = gKvTestPtr ? gKvTestPtr->getRun(0) : KvRunPtr();
            if (!run || run->needsResults() || run->needsGraphs() || !StartUpMessagesPutAway())
                return false;
            post(L"TbSlope");
            return true;
        },
        [&] { return LowerLeftPage<CoefficientDefinitionView>() && ClickOnCurve(0.4); },
        [&] {
            post(L"TbSinglePeak");
            return true;
        },
        [&] { return LowerLeftPage<CoefficientDefinitionView>() && ClickOnCurve(-1); },
        [&] {
            if (++frames < 30)
                return false;
            const GraphAnnotations* const list = GraphAnnotations::current();
            toolsPlaced = list ? list->annotations().size() : 0;
            TarvishProduct::instance().osMain()->closeMainWindow();
            return true;
        },
    };
    steps.insert(steps.end(), tools.begin(), tools.end());
    installScreens({}, steps, OperatorScript::kNoTest, &script, &application);
    runProgram();
    ASSERT_TRUE(application);
    EXPECT_EQ(application->stepsDone(), steps.size())
        << ProcessTest::ReadFile(dataDir() + "/stage-errors.txt");
    EXPECT_GE(toolsPlaced, 1u) << "a tool on the curve";
    expectNoExceptionLogged();
}
