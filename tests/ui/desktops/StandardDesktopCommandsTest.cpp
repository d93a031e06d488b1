// The standard desktop's command handler: the test-control commands, the answers of prompts, the stops
// with an error, the extensometer-removal dialogue, scale errors, the dispatch order around the
// Coordinator's mode events, and a message popup opened through the product's queue.

#include "DesktopsTestSupport.h"

#include "CasePrinting.h"
#include "Hardware.h"
#include "HardwareManager.h"
#include "KvCommentDiscoveredCoefficient.h"
#include "KvRun.h"
#include "KvTest.h"
#include "LayoutCodes.h"
#include "LayoutModalWindow.h"
#include "MainWindowState.h"
#include "MakeTestStep.h"
#include "NimbralOSXPDateTime.h"
#include "ZendiTextManager.h"
#include "PopupMessageBox.h"
#include "PopupOpeners.h"
#include "StandChannelPoll.h"
#include "ZendiTextManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>

namespace {

using Sent = ControllerCommandSink::SentCommand;
using Texts = std::vector<std::wstring>;

// The code that the overload rows are measured against: 482914 differs from it in the last digit
// and "482913 " by a trailing space, and both must fail.
constexpr const char* kServiceCodeIni = "[Security]\r\nOverloadServiceCode=482913\r\n";

// One row of the table: the event and texts to send, then the return value, the messages posted
// and the controller commands expected in answer. Empty lists are expectations too, meaning that
// nothing may be posted or sent.
struct CommandCase {
    const char* name;
    const wchar_t* key;
    Texts texts;
    int result;
    Texts posts;
    std::vector<Sent> commands;
};

// GoogleTest finds this overload through the struct's namespace and prints the row's name in a
// failure instead of the raw bytes of the struct.
void PrintTo(const CommandCase& c, std::ostream* out) {
    *out << c.name;
}

// The rows are built while the tests are being registered, before any fixture's SetUp, so the
// phrase texts must already be readable then. The return value does not tell success from failure:
// the right and the wrong overload code both give 6202, and only the posts and commands differ.
// The format characters in "%s%n" must come out in the message unchanged.
std::vector<CommandCase> CommandCases() {
    const std::wstring stopMessage = PhraseTextOf(L"StopTestWithErrorMsg");
    const std::wstring refusedBatch = PhraseTextOf(L"BatchNameNotAFileName");
    return {
        {"RightOverloadCode", L"DisableOverloadPasswordEntered", {L"482913"}, 6202,
         {L"QuickError(" + PhraseTextOf(L"OverloadProtectionDisabled") + L",,,,Pause1)"}, {{1052, 0, 0, 0}}},
        {"WrongOverloadCode", L"DisableOverloadPasswordEntered", {L"482914"}, 6202, {}, {}},
        {"CodeWithASpace", L"DisableOverloadPasswordEntered", {L"482913 "}, 6202, {}, {}},
        {"PauseTest", L"PauseTest", {}, 6202, {}, {{1054, 1, 0, 0}}},
        {"ResumeTest", L"ResumeTest", {}, 6202, {}, {{1054, 0, 0, 0}}},
        {"LowSpeed", L"LowSpeed", {}, 6202, {}, {{1051, 30, 0, 0}}},
        {"NewBatchWithoutTest", L"NewBatchHasBeenSet", {L"B7"}, 6200, {L"RemovePopups", L"StartTest2NewBatch"}, {}},
        // A batch name is part of its runs' file names.
        {"BatchNameWithASlash", L"NewBatchHasBeenSet", {L"a/b"}, 6202, {L"PermanentError(" + refusedBatch + L",,,,)"}, {}},
        {"BatchNameWithABackslash", L"NewBatchHasBeenSet", {L"a\\b"}, 6202,
         {L"PermanentError(" + refusedBatch + L",,,,)"}, {}},
        {"BatchNameDot", L"NewBatchHasBeenSet", {L"."}, 6202, {L"PermanentError(" + refusedBatch + L",,,,)"}, {}},
        {"BatchNameDotDot", L"NewBatchHasBeenSet", {L".."}, 6202, {L"PermanentError(" + refusedBatch + L",,,,)"}, {}},
        {"StopWithErrorPlain", L"StopTestWithError", {}, 6200, {L"PermanentError(" + stopMessage + L",,,,)"}, {}},
        {"StopWithErrorCode", L"StopTestWithError", {L"E42"}, 6200,
         {L"PermanentError(" + stopMessage + L" Code: E42,,,,)"}, {}},
        {"StopWithErrorFormatInCode", L"StopTestWithError", {L"%s%n"}, 6200,
         {L"PermanentError(" + stopMessage + L" Code: %s%n,,,,)"}, {}},
        {"OverloadStop", L"StopTestWithOverloadError", {}, 6200,
         {L"PermanentError(" + PhraseTextOf(L"StopTestWithOverloadErrorMsg") + L",,,,)"}, {}},
        {"FullStream", L"StopTestWithFullStream", {}, 6200, {L"PermanentError(" + PhraseTextOf(L"AtMaxStream") + L",,,,)"}, {}},
        {"RemoveExtensometerQuestion", L"SystemPausedRemoveExtensometer", {}, 6200,
         {L"YesNo(RemoveXtmConfirmation,RemoveXtmYes,RemoveXtmNo,RemoveXtmAndFakeIt,SystemPausedResumeOrQuit)"}, {}},
        {"RemoveAndFake", L"RemoveXtmAndFakeIt", {}, 6200,
         {L"YesNo(RemoveXtmResumeOrQuit,RemoveXtmResume,RemoveXtmQuit,PausedResume,PausedQuit)"}, {{1057, 0, 0, 0}}},
        {"PausedResume", L"PausedResume", {}, 6200, {}, {{1054, 0, 0, 0}}},
        {"AskDoneWithoutTest", L"AskDone", {L"12"}, 6200, {}, {}},
        {"AskCancelWithoutTest", L"AskCancel", {}, 6200, {}, {}},
        {"PausedQuitWithoutTest", L"PausedQuit", {}, 6200, {}, {}},
        {"AllowPainting", L"AllowPainting", {}, 6202, {}, {}},
    };
}

class StandardDesktopCommandTest : public DesktopFixture, public testing::WithParamInterface<CommandCase> {};

TEST_P(StandardDesktopCommandTest, AnswersPostsAndSends) {
    const CommandCase& c = GetParam();
    // Written for every row, although only the overload rows depend on it, so that all commands
    // run under the same settings.
    writeDataFile("Settings/Vantrel.ini", kServiceCodeIni);
    const std::size_t mark = postMark();
    // No row expects 0, so a send that throws fails the result check as well.
    int result = 0;
    EXPECT_NO_THROW(result = send(c.key, c.texts));
    EXPECT_EQ(result, c.result);
    Texts posts = postedSinceMark(mark);
    // The mode change is not part of what the table describes, and a row would otherwise have to
    // list it whenever it appears.
    std::erase(posts, L"CoordinatorModeChange");
    // Posts without texts are compared by id.
    for (std::wstring& post : posts)
        if (post.ends_with(L"(,,,,)") && !c.posts.empty() && c.posts.front() != post)
            post.resize(post.size() - 6);
    // The loop above cuts the six characters "(,,,,)" from a post without texts, so
    // "RemovePopups(,,,,)" would become "RemovePopups". A post that already equals the row's first
    // expected one is left whole.
    EXPECT_EQ(posts, c.posts);
    // The whole list is compared, so a command too many fails just like a missing one.
    EXPECT_EQ(m_controller.sent(), c.commands);
    EXPECT_FALSE(gKvTestPtr) << "no test appears";
}

// The row's name becomes the suffix of the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Commands, StandardDesktopCommandTest, testing::ValuesIn(CommandCases()),
                         [](const auto& info) { return std::string(info.param.name); });

