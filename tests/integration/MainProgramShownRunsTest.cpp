// What the whole program shows of the runs the operator picks: the graphs of a test whose stored runs
// load as it opens, the curve of a run while it is recorded, the results of the run left after a delete,
// and the printed report of one run with its graph across the page. The fixture test pulls to a target
// per run; the load the stage reports grows with the distance, so each run has a peak of its own.

#include "MainProgramFixture.h"

#include "CairoPictures.h"
#include "CommandOutput.h"
#include "FormTestView.h"
#include "Graph.h"
#include "GraphPlot.h"
#include "GraphWindow.h"
#include "KvRun.h"
#include "KvTest.h"
#include "MainViewGraphs.h"
#include "MinMaxSuperCoefficient.h"
#include "MinMaxVisualTool.h"
#include "NimbralOSXPDeviceContext.h"
#include "RunReportPrinter.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ProcessTest::ReadFile;
using Step = ScriptedApplication::Step;

class MainProgramStoredRunsGraphTest : public MainProgramFixture {};
class MainProgramRecordedRunGraphTest : public MainProgramFixture {};
class MainProgramRecordedRunBoxesTest : public MainProgramFixture {};
class MainProgramDeletedRunResultsTest : public MainProgramFixture {};
class MainProgramPrintedRunTest : public MainProgramFixture {};

// The stage's load at 1 mm and at 2 mm.
constexpr double kPeakAt1 = 1.0;
constexpr double kPeakAt2 = 2.0;

void Post(const wchar_t* id) {
    ScriptedApplication::post(id);
}

KvTestStepPtr PullStep() {
    for (const KvTestStepPtr& step : gKvTestPtr->steps())
        if (step->className() == L"KvPullToDistanceStep")
            return step;
    return {};
}

// The fixture test opened from the test list, once the list shows.
Step OpenFixture() {
    return [] {
        if (ScriptedApplication::currentState() != L"StandardDesktop" ||
            !dynamic_cast<FormTestView*>(CentrePage()) || !StartUpMessagesPutAway())
            return false;
        TestManager::instance().refresh({});
        TestManager::instance().deselectAll();
        TestManager::instance().selectByName(kFixture);
        Post(L"RunTest");
        return true;
    };
}

// The fixture test saved with the run's peak load among its results and data-view columns, opened,
// and run once to each target in turn; `whileRecording` is asked every frame of each run after the
// first until it answers true, `beforeRuns` once the opened test shows, before its first run.
std::vector<Step> RunsToTargets(const std::vector<std::wstring>& targets,
                                std::function<bool()> whileRecording = {}, std::function<void()> beforeRuns = {}) {
    std::vector<Step> steps{
        [] {
            if (ScriptedApplication::currentState() != L"StandardDesktop" ||
                !dynamic_cast<FormTestView*>(CentrePage()) || !StartUpMessagesPutAway())
                return false;
            MakeFixtureTest();
            const KvCoefficientPtr peak(new MinMaxSuperCoefficient(1, 1, false, L"TbMinMax"));
            peak->setLabel(kPeak);
            peak->setDisplayInResults(true);
            gKvTestPtr->findDataStep()->dataCoefficients()->push_back(peak);
            gKvTestPtr->buildDefaultDataViewColumns();
            EXPECT_TRUE(SaveCurrentTest(gKvTestPtr, L"Fixture.vnttestdef", true));
            gKvTestPtr.reset();
            return true;
        },
        OpenFixture(),
        [beforeRuns] {
            if (!gKvTestPtr || gKvTestPtr->testName() != kFixture || !dynamic_cast<PanelLowerLeft*>(CentrePage()))
                return false;
            if (beforeRuns)
                beforeRuns();
            return true;
        },
    };
    for (std::size_t run = 0; run < targets.size(); ++run) {
        const std::wstring target = targets[run];
        steps.push_back([run, target] {
            if (!gKvTestPtr || gKvTestPtr->testName() != kFixture || gKvTestPtr->isRunning() ||
                gKvTestPtr->runs().size() != run || !dynamic_cast<PanelLowerLeft*>(CentrePage()))
                return false;
            PullStep()->findCoefficient(ZendalDataGuid(L"CoefTargetDistance"))->setValueText(target);
            Post(L"StartTest");
            return true;
        });
        // A run that ended before the look leaves the case to find nothing seen.
        if (run > 0 && whileRecording)
            steps.push_back([run, whileRecording] {
                if (gKvTestPtr && !gKvTestPtr->isRunning())
                    return gKvTestPtr->runs().size() == run + 1;
                return gKvTestPtr && whileRecording();
            });
        steps.push_back([run] {
            return gKvTestPtr && !gKvTestPtr->isRunning() && gKvTestPtr->runs().size() == run + 1;
        });
    }
    return steps;
}

