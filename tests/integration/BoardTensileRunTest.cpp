// The tensile test run to its end by the engine over the path a real stand takes: the hardware manager
// opens the controller board through the board library and the simulated chip, the board's physics are
// the demonstration stage's emulated controller, and every command and sample crosses the datagram
// link. Time is virtual: it moves only while every thread taking part waits on it.

#include "BoardLink.h"
#include "BoardSimulator.h"
#include "ControllerSettingsFile.h"
#include "DemoLoadCell.h"
#include "HeadlessStand.h"
#include "IniSettings.h"
#include "ProcessTestSupport.h"
#include "RecordingBoardLog.h"
#include "SimulatedControllerBoard.h"
#include "SimulatedUsbChip.h"
#include "TedsChips.h"
#include "TensileProgram.h"
#include "VirtualClock.h"
#include "VntAxis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace TensileProgram;

// Virtual milliseconds: generous, as nothing here measures speed.
constexpr int kRunLimitMs = 120000;
constexpr std::uint8_t kTwb550 = 13;

class BoardTensileRunTest : public ProcessTestSupport {
protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        std::filesystem::create_directories(dataDir() + "/Settings");
        writeDataFile("Settings/DemoStage.ini", "[ControllerEmulator]\nPercentNoise=0\n");
        writeDataFile("stage/loadprofile.txt", kBreakingProfile);
    }
    void TearDown() override {
        closeBoard();
        ProcessTestSupport::TearDown();
    }
    void closeBoard() {
        m_stand.reset();
        m_scope.reset();
        m_link.reset();
        m_controller.reset();
        ResetTedsChips();
    }

    // The board is found and opened, its stand model read from its flash, the controller configured,
    // the load cell read from its chip as the application window's first poll reads it.
    void startBoard() {
        m_chip.addDevice("Vantrel USB 1 Axis Controller A", &m_board);
        m_controller =
            std::make_unique<SimulatedControllerBoard>(m_board, m_clock, dataDir() + "/stage", kTwb550);
        m_controller->fitLoadCell(DemoLoadCellPages());
        m_link = std::make_unique<Vantrel::Board::BoardLink>(m_chip, m_clock, m_boardLog);
        m_scope = std::make_unique<Vantrel::Board::BoardLink::Scoped>(m_link.get());
        HeadlessStand::Options options;
        options.chosenStand = true;
        options.ticks = [this] { return m_clock.milliseconds(); };
        // The main loop's wait for an event, at most a millisecond.
        options.betweenFrames = [this] { m_clock.pause(1); };
        m_stand = std::make_unique<HeadlessStand>(options);
        ASSERT_TRUE(m_boardLog.contains("Vantrel card Ready.\n")) << m_boardLog.text();
        ASSERT_TRUE(m_stand->framesUntil([this] { return m_stand->samples().size() >= 2; }, kRunLimitMs))
            << m_boardLog.text();
        m_stand->startHardware();
        ReadBasicTeds();
        ReadLoadCellCalibration();
        ASSERT_EQ(LoadCellTedsModel(), 13);
        EXPECT_EQ(ReadIniString(ControllerSettingsFile::kFileName, L"TWB-550", L"Proportional Factor", L""),
                  L"250.000000");
        for (const std::wstring& message : m_stand->messages())
            EXPECT_NE(message, L"StopTest|Load cell change during Test");
    }

    // The test program run to its end and the stand back home; what it showed.
    struct BoardRun {
        KvTestPtr test;
        RunOutcome outcome;
        std::size_t sentBefore = 0;
    };
    BoardRun runTest() {
        BoardRun run;
        run.test = MakeTensileTest();
        run.sentBefore = m_stand->sent().size();
        const std::size_t messagesBefore = m_stand->messages().size();
        run.test->startTest();
        EXPECT_TRUE(m_stand->framesUntil([&] { return !run.test->isRunning(); }, kRunLimitMs))
            << m_boardLog.text();
        EXPECT_TRUE(m_stand->framesUntil([&] { return HomeAgain(m_stand->samples()); }, kRunLimitMs));
        if (HasFatalFailure() || run.test->isRunning())
            return run;
        run.outcome = CheckFinishedRun(*run.test, m_stand->samples(), m_stand->messages(), messagesBefore);
        // The board stops in the period that finds the break: the pull goes no further than that sample.
        const std::vector<StreamMessage>& pulled = run.outcome.pulled;
        if (run.outcome.breakAt > 0 && run.outcome.breakAt + 1 < pulled.size()) {
            EXPECT_LE(pulled[run.outcome.breakAt + 1].m_wd, pulled[run.outcome.breakAt].m_wd)
                << "past the break";
        }
        return run;
    }

    // Every sample the engine took, each once and in the order the board made them; and of the pull up
    // to the break, at the pre-test's rate, not one missing.
    void expectSamplesInOrder(const RunOutcome& outcome) const {
        const std::vector<StreamMessage>& samples = m_stand->samples();
        for (std::size_t index = 1; index < samples.size(); ++index)
            ASSERT_GT(samples[index].m_ts, samples[index - 1].m_ts) << "sample " << index;
        const std::vector<StreamMessage>& pulled = outcome.pulled;
        for (std::size_t index = 1; index <= outcome.breakAt && index < pulled.size(); ++index)
            ASSERT_EQ(pulled[index].m_ts - pulled[index - 1].m_ts, 1000 / kSamplingRate)
                << "pull sample " << index;
    }

    VirtualClock m_clock;
    VirtualClockParticipant m_participant{m_clock};
    RecordingBoardLog m_boardLog;
    BoardSimulator m_board;
    SimulatedUsbChip m_chip{m_clock};
    std::unique_ptr<SimulatedControllerBoard> m_controller;
    std::unique_ptr<Vantrel::Board::BoardLink> m_link;
    std::unique_ptr<Vantrel::Board::BoardLink::Scoped> m_scope;
    std::unique_ptr<HeadlessStand> m_stand;
};