class StandardDesktopTest : public DesktopFixture {};

TEST_F(StandardDesktopTest, TheRightOverloadCodeSwitchesTheProtectionOffAndSaysSoATurnLater) {
    writeDataFile("Settings/Vantrel.ini", kServiceCodeIni);
    // One accepted code has several effects checked below: the flag, the blink timer, the
    // rewritten INI file and, later, the message.
    send(L"DisableOverloadPasswordEntered", {L"482913"});
    EXPECT_TRUE(OverloadProtectionDisabledFlag());
    EXPECT_TRUE(OverloadBlinkTimer().isStarted());
    EXPECT_DOUBLE_EQ(OverloadBlinkTimer().duration(), 0.5);
    // The clear code left the INI file: only its hash stays, and it still matches.
    EXPECT_EQ(readDataFile("Settings/Vantrel.ini").find("482913"), std::string::npos);
    // The message goes through the queue and is held back, so it must be absent after the first
    // turn and open after the second.
    runTurns(1);
    EXPECT_EQ(popupCount(), 0u) << "held back one turn";
    runTurns(1);
    ASSERT_EQ(popupCount(), 1u);
    // The first command is dropped, so the check below can be met only by the second entry, which
    // is matched against the hash now stored in the INI file.
    m_controller.clearSent();
    send(L"DisableOverloadPasswordEntered", {L"482913"});
    EXPECT_EQ(m_controller.sent(), (std::vector<Sent>{{1052, 0, 0, 0}})) << "the hash matches a second time";
}