// A step that waits the frames out.
Step Frames(int count) {
    return [count, seen = 0]() mutable { return ++seen >= count; };
}

Step CloseMainWindow() {
    return [] {
        TarvishProduct::instance().osMain()->closeMainWindow();
        return true;
    };
}

// The graph windows of the pane's active view.
std::vector<SmartCountedPtr<GraphWindow>> ShownGraphWindows() {
    return MainViewGraphs::graphWindowsOf(MainViewGraphs::activeViewWindow());
}

// A graph window's data box beside the extremes of the points of its plots.
struct ShownGraph {
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    double pointsXMin = 1e300, pointsXMax = 0, pointsYMax = 0;
    std::size_t points = 0;
    std::vector<std::int32_t> runNumbers;
};

ShownGraph Shown(const GraphWindow& window) {
    ShownGraph shown;
    const GraphPlots& plots = *window.plots();
    shown.xMin = plots.xMin();
    shown.xMax = plots.xMax();
    shown.yMin = plots.yMin();
    shown.yMax = plots.yMax();
    for (const GraphPlotPtr& plot : plots.plots()) {
        shown.runNumbers.push_back(plot->runNumber());
        if (!plot->graph())
            continue;
        for (const auto point : plot->graph()->points()) {
            shown.pointsXMin = std::min(shown.pointsXMin, point.m_x);
            shown.pointsXMax = std::max(shown.pointsXMax, point.m_x);
            shown.pointsYMax = std::max(shown.pointsYMax, point.m_y);
            ++shown.points;
        }
    }
    return shown;
}

// The texts the graph pane shows now, line by line as they stand on the screen (the main window painted
// into a PDF in the folder, its pane's part read back as text).
std::string ShownGraphTexts(const std::string& folder) {
    ZendalLayoutWindow& top = *TarvishProduct::instance().topWindow();
    MainViewGraphs* const pane = FindWindow<MainViewGraphs>(top);
    if (!pane)
        return {};
    const std::string pdf = folder + "/screen.pdf";
    cairo_surface_t* const surface = cairo_pdf_surface_create(pdf.c_str(), top.width(), top.height());
    PaintOnto(top, SmartCountedPtr<NimbralOSXPDeviceContext>(new NimbralOSXPDeviceContext(surface)));
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    // At 72 dpi a PDF point is a pixel of the screen.
    const std::string area = " -x " + std::to_string(pane->absoluteX()) + " -y " + std::to_string(pane->absoluteY()) +
                             " -W " + std::to_string(pane->width()) + " -H " + std::to_string(pane->height());
    return CommandOutput("pdftotext -layout -r 72" + area + " '" + pdf + "' - 2>/dev/null");
}

std::vector<double> NumbersIn(const std::string& text) {
    std::vector<double> numbers;
    const std::regex number(R"(-?\d+(\.\d+)?)");
    for (auto match = std::sregex_iterator(text.begin(), text.end(), number); match != std::sregex_iterator();
         ++match)
        numbers.push_back(std::stod(match->str()));
    return numbers;
}

// What follows the label on the first line of the text that holds it, blanks left out: a label drawn in
// two sizes reads back with a blank after its first letter.
std::string AfterLabel(const std::string& text, const std::string& label) {
    const auto squeezed = [](std::string line) {
        line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
        return line;
    };
    const std::string wanted = squeezed(label);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (const std::size_t at = squeezed(line).find(wanted); at != std::string::npos)
            return squeezed(line).substr(at + wanted.size());
    return {};
}

// The first line of the text that starts with the word, after blanks.
std::string LineStarting(const std::string& text, const std::string& word) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.find_first_not_of(' ') != std::string::npos && line.substr(line.find_first_not_of(' ')).starts_with(word))
            return line;
    return {};
}