// The same test program on the stage's pipes, against the stage started as a process.
RunOutcome RunOnTheStagePipes(const std::function<pid_t(const std::string&)>& startStage) {
    PlugInDemoLoadCell();
    HeadlessStand stand;
    const char* stage = std::getenv("Q7DEMOSTAGE");
    EXPECT_TRUE(stage) << "Q7DEMOSTAGE names the stage";
    if (!stage || startStage(stage) <= 0)
        return {};
    EXPECT_TRUE(stand.framesUntil([&] { return stand.samples().size() >= 2; }, ProcessTest::kPatience));
    stand.startHardware();
    const KvTestPtr test = MakeTensileTest();
    const std::size_t messagesBefore = stand.messages().size();
    test->startTest();
    EXPECT_TRUE(stand.framesUntil([&] { return !test->isRunning(); }, ProcessTest::kPatience));
    EXPECT_TRUE(stand.framesUntil([&] { return HomeAgain(stand.samples()); }, ProcessTest::kPatience));
    return CheckFinishedRun(*test, stand.samples(), stand.messages(), messagesBefore);
}

// The largest change of `field` from one sample of the pull to the next, up to the break.
template <typename Field> double LargestStep(const RunOutcome& outcome, Field field) {
    double largest = 0;
    for (std::size_t index = 1; index <= outcome.breakAt && index < outcome.pulled.size(); ++index)
        largest = std::max(largest, std::fabs(static_cast<double>(field(outcome.pulled[index]) -
                                                                  field(outcome.pulled[index - 1]))));
    return largest;
}

} // namespace