TEST_F(StandardDesktopTest, WithoutAConfiguredCodeNothingSwitchesTheProtectionOff) {
    // This test writes no service code. An empty entry is tried as well, because it must not count
    // as equal to a code that is absent.
    for (const wchar_t* typed : {L"", L"000000"}) {
        send(L"DisableOverloadPasswordEntered", {typed});
        EXPECT_FALSE(OverloadProtectionDisabledFlag()) << typed;
    }
    EXPECT_TRUE(m_controller.sent().empty());
}

// A board with lasting scale errors on channels 0 and 2 that counts the channels cleared.
class ScaleErrorBoard : public Hardware {
public:
    bool isPresent() override { return true; }
    // The answer depends on the channel alone and not on what was cleared, which is what makes the
    // errors last: after clearChannelError(0), channel 0 still reports one.
    bool channelError(std::int32_t channel) override { return channel == 0 || channel == 2; }
    void clearChannelError(std::int32_t channel) override { m_cleared.push_back(channel); }
    std::int32_t channelCount() override { return 4; }
    std::vector<std::int32_t> m_cleared;
};

// Hands out a new date object set to the current time on every call, so no two callers share one.
class DatedOSMain : public KeysOSMain {
public:
    SmartCountedPtr<NimbralOSDateTime> newDateTime() override {
        SmartCountedPtr<NimbralOSDateTime> now(new NimbralOSXPDateTime);
        now->setToNow();
        return now;
    }
};

// Counts the stand as ready from the first frame and reads no chips, so the poll can run its
// frames against the ScaleErrorBoard with no real hardware.
class ReadyPoll : public FramePoll {
protected:
    bool standReady() const override { return true; }
    void readBoardChips() override {}
};

// Runs the frame poll against the faulty board, once per answer of the scale error prompt.
class ScaleErrorAnswerTest : public DesktopFixture, public testing::WithParamInterface<const wchar_t*> {
protected:
    void SetUp() override {
        DesktopFixture::SetUp();
        // The manager and its seam are optionals so that they can be made after the base SetUp and
        // ended before the base TearDown.
        m_manager.emplace(SmartCountedPtr<Hardware>(m_board));
        m_useManager.emplace(&*m_manager);
        SetStandReadoutDue(true);
    }
    void TearDown() override {
        // The seam goes first, because it points at the manager that the next line destroys.
        m_useManager.reset();
        m_manager.reset();
        DesktopFixture::TearDown();
    }
    // Runs the given number of frames and counts the reports among the messages posted meanwhile.
    // A count of 1 over three frames means that a standing error is reported once and not frame by
    // frame.
    int reportsOver(int frames) {
        const std::size_t mark = postMark();
        for (int frame = 0; frame < frames; ++frame)
            m_poll.run();
        const Texts posts = postedSinceMark(mark);
        return static_cast<int>(std::count(posts.begin(), posts.end(), L"ScaleErrorOccured"));
    }

    // Declared before the scope that installs it: members are built in this order and destroyed in
    // reverse, so the scope ends while the object still exists. The poll and its seam below follow
    // the same rule.
    SmartCountedPtr<DatedOSMain> m_dated{new DatedOSMain};
    OSMainAccess::Scoped m_useDated{m_dated};
    // The test keeps its own counted pointer to the board given to the manager, so it can read the
    // list of cleared channels afterwards.
    SmartCountedPtr<ScaleErrorBoard> m_board{new ScaleErrorBoard};
    std::optional<HardwareManager> m_manager;
    std::optional<ZendalInstanceSeam<HardwareManager>::Scoped> m_useManager;
    ReadyPoll m_poll;
    ZendalInstanceSeam<FramePoll>::Scoped m_usePoll{&m_poll};
};