// The longest row of unbroken non-white pixels on the page (from 1) at 72 dpi, as a share of the page's
// width: the graph's frame and grid lines.
double LongestLineShare(const std::string& pdf, int page, const std::string& pictureName) {
    const std::string n = std::to_string(page);
    if (std::system(("pdftoppm -r 72 -f " + n + " -l " + n + " -singlefile -png '" + pdf + "' '" + pictureName +
                     "'")
                        .c_str()) != 0)
        return -1;
    cairo_surface_t* const picture = CairoPictures::FromPngFile(pictureName + ".png");
    if (!picture)
        return -1;
    cairo_surface_flush(picture);
    const int width = cairo_image_surface_get_width(picture);
    int longest = 0;
    for (int y = 0; y < cairo_image_surface_get_height(picture); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(picture) +
                                                                  y * cairo_image_surface_get_stride(picture));
        int run = 0;
        for (int x = 0; x < width; ++x) {
            const int grey = (((row[x] >> 16) & 0xFF) + ((row[x] >> 8) & 0xFF) + (row[x] & 0xFF)) / 3;
            run = grey < 230 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    cairo_surface_destroy(picture);
    return static_cast<double>(longest) / width;
}

std::vector<std::string> Printouts(const std::string& folder) {
    std::vector<std::string> printouts;
    if (std::filesystem::exists(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".pdf")
                printouts.push_back(entry.path().string());
    std::sort(printouts.begin(), printouts.end());
    return printouts;
}

} // namespace

// Three runs stored, the test left and opened again: their samples load from the run files, and the
// pane shows their curves at once, on axes that span the loaded data.
TEST_F(MainProgramStoredRunsGraphTest, AReopenedTestShowsItsStoredRunsCurvesOnTheirRange) {
    OperatorScript* script = nullptr;
    ScriptedApplication* application = nullptr;
    ShownGraph shown;
    std::size_t windows = 0;
    std::vector<Step> steps = RunsToTargets({L"1", L"1.5", L"2"});
    const std::vector<Step> reopen = {
        [] {
            Post(L"Done");
            return true;
        },
        [] { return dynamic_cast<FormTestView*>(CentrePage()) != nullptr; },
        OpenFixture(),
        [] {
            // All three runs picked in the run list's multiple-selection mode, row by row.
            if (!gKvTestPtr || gKvTestPtr->runs().size() != 3 || !dynamic_cast<PanelLowerLeft*>(CentrePage()))
                return false;
            RunManager::instance().setMultiSelect(true);
            for (int row = 0; row < 3; ++row)
                CoordinatorHost::current().selectRunRow(row);
            return true;
        },
        [] {
            // The samples are in; no view button is pressed.
            const std::vector<KvRunPtr>& runs = gKvTestPtr->runs();
            return std::all_of(runs.begin(), runs.end(), [](const KvRunPtr& run) { return run->hasSamples(); });
        },
        Frames(10),
        [&] {
            const std::vector<SmartCountedPtr<GraphWindow>> graphs = ShownGraphWindows();
            windows = graphs.size();
            if (!graphs.empty())
                shown = Shown(*graphs.front());
            if (auto* pane = FindWindow<MainViewGraphs>(*TarvishProduct::instance().topWindow()))
                SavePicture(*pane, "stored-runs-graph");
            return true;
        },
        CloseMainWindow(),
    };
    steps.insert(steps.end(), reopen.begin(), reopen.end());
    installScreens({}, steps, OperatorScript::kNoTest, &script, &application);
    runProgram();
    ASSERT_TRUE(application);
    ASSERT_EQ(application->stepsDone(), steps.size()) << ReadFile(dataDir() + "/stage-errors.txt");
    ASSERT_EQ(windows, 1u) << "the load-distance view overlays the runs";
    EXPECT_EQ(shown.runNumbers.size(), 3u);
    EXPECT_GT(shown.points, 100u) << "the loaded curves";
    // The axes span the data: no empty range before the samples came (1e6 .. -1e6).
    EXPECT_LT(shown.xMin, shown.xMax);
    EXPECT_LE(shown.xMin, 0.1);
    EXPECT_NEAR(shown.xMax, shown.pointsXMax, 0.5) << "the farthest run went to 2 mm";
    EXPECT_NEAR(shown.pointsXMax, 2.0, 0.1);
    EXPECT_LT(shown.yMin, shown.yMax);
    EXPECT_NEAR(shown.yMax, shown.pointsYMax, 0.3 * shown.pointsYMax);
    EXPECT_NEAR(shown.pointsYMax, kPeakAt2, 0.1);
    expectNoExceptionLogged();
}

// The second run's own curve shows while it is recorded, not the first run's that stays selected.
TEST_F(MainProgramRecordedRunGraphTest, ASecondRunShowsItsOwnGrowingCurveWhileItRuns) {
    OperatorScript* script = nullptr;
    ScriptedApplication* application = nullptr;
    ShownGraph early;
    ShownGraph late;
    bool shownRecording = false;
    int seen = 0;
    std::string observed;
    // First run to 2 mm, the second back to 1 mm.
    std::vector<Step> steps = RunsToTargets({L"2", L"1"}, [&] {
        const KvRunPtr recording = gKvTestPtr->currentRun();
        const std::vector<SmartCountedPtr<GraphWindow>> graphs = ShownGraphWindows();
        observed = std::to_string(recording ? recording->samples().size() : 0) + " samples, " +
                   std::to_string(graphs.size()) + " graphs, " +
                   std::to_string(graphs.empty() ? -1 : graphs.front()->plots()->plotCount()) + " plots";
        if (!recording || recording->samples().size() < 20 || graphs.empty() ||
            graphs.front()->plots()->plotCount() != 1)
            return false;
        const GraphPlotPtr& plot = graphs.front()->plots()->plots().front();
        shownRecording = std::any_of(recording->graphs().begin(), recording->graphs().end(),
                                     [&](const RunGraphPtr& graph) { return graph.get() == plot->graph().get(); });
        (seen == 0 ? early : late) = Shown(*graphs.front());
        // A moment later the curve has grown.
        return ++seen == 1 ? false : late.points > early.points;
    });
    steps.push_back(CloseMainWindow());
    installScreens({}, steps, OperatorScript::kNoTest, &script, &application);
    runProgram();
    ASSERT_TRUE(application);
    ASSERT_EQ(application->stepsDone(), steps.size()) << ReadFile(dataDir() + "/stage-errors.txt");
    EXPECT_TRUE(shownRecording) << "the pane plots the run being recorded; last seen " << observed;
    EXPECT_GT(late.points, early.points);
    // The second run pulls from the first's 2 mm back to 1 mm: none of its points lie near the start.
    EXPECT_GT(late.pointsXMin, 0.9) << "the second run's points only";
    expectNoExceptionLogged();
}

// While the second run is recorded, its graph carries no box of the first run, which stays selected: the
// maximum tool's box reads the first run's peak and would stand on a curve it does not belong to. Once the
// second run is stored and selected, the box is back with its own peak.
TEST_F(MainProgramRecordedRunBoxesTest, TheRecordedRunsGraphCarriesNoBoxOfTheRunSelectedBefore) {
    if (std::system("command -v pdftotext > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "poppler-utils is not installed";
    OperatorScript* script = nullptr;
    ScriptedApplication* application = nullptr;
    std::wstring toolLabel;
    std::string graphWhileRecording;
    std::string graphAfter;
    std::vector<Step> steps = RunsToTargets(
        {L"1", L"2"},
        [&] {
            const KvRunPtr recording = gKvTestPtr->currentRun();
            const std::vector<SmartCountedPtr<GraphWindow>> graphs = ShownGraphWindows();
            if (!recording || recording->samples().size() < 20 || graphs.empty() ||
                graphs.front()->plots()->plotCount() != 1)
                return false;
            graphWhileRecording = ShownGraphTexts(dataDir());
            return true;
        },
        [&] {
            // Slow enough for the second run to be looked at while it pulls.
            PullStep()->findCoefficient(ZendalDataGuid(L"CoefSpeed"))->setValueText(L"30");
            const SmartCountedPtr<MinMaxVisualTool> tool(
                new MinMaxVisualTool(CurvePosition(), CurvePosition(), true, 2, false, L"TbMinMax"));
            gKvTestPtr->graphAnnotations().add(VisualToolPtr(tool));
            toolLabel = tool->coefficientAt(0)->label();
        });
    steps.push_back([&] {
        const KvRunPtr selected = RunManager::instance().selectedRun();
        if (!selected || selected->getRunNo() != 2 || selected->needsResults() || selected->needsGraphs())
            return false;
        graphAfter = ShownGraphTexts(dataDir());
        return true;
    });
    steps.push_back(CloseMainWindow());
    installScreens({}, steps, OperatorScript::kNoTest, &script, &application);
    runProgram();
    ASSERT_TRUE(application);
    ASSERT_EQ(application->stepsDone(), steps.size()) << ReadFile(dataDir() + "/stage-errors.txt");
    ASSERT_FALSE(graphWhileRecording.empty()) << "the second run was not seen while it was recorded";
    const std::string label = Vantrel::Text::ToUtf8(toolLabel);
    EXPECT_TRUE(AfterLabel(graphWhileRecording, label).empty())
        << "a box of the first run on the recorded run's graph:\n" << graphWhileRecording;
    const std::vector<double> boxAfter = NumbersIn(AfterLabel(graphAfter, label));
    ASSERT_FALSE(boxAfter.empty()) << label << " in\n" << graphAfter;
    EXPECT_NEAR(boxAfter.front(), kPeakAt2, 0.1) << graphAfter;
    expectNoExceptionLogged();
}

// Each run picked in turn, then the run to 2 mm deleted: the run to 1 mm left selected in its place shows
// its own peak, in the results and in the box of the maximum tool on its graph.
TEST_F(MainProgramDeletedRunResultsTest, TheRunLeftAfterADeleteShowsItsOwnResults) {
    if (std::system("command -v pdftotext > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "poppler-utils is not installed";
    OperatorScript* script = nullptr;
    ScriptedApplication* application = nullptr;
    SmartCountedPtr<MinMaxVisualTool> tool;
    std::wstring toolLabel;
    double beforeDelete = 0;
    double afterDelete = 0;
    std::string shownBefore;
    std::string shownAfter;
    std::string graphBefore;
    std::string graphAfter;
    // The maximum over the whole run, placed on the load-distance graph before the runs.
    std::vector<Step> steps = RunsToTargets({L"1", L"2"}, {}, [&] {
        tool = SmartCountedPtr<MinMaxVisualTool>(
            new MinMaxVisualTool(CurvePosition(), CurvePosition(), true, 2, false, L"TbMinMax"));
        gKvTestPtr->graphAnnotations().add(VisualToolPtr(tool));
        toolLabel = tool->coefficientAt(0)->label();
    });
    // The selected run's graphs and results worked, and the results show the peak.
    const auto settled = [](std::int32_t runNo, double peak) {
        const KvRunPtr selected = RunManager::instance().selectedRun();
        return selected && selected->getRunNo() == runNo && !selected->needsResults() &&
               !selected->needsGraphs() && std::fabs(ShownResult(kPeak) - peak) < 0.1;
    };
    const auto pick = [&](int row, std::int32_t runNo, double peak) -> Step {
        return [&settled, row, runNo, peak, picked = false]() mutable {
            if (!picked)
                CoordinatorHost::current().selectRunRow(row);
            picked = true;
            return settled(runNo, peak);
        };
    };
    // Each run looked at in turn, the second last; then it is deleted.
    const std::vector<Step> remove = {
        pick(0, 1, kPeakAt1),
        pick(1, 2, kPeakAt2),
        [&] {
            beforeDelete = ShownResult(kPeak);
            shownBefore = testing::PrintToString(ShownResults());
            graphBefore = ShownGraphTexts(dataDir());
            Post(L"DeleteRun");
            return true;
        },
        [&] {
            if (gKvTestPtr->runs().size() != 1 || !settled(1, kPeakAt1))
                return false;
            afterDelete = ShownResult(kPeak);
            shownAfter = testing::PrintToString(ShownResults());
            graphAfter = ShownGraphTexts(dataDir());
            SavePicture(*TarvishProduct::instance().topWindow(), "run-left-after-delete");
            return true;
        },
        CloseMainWindow(),
    };
    steps.insert(steps.end(), remove.begin(), remove.end());
    installScreens({}, steps, OperatorScript::kNoTest, &script, &application);
    runProgram();
    ASSERT_TRUE(application);
    ASSERT_EQ(application->stepsDone(), steps.size()) << ReadFile(dataDir() + "/stage-errors.txt");
    EXPECT_NEAR(beforeDelete, kPeakAt2, 0.1) << "run 2's peak: " << shownBefore;
    EXPECT_NEAR(afterDelete, kPeakAt1, 0.1) << "run 1's peak, not the deleted run's: " << shownAfter;
    // The tool's box: its first line, the load at the maximum.
    const std::string label = Vantrel::Text::ToUtf8(toolLabel);
    const std::vector<double> boxBefore = NumbersIn(AfterLabel(graphBefore, label));
    const std::vector<double> boxAfter = NumbersIn(AfterLabel(graphAfter, label));
    ASSERT_FALSE(boxBefore.empty()) << label << " in\n" << graphBefore;
    ASSERT_FALSE(boxAfter.empty()) << label << " in\n" << graphAfter;
    EXPECT_NEAR(boxBefore.front(), kPeakAt2, 0.1) << graphBefore;
    EXPECT_NEAR(boxAfter.front(), kPeakAt1, 0.1) << "run 1's maximum, not the deleted run's:\n" << graphAfter;
    expectNoExceptionLogged();
}

// Two runs, the first alone selected: the report prints its row and statistics of that run only, and its
// graph across the page with every tick label whole.
TEST_F(MainProgramPrintedRunTest, TheReportOfOneRunPrintsItsStatisticsAndItsGraphAcrossThePage) {
    if (std::system("command -v pdftoppm pdftotext > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "poppler-utils is not installed";
    OperatorScript* script = nullptr;
    ScriptedApplication* application = nullptr;
    std::vector<Step> steps = RunsToTargets({L"1", L"2"});
    const std::vector<Step> print = {
        [] {
            CoordinatorHost::current().selectRunRow(0);
            return true;
        },
        Frames(10),
        [] {
            PrintRunReport(true, true, true, {});
            return true;
        },
        CloseMainWindow(),
    };
    steps.insert(steps.end(), print.begin(), print.end());
    installScreens({}, steps, OperatorScript::kNoTest, &script, &application);
    runProgram();
    ASSERT_TRUE(application);
    ASSERT_EQ(application->stepsDone(), steps.size()) << ReadFile(dataDir() + "/stage-errors.txt");
    const std::vector<std::string> printouts = Printouts(dataDir() + "/Printouts");
    ASSERT_EQ(printouts.size(), 1u);
    const std::string& report = printouts.front();
    const auto text = [&report](int page) {
        const std::string n = std::to_string(page);
        return CommandOutput("pdftotext -layout -f " + n + " -l " + n + " '" + report + "' - 2>/dev/null");
    };

    // The statistics of run 1 alone: its peak is the maximum, the minimum and the average; no range.
    const std::string table = text(2);
    for (const char* row : {"Max", "Min", "Average"}) {
        const std::vector<double> figures = NumbersIn(LineStarting(table, row));
        ASSERT_FALSE(figures.empty()) << row << ":\n" << table;
        EXPECT_NEAR(figures.back(), kPeakAt1, 0.1) << row << ":\n" << table;
    }
    const std::vector<double> range = NumbersIn(LineStarting(table, "Range"));
    ASSERT_FALSE(range.empty()) << table;
    EXPECT_NEAR(range.back(), 0, 0.05) << table;

    // The graph's frame spans most of the page's width, and its load labels, one a line down the left, are
    // whole: each with its two decimals, up to the run's peak.
    EXPECT_GT(LongestLineShare(report, 1, dataDir() + "/printed-graph"), 0.6) << "the frame across the page";
    const std::string graph = text(1);
    std::vector<std::string> labels;
    std::istringstream lines(graph);
    const std::regex alone(R"(\s*(\d\S*)\s*)");
    for (std::string line; std::getline(lines, line);) {
        std::smatch only;
        if (std::regex_match(line, only, alone))
            labels.push_back(only[1].str());
    }
    EXPECT_GE(labels.size(), 10u) << graph;
    for (const std::string& each : labels)
        EXPECT_TRUE(std::regex_match(each, std::regex(R"(\d+\.\d\d)"))) << each << " in\n" << graph;
    if (!labels.empty()) {
        EXPECT_NEAR(std::stod(labels.front()), kPeakAt1, 0.1) << graph;
    }
    std::filesystem::copy_file(dataDir() + "/printed-graph.png", "printed-graph.png",
                               std::filesystem::copy_options::overwrite_existing);
    expectNoExceptionLogged();
}