TEST_F(BoardTensileRunTest, TheCleanRunEndsAsOnTheStagePipes) {
    startBoard();
    ASSERT_FALSE(HasFatalFailure());
    const BoardRun run = runTest();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(run.outcome.breakAt, 10u);
    expectSamplesInOrder(run.outcome);
    // The commands the board got, read from its datagrams, are those the steps sent.
    CheckCommandsOfTheRun(m_controller->commands(), m_stand->sent(), run.sentBefore,
                          run.test->homeDistance());
    EXPECT_FALSE(m_boardLog.contains("timeout")) << m_boardLog.text();

    // The stage's pipes with the same profile give the same results, within one sample's step.
    closeBoard();
    const std::string stageFolder = dataDir() + "/stage";
    const RunOutcome onPipes = RunOnTheStagePipes(
        [&](const std::string& stage) { return start(stage, stageFolder, dataDir() + "/stage-errors.txt"); });
    ASSERT_GT(onPipes.breakAt, 10u);
    const double loadStep = LargestStep(run.outcome, [](const StreamMessage& s) { return s.m_l; });
    const double distanceStep = LargestStep(run.outcome, [](const StreamMessage& s) { return s.m_d; });
    EXPECT_NEAR(run.outcome.peakLoad, onPipes.peakLoad, loadStep) << "peak load";
    EXPECT_NEAR(run.outcome.breakDistance, onPipes.breakDistance, distanceStep) << "break distance";
    EXPECT_NEAR(run.outcome.work, onPipes.work, run.outcome.peakLoad * distanceStep) << "work";
}

TEST_F(BoardTensileRunTest, TheFaultedRunEndsTheSameAndTakesNoAnswerForAnother) {
    startBoard();
    ASSERT_FALSE(HasFatalFailure());
    // Two more pages on the load cell's chip, each its own, for reads that must never swap answers.
    const std::array<SimulatedTedsChips::Page, 2> pages{SimulatedTedsChips::Page{0, 3, 3, 3},
                                                        SimulatedTedsChips::Page{0, 4, 4, 4}};
    m_controller->setLoadCellPage(3, pages[0]);
    m_controller->setLoadCellPage(4, pages[1]);
    BoardSimulator::Faults faults;
    faults.dropPercent = 3;
    faults.latePercent = 3;
    faults.duplicatePercent = 3;
    faults.badChecksumPercent = 3;
    faults.strayPercent = 3;
    // Which answers of each type are hit follows from the seed alone, however the reader's position
    // requests and the steps' commands interleave: the same faults in every run.
    faults.seed = 20240611;
    faults.byType = true;
    m_board.setFaults(faults);

    const BoardRun run = runTest();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(run.outcome.breakAt, 10u);
    ASSERT_GT(m_board.answersDropped(), 0) << "the seed drops no answer";
    expectSamplesInOrder(run.outcome);

    // Every command the steps sent reached the board once, in order: one that waits for the wire while
    // the link resynchronises is sent when the wire is free, and one whose answer was lost is not sent
    // again.
    CheckCommandsOfTheRun(m_controller->commands(), m_stand->sent(), run.sentBefore,
                          run.test->homeDistance());
    // Each command whose answer the board lost logged its time-out (so may one whose answer waited too
    // long behind a late one).
    ASSERT_GT(m_board.answersLost(64), 0) << "the seed loses no command's answer";
    EXPECT_GE(m_boardLog.count("VntAxis_CNCSendKVCommand timeout 3000\n"), m_board.answersLost(64));

    // Requests of one type, one after another, under the same faults: each answer taken is its own.
    VNTAxis_CNCSetTEDSChannel(0);
    int answered = 0;
    for (int read = 0; read < 60; ++read) {
        const std::uint8_t page = read % 2 == 0 ? 3 : 4;
        std::array<std::uint8_t, 32> bytes{};
        if (!VNTAxis_CNCReadTEDSChipInfo(page, bytes.data()))
            continue;
        ++answered;
        EXPECT_EQ(bytes, pages[page - 3]) << "read " << read << " of page " << int(page);
    }
    // A read after a lost answer waits for the resynchronisation that fences the late one off, and may
    // time out meanwhile; every read that failed logged its time-out.
    EXPECT_GE(answered, 30);
    EXPECT_GE(m_boardLog.count("VNTAxis_CNCReadTEDSChipInfo timeout 3000\n"), 60 - answered)
        << m_boardLog.text();
}