TEST_P(ScaleErrorAnswerTest, OkClearsTheReportedChannelsAndDisableIgnoresThem) {
    // Copied into a wstring so that the comparison below looks at the characters; the parameter
    // itself is a bare pointer.
    const std::wstring answer = GetParam();
    // Channels 0 and 2 are both in error, yet one message covers them; the flags checked next tell
    // which channels it stands for.
    EXPECT_EQ(reportsOver(3), 1);
    for (const std::size_t axis : {0u, 2u})
        EXPECT_TRUE(m_poll.scaleErrorReported(axis)) << axis;
    const std::size_t mark = postMark();
    EXPECT_EQ(send(answer), 6200);
    EXPECT_EQ(postedSinceMark(mark), Texts{L"RemovePopups"});
    // Both answers reset the flags of all four channels. What separates them is whether the board
    // is told and whether the error comes back.
    for (const std::size_t axis : {0u, 1u, 2u, 3u})
        EXPECT_FALSE(m_poll.scaleErrorReported(axis)) << axis;
    if (answer == L"SEOk") {
        // Only the reported channels are cleared on the board, each once and in channel order. As
        // the board goes on reporting them, the next three frames bring one new report.
        EXPECT_EQ(m_board->m_cleared, (std::vector<std::int32_t>{0, 2}));
        EXPECT_EQ(reportsOver(3), 1) << "a lasting error is reported again";
    } else {
        // Disable leaves the board untouched and silences the channels in the poll, so the same
        // lasting errors bring no further report.
        EXPECT_TRUE(m_board->m_cleared.empty());
        EXPECT_EQ(reportsOver(3), 0) << "ignored for the rest of the run";
    }
}

// The parameter is wrapped in a wstring for the comparison, since == on two wide literals would
// compare addresses.
INSTANTIATE_TEST_SUITE_P(Answers, ScaleErrorAnswerTest, testing::Values(L"SEOk", L"SEDisable"),
                         [](const auto& info) { return std::wstring(info.param) == L"SEOk" ? "Ok" : "Disable"; });

TEST_F(StandardDesktopTest, AModeEventStopsAtTheCoordinatorAndOtherCodesGoToTheChildren) {
    std::vector<std::wstring> log;
    // The child writes each event it receives into the log as "Child:" and the event's name, so
    // the log shows which events were passed down.
    m_desktop->addChild(ZendalLayoutWindow::Window(new LoggingPart(log, L"Child", 10, 10)));
    // The Coordinator takes "Home" (its mode handlers), so the desktop's own "Home" is never tested.
    EXPECT_EQ(send(L"Home"), 6200);
    EXPECT_EQ(m_coordinator.mode().text(), Coordinator::kModeNormal);
    EXPECT_EQ(log, (Texts{L"Child:Home"}));
    // A key before "Keyboard" never reaches the Coordinator: "EMZNow" is the desktop's.
    log.clear();
    // The different result, 6202 in place of 6200, and the empty log show that the desktop
    // answered this one itself and did not pass it on.
    EXPECT_EQ(send(L"EMZNow"), 6202);
    EXPECT_TRUE(log.empty());
    // Another code goes to the children only.
    log.clear();
    writeDataFile("Settings/Vantrel.ini", kServiceCodeIni);
    // Calls the handler directly to choose the code, 301. The text is the right service code, so
    // the lack of a controller command below shows that the event's code kept the desktop from
    // acting.
    EXPECT_EQ(m_desktop->handleEvent(ZendalDataGuid(L"DisableOverloadPasswordEntered"), 301, L"482913", {}, {}, {}, {}),
              6200);
    EXPECT_EQ(log, (Texts{L"Child:DisableOverloadPasswordEntered"}));
    EXPECT_TRUE(m_controller.sent().empty());
}

TEST_F(StandardDesktopTest, PaintingPausesAndResumes) {
    EXPECT_EQ(send(L"PausePainting"), 6202);
    EXPECT_FALSE(PaintingEnabled());
    // Painting is shared state, so the test also leaves it switched on for whatever runs next.
    EXPECT_EQ(send(L"AllowPainting"), 6202);
    EXPECT_TRUE(PaintingEnabled());
}

