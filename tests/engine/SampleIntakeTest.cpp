/*
 * Feeds hand-built samples to a SampleIntake and checks what comes out: messages posted, command
 * codes sent, samples kept in the run and calls made on the desktop. A test first calls load,
 * which puts a test with one fake step into the global gKvTestPtr, and then feed, which opens a
 * batch and hands one sample to the intake. Alarms are remembered from sample to sample, so the
 * order of the samples matters as much as their bits. The tables replay many rows through one
 * fixture, so each row has to clear the intake, the run and the global test before it starts. Time
 * moves only when a test changes the clock.
 */
#include "SampleIntake.h"
#include "ControllerPreparation.h"
#include "FakeQuerySteps.h"
#include "HardwareManager.h"
#include "SampleMaker.h"
#include "ZendiTextManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// A main object whose millisecond clock the test sets.
class ClockedOSMain : public CountingGuidOSMain {
public:
    // Time stands still between samples unless a test adds to now, so a limit in milliseconds can
    // be hit exactly, one short or right on it.
    std::uint32_t milliseconds() const override { return now; }
    std::uint32_t now = 1000;
};

// Load cell present and both buttons released: a sample with no alarm.
constexpr std::int32_t kQuiet = SampleIntake::kInputLoadCellPresent | SampleIntake::kInputEmergencyReleased |
                                SampleIntake::kInputElevatorReleased;

// One scripted sample, which feed copies into m_s, m_l and m_i. With the controller error bit in
// status, load doubles as the error number: {kError, 5} is reported as "5 (Following error)". An
// empty {} is a quiet sample, which the tables use to clear an alarm so that it can be raised
// again.
struct Sample {
    std::int32_t status = 0;
    float load = 0;
    // The quiet bits mean present and released, so the default can't be 0: that would read as a
    // missing load cell with both buttons pressed.
    std::int32_t input = kQuiet;
};

// None leaves the global test empty, Loaded gives a test that is not running, and Running gives
// the same test with its running flag set.
enum class TestState { None, Loaded, Running };

// Builds the text a posted box is expected to have: style, phrase and "Pause1" joined by bars. The
// phrase is looked up by its key instead of being spelled out, so the expectation follows the text
// manager.
std::wstring Box(const wchar_t* style, const wchar_t* phraseKey) {
    return std::wstring(style) + L"|" + ZendiTextManager::instance().phraseText(ZendalDataGuid(phraseKey)) + L"|Pause1";
}

class SampleIntakeTest : public EngineSeamTest {
protected:
    void SetUp() override {
        EngineSeamTest::SetUp();
        // One run serves the whole test, so the table loops have to empty its samples between rows
        // themselves.
        m_run = makeRun();
    }

    // Puts a new test with m_run as its current run into the global pointer. None returns without
    // touching that pointer, so a caller that wants no test after an earlier row must reset
    // gKvTestPtr first.
    void load(TestState state) {
        if (state == TestState::None)
            return;
        gKvTestPtr = KvTestPtr(new KvTest);
        gKvTestPtr->setCurrentRun(m_run);
        // Collecting sends samples to the run's own list. Without it they land in the run's
        // pending samples, as the appending test shows.
        gKvTestPtr->setCollect(true);
        gKvTestPtr->setRunning(state == TestState::Running);
        gKvTestPtr->steps().push_back(m_step);
    }

    // A fresh intake, nothing posted or sent yet.
    void restart() {
        // A new intake forgets which alarms it has already reported and when its first sample
        // came. Otherwise the first alarm of a row could pass for a repeat of the row before. The
        // run and the global test are left as they are.
        m_intake = SampleIntake();
        m_messages.posted.clear();
        m_commands.clearSent();
    }

    // The sample as a drain's batch of its own, or as the next of the batch.
    StreamMessagePtr feed(const Sample& sample, bool sameBatch = false) {
        // A batch gets one reset command however many alarms it holds. Giving each sample its own
        // batch by default lets the tables expect one 1000 for each new alarm that asks for a
        // reset.
        if (!sameBatch)
            m_intake.beginBatch();
        StreamMessagePtr message = MakeSample();
        message->m_s = sample.status;
        message->m_l = sample.load;
        message->m_i = sample.input;
        m_intake.take(message);
        // The caller gets the very object the intake took, so a test can compare it with what the
        // run holds.
        return message;
    }