// A running test with a current run that keeps the stop's reason in its comment.
class RunningTestTest : public DesktopFixture {
protected:
    void SetUp() override {
        DesktopFixture::SetUp();
        m_test = MakeCounted<KvTest>();
        m_test->setTestFilePath(L"Tests\\Desk.vnttestdef");
        m_run = MakeCounted<KvRun>();
        m_comment = KvCoefficientPtr(new KvCommentDiscoveredCoefficient());
        m_run->coefficients().push_back(m_comment);
        m_test->setCurrentRun(m_run);
        m_test->setRunning(true);
        // The command handler reaches the test through this global, so it is set last, once the
        // run and its comment are in place.
        gKvTestPtr = m_test;
    }
    void TearDown() override {
        // Cleared before the base fixture is taken down, so that no later test finds this one
        // still current.
        gKvTestPtr.reset();
        DesktopFixture::TearDown();
    }
    std::wstring reason() const { return m_comment->valueHolder()->toWideString(); }

    KvTestPtr m_test;
    KvRunPtr m_run;
    KvCoefficientPtr m_comment;
};

TEST_F(RunningTestTest, StopsWithAnErrorGiveTheirReasons) {
    struct Stop {
        const wchar_t* key;
        Texts texts;
        std::wstring reason;
    };
    // A stop with a code adds the operator's message to the reason: E42 gives "The Test was
    // stopped. ", then the phrase, then " Code: E42". Without a code the reason ends after the
    // first sentence and its trailing space.
    const Stop stops[] = {
        {L"PausedQuit", {}, L"User quit from Extensometer pause"},
        {L"AskCancel", {}, L"Ask prompt canceled"},
        {L"SampleCancel", {}, L"Sample prompt canceled"},
        {L"StopTestWithError", {}, L"The Test was stopped. "},
        {L"StopTestWithFullStream", {}, L"Data point limit reached."},
        {L"StopTestWithOverloadError", {}, L"Load cell overload caused Test to stop"},
        {L"StopTestWithError",
         {L"E42"},
         L"The Test was stopped. " + PhraseTextOf(L"StopTestWithErrorMsg") + L" Code: E42"},
    };
    for (const Stop& stop : stops) {
        // Every row needs a running test and an empty comment, or it could pass on the state left
        // by the row before.
        m_test->setRunning(true);
        m_comment->setValueText(L"");
        EXPECT_EQ(send(stop.key, stop.texts), 6200) << stop.key;
        EXPECT_FALSE(m_test->isRunning()) << stop.key;
        EXPECT_EQ(reason(), stop.reason) << stop.key;
        EXPECT_TRUE(m_test->error()) << stop.key;
    }
}

TEST_F(RunningTestTest, ALongCodeIsCutToTheMessageBuffer) {
    // With 300 digits the code alone is longer than the 255 characters that the finished message
    // may have.
    const std::wstring code(300, L'7');
    const std::size_t mark = postMark();
    send(L"StopTestWithError", {code});
    const auto& messages = m_product.messages();
    // An ASSERT, since back() on an empty list is undefined; it also makes sure that the message
    // read is newer than the mark.
    ASSERT_GT(messages.size(), mark);
    const std::wstring message = messages.back()->text(0);
    EXPECT_EQ(message.size(), 255u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The phrase and the first digit survive, which means that the cut falls in the tail of the
    // code.
    EXPECT_EQ(message.rfind(PhraseTextOf(L"StopTestWithErrorMsg") + L" Code: 7", 0), 0u);
}

// The running step that keeps each answer handed to it.
class AnswerKeepingStep : public KvTestStep {
public:
    // Answers are collected, not overwritten, so an answer delivered twice shows up as two
    // entries.
    void acceptAnswer(const std::wstring& answer) override { answers.push_back(answer); }
    Texts answers;
};

// Each answer closes the prompt and reaches the running step: yes as "1", no as "0", the others with
// their first text.
TEST_F(RunningTestTest, AnswersCloseThePromptAndReachTheRunningStep) {
    const auto step = MakeCounted<AnswerKeepingStep>();
    m_test->steps() = {step};
    // The step list has one entry, and index 0 makes it the running step, the one that answers are
    // handed to.
    m_test->setRunStepIndex(0);
    const struct {
        const wchar_t* key;
        Texts texts;
        const wchar_t* answer;
    } answers[] = {
        {L"AskYes", {}, L"1"},
        {L"AskNo", {}, L"0"},
        {L"AskDone", {L"LOT-7"}, L"LOT-7"},
        {L"SampleDone", {L"12.5"}, L"12.5"},
        {L"AskLogin", {L"jo"}, L"jo"},
    };
    for (const auto& answer : answers) {
        step->answers.clear();
        // The same yes/no popup stands in for every kind of prompt, because the test looks only at
        // whether the answer closes what is open.
        ShowYesNoMessage(L"Sure?", L"MessageYes", L"MessageNo", L"AskYes", L"AskNo");
        ASSERT_EQ(popupCount(), 1u);
        EXPECT_EQ(send(answer.key, answer.texts), 6200) << answer.key;
        // Comparing with a list of one entry requires that the answer arrived exactly once.
        EXPECT_EQ(step->answers, Texts{answer.answer}) << answer.key;
        EXPECT_EQ(popupCount(), 0u) << answer.key;
        // An answer must not end the test, unlike the cancel events, which stop it with an error.
        EXPECT_TRUE(m_test->isRunning()) << answer.key;
    }
}

TEST_F(RunningTestTest, ANewBatchCollapsesTheOldOneAndStartsNumberingAgain) {
    // Created before the command is sent, so that it captures the handler's lines from the first
    // one on.
    const KeptDebugLog log;
    m_test->setRunning(false);
    // Any number other than 1 would do here: the new batch must bring it back to 1, which would go
    // unseen if it started there.
    m_test->setNextRunNo(9);
    const KvTestStepPtr preTest = MakeTestStep(L"KvPreTestStep", 1, {{L"CoefMaterialBatch", L"Lot 11"}});
    m_test->steps() = {preTest};
    const std::size_t mark = postMark();
    EXPECT_EQ(send(L"NewBatchHasBeenSet", {L"Lot 12"}), 6200);
    EXPECT_EQ(m_test->nextRunNo(), 1);
    EXPECT_EQ(preTest->findCoefficient(L"CoefMaterialBatch")->valueHolder()->toWideString(), L"Lot 12");
    Texts posts = postedSinceMark(mark);
    EXPECT_EQ(posts, (Texts{L"RemovePopups", L"StartTest2NewBatch"}));
    // The log fixes the order of the steps: the old batch is collapsed before the new name is set,
    // then the numbering restarts and the pre-test step's coefficient is updated, and only then
    // are the popups removed and the test started.
    EXPECT_EQ(log.lines(), (Texts{L"NewBatchHasBeenSet\n", L"collapseCurrentBatch\n",
                                  L"setBatch = \"Lot 12\"\n", L"setNextRunNo\n", L"CoefMaterialBatch begin\n",
                                  L"CoefMaterialBatch end\n", L"RemovePopups\n", L"StartTest2\n"}));
}

TEST_F(RunningTestTest, ABatchNameThatCannotBeAFileNameLeavesTheBatchAsItWas) {
    m_test->setRunning(false);
    // The number 9 and the batch "Lot 11" are the marks to look for afterwards: the name must be
    // checked before anything is changed, or one of them would be lost.
    m_test->setNextRunNo(9);
    const KvTestStepPtr preTest = MakeTestStep(L"KvPreTestStep", 1, {{L"CoefMaterialBatch", L"Lot 11"}});
    m_test->steps() = {preTest};
    const std::size_t mark = postMark();
    // The slash makes the name unusable, so the result is 6202 where an accepted batch gives 6200,
    // and the error is the only message: no StartTest2NewBatch follows.
    EXPECT_EQ(send(L"NewBatchHasBeenSet", {L"a/b"}), 6202);
    EXPECT_EQ(m_test->nextRunNo(), 9);
    EXPECT_EQ(preTest->findCoefficient(L"CoefMaterialBatch")->valueHolder()->toWideString(), L"Lot 11");
    EXPECT_EQ(postedSinceMark(mark), Texts{L"PermanentError(" + PhraseTextOf(L"BatchNameNotAFileName") + L",,,,)"});
}

} // namespace