    // Reduces the sent commands to their codes, in sending order, so that a row can state them as
    // a plain list and a surplus command fails it too.
    std::vector<std::int32_t> commandCodes() const {
        std::vector<std::int32_t> codes;
        for (const auto& command : m_commands.sent())
            codes.push_back(command.m_code);
        return codes;
    }

    // Declared before m_useClock, which is built from it: members are initialised in the order of
    // their declaration and destroyed in reverse, so the clock outlives the scope that installs
    // it.
    SmartCountedPtr<ClockedOSMain> m_osMain{new ClockedOSMain};
    OSMainAccess::Scoped m_useClock{m_osMain};
    SampleIntake m_intake;
    KvRunPtr m_run;
    // Kept as a member so that a test can change what the step tolerates after load has put it
    // into the test.
    SmartCountedPtr<FakeQueryStep> m_step = MakeStep(L"PullToLoad");
};

TEST_F(SampleIntakeTest, ScriptedSamplesGiveTheirMessagesAndCommands) {
    constexpr std::int32_t kError = SampleIntake::kStatusControllerError;
    constexpr std::int32_t kOverload = SampleIntake::kStatusOverload;
    // The emergency button rows expect this same text, so a change to the joystick's stop message
    // shows up there as well.
    const std::wstring stopByJoystick = L"StopTest|User displaced joystick during Test|";
    // posted, commands and desktop are compared whole and in order, so anything extra fails a row
    // as surely as something missing. kept is the number of samples in the run's own list
    // afterwards, and paused is the state of the stand before the first sample.
    struct Case {
        const char* name;
        TestState state;
        std::vector<Sample> samples;
        std::vector<std::wstring> posted;
        std::vector<std::int32_t> commands;
        std::size_t kept;
        bool paused = false;
        std::vector<std::wstring> desktop = {};
    };
    // An alarm is reported when it appears and again only after a sample without it. For error 9,
    // quiet, error 9 that gives two stops and two resets, while error 5 twice gives one of each.
    // Samples with a controller error are not kept, so the first of those rows keeps just its
    // quiet sample; overload samples are kept, hence 4 of 4. A load cell missing from the very
    // first sample is reported on the second one, but after a sample with the cell present its
    // loss is reported at once.
    const std::vector<Case> cases{
        {"error 5 once",
         TestState::Running,
         {{kError, 5}, {kError, 5}},
         {L"StopTestWithError|5 (Following error)|Pause1"},
         {1000},
         0,
         false,
         {L"capture", L"popup"}},
        {"an error without a suffix, then cleared and again",
         TestState::Running,
         {{kError, 9}, {}, {kError, 9}},
         {L"StopTestWithError|9|Pause1", L"StopTestWithError|9|Pause1"},
         {1000, 1000},
         1, false, {L"capture", L"popup", L"capture", L"popup"}},
        {"a NaN error number reads 0", TestState::None, {{kError, std::nanf("")}}, {L"StopTestWithError|0|Pause1"}, {1000}, 0, false, {L"capture", L"popup"}},
        {"14, 15, 15 pause and resume without commands",
         TestState::Running,
         {{kError, 14}, {kError, 15}, {kError, 15}},
         {},
         {},
         0,
         false,
         {L"capture", L"popup", L"pause", L"capture", L"popup", L"resume"}},
        {"16 cancels the pause", TestState::Running, {{kError, 16}}, {}, {}, 0, true,
         {L"capture", L"popup", L"cancel"}},
        {"13 while paused", TestState::Running, {{kError, 13}}, {}, {}, 0, true, {L"capture", L"popup"}},
        {"13 with the door open",
         TestState::Running,
         {{kError, 13}},
         {L"StopTestWithError|You cannot run a Test with the protective door open. Close the door and try again.|Pause1"},
         {1000},
         0, false, {L"capture", L"popup"}},
        {"overload on two samples, then again after a clear one",
         TestState::Running,
         {{kOverload}, {kOverload}, {}, {kOverload}},
         {L"StopTestWithOverloadError||Pause1", L"StopTestWithOverloadError||Pause1"},
         {1000, 1000},
         4, false, {L"capture", L"popup", L"capture", L"popup"}},
        {"overload with pinch load reports the overload only",
         TestState::Running,
         {{kOverload | SampleIntake::kStatusPinchLoad}},
         {L"StopTestWithOverloadError||Pause1"},
         {1000},
         1, false, {L"capture", L"popup"}},
        {"pinch then grip load",
         TestState::Running,
         {{SampleIntake::kStatusPinchLoad}, {SampleIntake::kStatusGripLoad}},
         {Box(L"PermanentError", L"PinchLoadError"), Box(L"PermanentError", L"GripLoadError")},
         {1000, 1000},
         2, false, {L"capture", L"popup", L"capture", L"popup"}},
        {"stage at max load",
         TestState::Running,
         {{0x8}, {0x4 | 0x8}},
         {L"StopTest|Stage at max load|", Box(L"PermanentError", L"StageAtMaxLoadError")},
         {1000},
         2, false, {L"capture", L"popup"}},
        {"height-mode teach reached",
         TestState::Loaded,
         {{SampleIntake::kStatusHeightTeachReached}, {SampleIntake::kStatusHeightTeachReached}},
         {L"RetractToStartOfHeightModeMove||Pause1"},
         {1000},
         0,
         false,
         {L"height HeightModeButtonActive"}},
        {"the load cell's first sample posts nothing, the second once",
         TestState::None,
         {{0, 0, kQuiet & ~SampleIntake::kInputLoadCellPresent}, {0, 0, kQuiet & ~SampleIntake::kInputLoadCellPresent},
          {0, 0, kQuiet & ~SampleIntake::kInputLoadCellPresent}},
         {L"StopTest|Load cell change during Test|", Box(L"PermanentError", L"LoadCellRemoved")},
         {},
         0},
        {"a removed load cell, then inserted and removed again",
         TestState::None,
         {{}, {0, 0, kQuiet & ~SampleIntake::kInputLoadCellPresent}, {}, {0, 0, kQuiet & ~SampleIntake::kInputLoadCellPresent}},
         {L"StopTest|Load cell change during Test|", Box(L"PermanentError", L"LoadCellRemoved"),
          L"StopTest|Load cell change during Test|", Box(L"PermanentError", L"LoadCellRemoved")},
         {},
         0,
         false,
         {L"limits", L"limits"}},
        {"the emergency button while running, held, released and pressed again",
         TestState::Running,
         {{0, 0, kQuiet & ~SampleIntake::kInputEmergencyReleased},
          {0, 0, kQuiet & ~SampleIntake::kInputEmergencyReleased},
          {},
          {0, 0, kQuiet & ~SampleIntake::kInputEmergencyReleased}},
         {stopByJoystick, Box(L"PermanentError", L"BigRedButtonPressed"), stopByJoystick,
          Box(L"PermanentError", L"BigRedButtonPressed")},
         {},
         4},
        {"the emergency button without a running test",
         TestState::Loaded,
         {{0, 0, kQuiet & ~SampleIntake::kInputEmergencyReleased}},
         {Box(L"PermanentError", L"BigRedButtonPressed")},
         {},
         0},
        {"the elevator button starts the test once",
         TestState::Loaded,
         {{0, 0, kQuiet & ~SampleIntake::kInputElevatorReleased}, {0, 0, kQuiet & ~SampleIntake::kInputElevatorReleased}},
         {L"StartTest||"},
         {},
         0},
        {"the elevator button without a test", TestState::None,
         {{0, 0, kQuiet & ~SampleIntake::kInputElevatorReleased}}, {}, {}, 0},
        {"the elevator button during a test, released and pressed again",
         TestState::Running,
         {{0, 0, kQuiet & ~SampleIntake::kInputElevatorReleased},
          {0, 0, kQuiet & ~SampleIntake::kInputElevatorReleased},
          {},
          {0, 0, kQuiet & ~SampleIntake::kInputElevatorReleased}},
         {L"StopTest|User pressed an elevator button during Test|",
          L"StopTest|User pressed an elevator button during Test|"},
         {},
         4},
        {"the joystick during a motion step",
         TestState::Running,
         {{0, 0, kQuiet | SampleIntake::kInputJoystickDisplaced}, {0, 0, kQuiet | SampleIntake::kInputJoystickDisplaced}},
         {stopByJoystick, Box(L"PermanentError", L"JoystickDisplacedDuringTest")},
         {},
         2},
        {"a paused stand keeps nothing and watches no buttons",
         TestState::Running,
         {{0, 0, kQuiet & ~SampleIntake::kInputElevatorReleased}},
         {},
         {},
         0,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        RecordingDesktop desktop;
        // Declared after the desktop it installs, so at the end of the row it is taken out again
        // before that desktop is destroyed.
        ZendalInstanceSeam<TestDesktopServices>::Scoped useDesktop(&desktop);
        desktop.paused = c.paused;
        m_run->samples().clear();
        // Has to come before load, which returns early for None and would leave the last row's
        // test in place.
        gKvTestPtr.reset();
        load(c.state);
        for (const Sample& sample : c.samples)
            feed(sample);
        EXPECT_EQ(m_messages.posted, c.posted);
        EXPECT_EQ(commandCodes(), c.commands);
        EXPECT_EQ(m_run->samples().size(), c.kept);
        EXPECT_EQ(desktop.calls, c.desktop);
    }
}

// While an alarm's box waits in the queue or is open, the alarm raised again posts no other box and
// closes no popup: a flood of garbage records stacked one a sample. Its stop and its reset still go out.
TEST_F(SampleIntakeTest, AnAlarmWhoseBoxIsStillShownPostsNoOtherBox) {
    // Gives the bare phrase, without style or button, because the open boxes in these rows are
    // listed by their text alone.
    const auto phrase = [](const wchar_t* key) { return ZendiTextManager::instance().phraseText(ZendalDataGuid(key)); };
    const std::wstring noCell = phrase(L"LoadCellRemoved");
    // queued and openBoxes describe what the desktop already holds before the first sample. A
    // queued entry is the start of a message, style first, while an open box is just its text.
    // posted and commands are what must still go out in spite of them.
    struct Case {
        const char* name;
        std::vector<Sample> samples;
        std::vector<std::wstring> queued;
        std::vector<std::wstring> openBoxes;
        std::vector<std::wstring> posted;
        std::vector<std::int32_t> commands;
        int topPopupsClosed = 0;
    };
    // A controller error normally posts StopTestWithError, which brings its own box. With such a
    // message waiting, error 5 becomes a plain "StopTest|5 (Following error)|" instead, so the
    // test still stops without a second box. Pinch load has no separate stop, so with its box open
    // nothing is posted and only the 1000 goes out. In the last row the open box belongs to
    // another message: the pinch load box is posted as usual and one popup is closed.
    const std::vector<Case> cases{
        {"pinch load, its box open", {{SampleIntake::kStatusPinchLoad}}, {}, {phrase(L"PinchLoadError")}, {}, {1000}},
        {"grip load, its box queued", {{SampleIntake::kStatusGripLoad}},
         {L"PermanentError|" + phrase(L"GripLoadError")}, {}, {}, {1000}},
        {"stage at max load", {{0x8}}, {}, {phrase(L"StageAtMaxLoadError")}, {L"StopTest|Stage at max load|"}, {1000}},
        {"a controller error while the last one waits",
         {{SampleIntake::kStatusControllerError, 5}},
         {L"StopTestWithError|"},
         {},
         {L"StopTest|5 (Following error)|"},
         {1000}},
        {"a controller error while the box of the last one shows",
         {{SampleIntake::kStatusControllerError, 7}}, {}, {phrase(L"StopTestWithErrorMsg")}, {L"StopTest|7|"}, {1000}},
        {"overload", {{SampleIntake::kStatusOverload}}, {}, {phrase(L"StopTestWithOverloadErrorMsg")},
         {L"StopTest|Load cell overload caused Test to stop|"}, {1000}},
        {"height-mode teach, a retract queued", {{SampleIntake::kStatusHeightTeachReached}},
         {L"RetractToStartOfHeightModeMove|"}, {}, {}, {1000}},
        {"the load cell removed", {{}, {0, 0, kQuiet & ~SampleIntake::kInputLoadCellPresent}}, {}, {noCell},
         {L"StopTest|Load cell change during Test|"}, {}},
        {"the emergency button", {{0, 0, kQuiet & ~SampleIntake::kInputEmergencyReleased}}, {},
         {phrase(L"BigRedButtonPressed")}, {L"StopTest|User displaced joystick during Test|"}, {}},
        {"the joystick", {{0, 0, kQuiet | SampleIntake::kInputJoystickDisplaced}}, {},
         {phrase(L"JoystickDisplacedDuringTest")}, {L"StopTest|User displaced joystick during Test|"}, {}},
        {"another box open", {{SampleIntake::kStatusPinchLoad}}, {}, {L"Another message"},
         {Box(L"PermanentError", L"PinchLoadError")}, {1000}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        RecordingDesktop desktop;
        ZendalInstanceSeam<TestDesktopServices>::Scoped useDesktop(&desktop);
        desktop.queued = c.queued;
        desktop.openBoxes = c.openBoxes;
        gKvTestPtr.reset();
        load(TestState::Running);
        for (const Sample& sample : c.samples)
            feed(sample);
        EXPECT_EQ(m_messages.posted, c.posted);
        EXPECT_EQ(commandCodes(), c.commands);
        // Only the popup calls are counted; other calls on the desktop, such as a capture, don't
        // affect this test.
        EXPECT_EQ(std::count(desktop.calls.begin(), desktop.calls.end(), L"popup"), c.topPopupsClosed);
    }
}

// The controller made every alarm of a drained batch before the first reset could reach it: one reset
// answers them all, and the next batch's alarms get their own.
TEST_F(SampleIntakeTest, OneResetAnswersTheAlarmsOfABatch) {
    load(TestState::Running);
    feed({SampleIntake::kStatusPinchLoad});
    feed({SampleIntake::kStatusGripLoad}, true);
    // The quiet sample ends the load alarms halfway through the batch, yet the error that follows
    // still gets no reset of its own.
    feed({}, true);
    feed({SampleIntake::kStatusControllerError, 5}, true);
    EXPECT_EQ(commandCodes(), std::vector<std::int32_t>{1000});
    feed({SampleIntake::kStatusPinchLoad});
    // The extra parentheses are needed because a macro splits its arguments at the comma inside
    // the braces.
    EXPECT_EQ(commandCodes(), (std::vector<std::int32_t>{1000, 1000}));
    // One message each for the pinch load, the grip load, error 5 and the pinch load of the second
    // batch.
    EXPECT_EQ(m_messages.posted.size(), 4u) << "every alarm still has its box or stop";
}

// The watchdog's box queued but not yet open stops its repeats as the open one does.
TEST_F(SampleIntakeTest, AQueuedWatchdogBoxStopsTheRepeats) {
    load(TestState::Running);
    const Sample watchdog{0, 0, kQuiet | SampleIntake::kInputWatchdog};
    feed(watchdog);
    // A full 5000 ms ends the time in which the watchdog is ignored, so from here on only the
    // queued box can hold the message back.
    m_osMain->now += 5000;
    m_desktop.queued = {L"FatalError|" + ZendiTextManager::instance().phraseText(ZendalDataGuid(L"WatchdogError"))};
    feed(watchdog);
    EXPECT_EQ(m_messages.posted, std::vector<std::wstring>{L"StopTest|Watchdog error|"});
    // Pending goes with posting the box, so a stop that goes out alone leaves it false.
    EXPECT_FALSE(m_intake.watchdogPending());
}

// The noise threshold and the load-cell button stop trusting the catalogue cell once it is reported gone.
TEST_F(SampleIntakeTest, ARemovedLoadCellIsNoLongerIdentified) {
    // The flag lives outside the intake, so the test sets it by hand and then checks that a
    // present cell leaves it alone and a missing one clears it.
    SetLoadCellIdentifiedFlag(true);
    feed({});
    EXPECT_TRUE(LoadCellIdentifiedFlag()) << "present";
    feed({0, 0, kQuiet & ~SampleIntake::kInputLoadCellPresent});
    EXPECT_FALSE(LoadCellIdentifiedFlag());
}

// Covers two ways in which an input goes unreported: a step that tolerates the joystick, and a
// pause made by a step. In between, the same joystick input is fed with no current step and must
// be reported.
TEST_F(SampleIntakeTest, JoystickIsToleratedByStepsThatDoNotMoveAndStopsBetweenSteps) {
    load(TestState::Running);
    m_step->tolerates = true;
    m_step->m_started = true;
    feed({0, 0, kQuiet | SampleIntake::kInputJoystickDisplaced});
    EXPECT_TRUE(m_messages.posted.empty());
    // The test holds a single step, so index 5 points past it and there is no step left to
    // tolerate anything.
    gKvTestPtr->setRunStepIndex(5);
    // The joystick was displaced on the sample before as well. Being tolerated must not count as
    // being reported, or this sample would pass for a repeat and post nothing instead of the stop
    // and its box.
    feed({0, 0, kQuiet | SampleIntake::kInputJoystickDisplaced});
    EXPECT_EQ(m_messages.posted.size(), 2u) << "no current step";

    m_messages.posted.clear();
    m_desktop.pausedByStep = true;
    feed({0, 0, kQuiet & ~SampleIntake::kInputElevatorReleased});
    EXPECT_TRUE(m_messages.posted.empty()) << "held by a pause step";
    // The two joystick samples were kept; the one that came during the step's pause was not.
    EXPECT_EQ(m_run->samples().size(), 2u);
}

// The first sample at 1000 starts the five seconds. At 5999 the watchdog is still ignored, and at
// 6000, exactly 5000 ms later, it posts its stop and its box.
TEST_F(SampleIntakeTest, WatchdogIsIgnoredForFiveSecondsAfterTheFirstSample) {
    load(TestState::Running);
    const Sample watchdog{0, 0, kQuiet | SampleIntake::kInputWatchdog};
    feed(watchdog);
    m_osMain->now += 4999;
    feed(watchdog);
    EXPECT_TRUE(m_messages.posted.empty());
    EXPECT_FALSE(m_intake.watchdogPending());

    m_osMain->now += 1;
    feed(watchdog);
    const std::wstring stop = L"StopTest|Watchdog error|";
    EXPECT_EQ(m_messages.posted, (std::vector<std::wstring>{stop, Box(L"FatalError", L"WatchdogError")}));
    EXPECT_TRUE(m_intake.watchdogPending());
    // Cleared by hand so that the last check can tell whether the next sample sets it again.
    m_intake.clearWatchdogPending();

    m_desktop.popupOpen = true;
    feed(watchdog);
    // Before this sample the last message was the box. A stop in last place therefore shows both
    // that a new stop went out and that no box followed it.
    EXPECT_EQ(m_messages.posted.back(), stop) << "the open box stops the repeats of the box";
    EXPECT_FALSE(m_intake.watchdogPending());
}

TEST_F(SampleIntakeTest, AppendingKeepsOrHoldsAndStopsAtFiveMillion) {
    load(TestState::Running);
    // The scale is 2 while withDistance is taken and goes back to 1 straight after. Its m_e2 of
    // 1.25 must then read 2.5, which shows that the scale is applied when the sample is taken and
    // written into the sample itself.
    HardwareManager::instance().setMassScaleOfTest(2.0f);
    const StreamMessagePtr kept = feed({});
    EXPECT_EQ(m_run->samples().back(), kept);

    StreamMessagePtr withDistance = MakeSample();
    withDistance->m_i = kQuiet;
    withDistance->m_e1 = 3.5f;
    withDistance->m_ex = 1;
    // m_d differs from m_e1 so that the result tells which one was used: 3.5 with m_ex set, 7.0
    // without.
    withDistance->m_d = 7.0f;
    withDistance->m_e2 = 1.25f;
    gKvTestPtr->setCollect(false);
    m_intake.take(withDistance);
    HardwareManager::instance().setMassScaleOfTest(1.0f);
    EXPECT_EQ(m_run->pendingSamples(), std::vector<StreamMessagePtr>{withDistance}) << "collect false";
    EXPECT_EQ(withDistance->m_fd, 3.5f) << "the distance used is e1";
    // Copied after the first take, so it already carries an m_fd of 3.5 that the intake has to
    // overwrite.
    StreamMessagePtr withoutExtensometer = MakeSample(*withDistance);
    withoutExtensometer->m_ex = 0;
    withoutExtensometer->m_e1 = 0;
    m_intake.take(withoutExtensometer);
    EXPECT_EQ(withoutExtensometer->m_fd, 7.0f) << "without an extensometer the distance used is the stand's";
    EXPECT_EQ(withDistance->m_e2, 2.5f) << "the mass channel with the test's scale";

    gKvTestPtr->setCollect(true);
    // Brings the run to two below its limit without making millions of samples. The next sample
    // makes 4,999,999 and posts nothing, the one after makes 5,000,000 and posts the stop, and the
    // third is dropped without a second message.
    m_run->samples().resize(KvTest::kMaxRunSamples - 2);
    m_messages.posted.clear();
    feed({});
    EXPECT_TRUE(m_messages.posted.empty()) << "4,999,998 held";
    feed({});
    EXPECT_EQ(m_messages.posted, std::vector<std::wstring>{L"StopTestWithFullStream|At max data.|Pause1"});
    EXPECT_EQ(m_run->samples().size(), KvTest::kMaxRunSamples);
    feed({});
    EXPECT_EQ(m_run->samples().size(), KvTest::kMaxRunSamples) << "a full run drops the sample";
    EXPECT_EQ(m_messages.posted.size(), 1u);

    gKvTestPtr->setCurrentRun({});
    EXPECT_NO_THROW(feed({})) << "no current run";
}

} // namespace
