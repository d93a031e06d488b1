// The working screen's commands: the start chain from "StartTest" to the engine's start through the
// batch, height-mode and home prompts, the batch proposal, the stop, the tests-list limits and the
// browse of an archive.

#include "CoordinatorTestSupport.h"

#include "DisplayFormatManager.h"
#include "FileChooser.h"
#include "ScriptedFileChooser.h"
#include "KvRun.h"
#include "KvRunNoCoefficient.h"
#include "MakeTestStep.h"
#include "StepMakers.h"
#include "TestLibraryServices.h"
#include "TestManager.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::wstring>;

// Every test file of the library loads as a blank test named after it.
class BlankTestLibrary : public TestLibraryServices {
public:
    KvTestPtr loadTest(const std::wstring& name) override {
        const KvTestPtr test = MakeCounted<KvTest>();
        test->setTestFilePath(L"Tests\\" + name + L".vnttestdef");
        return test;
    }
};

// Prompts shown through the host, as "prompt|initial value|reply".
class PromptingHost : public RecordingCoordinatorHost {
public:
    void showPromptOneField(const std::wstring& key, const std::wstring&, const std::wstring& value, int, int, int,
                            const std::wstring&, const std::wstring&, const std::wstring& reply) override {
        m_log.push_back(key + L"|" + value + L"|" + reply);
    }
};

class MainCommandTest : public CoordinatorFixture {
protected:
    // The step makers must be installed before makeCurrentTest() builds its steps. The manager is
    // created after the base set-up and the seam after the manager, which is why the seam is an
    // optional that is filled here. Routing "Home" gives every test the same starting screen.
    void SetUp() override {
        CoordinatorFixture::SetUp();
        InstallStepMakers();
        m_tests = std::make_unique<TestManager>();
        m_useTests.emplace(m_tests.get());
        route({L"Home"});
    }
    // Undoes the set-up backwards. The seam holds a plain pointer to the manager, so it has to go
    // before the manager does.
    void TearDown() override {
        gKvTestPtr.reset();
        m_useTests.reset();
        m_tests.reset();
        CoordinatorFixture::TearDown();
    }

    // What a start depends on, with defaults that ask no question: a test made from {} starts
    // directly on "StartTest2".
    struct TestShape {
        bool heightMode = false;
        const wchar_t* batch = nullptr; // the material batch; none without
        int runs = 0;                   // runs of that batch, numbered from 1
        int batchSize = 0;
        bool autoReturn = false;
        bool autoHome = false;
    };
    // Builds a three-step test and makes it the current one. The batch settings are added only
    // when a batch is named. Asking for runs requires a batch, because each run is labelled with
    // its text.
    KvTestPtr makeCurrentTest(const TestShape& shape) {
        const KvTestPtr test = MakeCounted<KvTest>();
        gKvTestPtr = test;
        std::vector<StepSetting> preTest = {{L"CoefHeightMode", shape.heightMode ? L"Yes" : L"No"},
                                        {L"CoefAutoHome", shape.autoHome ? L"Yes" : L"No"}};
        // A named variable, so that the pointer taken from it below stays valid until the steps
        // are made.
        const std::wstring size = std::to_wstring(shape.batchSize);
        if (shape.batch) {
            preTest.push_back({L"CoefMaterialBatch", shape.batch});
            preTest.push_back({L"CoefMaterialBatchSize", size.c_str()});
        }
        test->steps() = {MakeTestStep(L"KvPreTestStep", 1, preTest), MakeTestStep(L"KvDataStep", 2, {}),
                         MakeTestStep(L"KvPostTestStep", 3, {{L"CoefAutoReturn", shape.autoReturn ? L"Yes" : L"No"}})};
        for (int runNo = 1; runNo <= shape.runs; ++runNo) {
            const KvRunPtr run = MakeCounted<KvRun>();
            run->coefficients().push_back(MakeCounted<KvRunNoCoefficient>());
            run->setRunNo(runNo);
            run->getMaterialBatchCoefficient(true)->setValueText(shape.batch);
            test->runs().push_back(run);
        }
        return test;
    }

    // What was posted since the mark: prompts and errors with their texts.
    Texts postedTextsSince(std::size_t mark) const {
        Texts posted;
        const auto& messages = m_product.messages();
        for (std::size_t index = mark; index < messages.size(); ++index) {
            const ZendalMessage& message = *messages[index];
            // Prompts and errors are written with their five texts, as "YesNo(a,b,c,d,e)", so one
            // string comparison checks the wording and the follow-up commands together. Other
            // messages appear by name alone.
            std::wstring text = message.id().text();
            if (text == L"YesNo" || text == L"PermanentError")
                text += L"(" + message.text(0) + L"," + message.text(1) + L"," + message.text(2) + L"," +
                        message.text(3) + L"," + message.text(4) + L")";
            // Mode changes accompany the routing and are left out, so the expected lists hold only
            // the links of the chain.
            if (text != L"CoordinatorModeChange")
                posted.push_back(text);
        }
        return posted;
    }

    BlankTestLibrary m_library;
    ZendalInstanceSeam<TestLibraryServices>::Scoped m_useLibrary{&m_library};
    std::unique_ptr<TestManager> m_tests;
    std::optional<ZendalInstanceSeam<TestManager>::Scoped> m_useTests;
    DisplayFormatManager m_formats;
    ZendalInstanceSeam<DisplayFormatManager>::Scoped m_useFormats{&m_formats};
};

// The last two texts name the commands that carry the chain on: "PromptForEnterBatch" for a new
// batch, "StartTest2" to run anyway.
const wchar_t* const kBatchIncomplete =
    L"YesNo(BatchIncomplete,MessageNewBatch,MessageRunAnyways,PromptForEnterBatch,StartTest2)";
const wchar_t* const kLastBatchComplete =
    L"YesNo(LastBatchComplete,MessageNewBatch,MessageRunAnyways,PromptForEnterBatch,StartTest2)";
// Accepting leads to "HeightModeConfirmAccept", which goes on to the home check instead of asking
// about the height mode again.
const wchar_t* const kHeightPrompt = L"YesNo(HeightModeConfirmPrompt,HeightModeConfirmAccept,"
                                     L"HeightModeConfirmSetChoice,HeightModeConfirmAccept,FormHeightMode)";
const wchar_t* const kHomePrompt = L"YesNo(SetHomeConfirmPrompt,SetHomeConfirmSetChoice,"
                                   L"SetHomeConfirmCancelChoice,SetHomeConfirmSet,SetHomeConfirmCancel)";

// One row of the start table: the state of the test, the command sent to it, and then what must be
// posted and whether the engine must be running afterwards.
struct StartCase {
    const char* name;
    bool heightMode;
    const wchar_t* batch;
    int runs;
    int batchSize;
    bool batchIncomplete;
    bool autoReturn;
    bool autoHome;
    bool homeSet;
    bool heightConfirmed;
    const wchar_t* command;
    Texts posts;
    bool started;
};

// "StartTest" settles the batch question. It goes on to "StartTest2" when there is no batch, when
// the batch has no runs yet, or when it is underway, as with 1 run of 3. It asks when the
// incomplete flag is set and a run exists, or when the batch is full at 3 of 3. "StartTest2" then
// asks for an unconfirmed height mode and, if the test returns automatically, for a home position,
// unless one is set or auto home will set it. The engine starts only when nothing is left to ask.
const StartCase kStartCases[] = {
    {"NoBatchGoesOn", false, nullptr, 0, 0, false, false, false, false, false, L"StartTest", {L"StartTest2"}, false},
    {"FirstRunOfABatchIsNotAsked", false, L"Run 7", 0, 3, true, false, false, false, false, L"StartTest",
     {L"StartTest2"}, false},
    {"IncompleteBatchAsks", false, L"Run 7", 1, 3, true, false, false, false, false, L"StartTest",
     {kBatchIncomplete}, false},
    {"CompleteBatchAsks", false, L"Run 7", 3, 3, false, false, false, false, false, L"StartTest",
     {kLastBatchComplete}, false},
    {"BatchUnderwayGoesOn", false, L"Run 7", 1, 3, false, false, false, false, false, L"StartTest",
     {L"StartTest2"}, false},
    {"PromptForBatchWithOne", false, L"Run 7", 0, 3, false, false, false, false, false,
     L"StartTestAndPromptForBatch", {L"PromptForEnterBatch"}, false},
    {"PromptForBatchWithoutOne", false, nullptr, 0, 0, false, false, false, false, false,
     L"StartTestAndPromptForBatch", {L"StartTest"}, false},
    {"PlainStartStarts", false, nullptr, 0, 0, false, false, false, false, false, L"StartTest2", {}, true},
    {"HeightModeAsksFirst", true, nullptr, 0, 0, false, false, false, false, false, L"StartTest2",
     {kHeightPrompt}, false},
    {"ConfirmedHeightModeStarts", true, nullptr, 0, 0, false, false, false, false, true, L"StartTest2", {}, true},
    {"ReturnWithoutHomeAsks", false, nullptr, 0, 0, false, true, false, false, false, L"StartTest2",
     {kHomePrompt}, false},
    {"ReturnWithHomeStarts", false, nullptr, 0, 0, false, true, false, true, false, L"StartTest2", {}, true},
    {"ReturnAfterAutoHomeStarts", false, nullptr, 0, 0, false, true, true, false, false, L"StartTest2", {}, true},
    {"AcceptedHeightModeGoesToTheHomeCheck", true, nullptr, 0, 0, false, true, false, false, false,
     L"HeightModeConfirmAccept", {kHomePrompt}, false},
    {"SettingHomeComesBack", false, nullptr, 0, 0, false, true, false, false, false, L"SetHomeConfirmSet",
     {L"HeightModeConfirmAccept"}, false},
};

class StartChainTest : public MainCommandTest, public ::testing::WithParamInterface<StartCase> {};

} // namespace

TEST_P(StartChainTest, EachLinkPostsTheNextOrStartsTheEngine) {
    const StartCase& c = GetParam();
    const KvTestPtr test = makeCurrentTest({c.heightMode, c.batch, c.runs, c.batchSize, c.autoReturn, c.autoHome});
    test->setBatchIncomplete(c.batchIncomplete);
    test->setHeightModeConfirmed(c.heightConfirmed);
    if (c.homeSet)
        test->setHome();
    // Taken after the test is prepared, so that only messages caused by the command itself are
    // compared.
    const std::size_t mark = postMark();
    EXPECT_TRUE(m_coordinator.routeEvent(ZendalDataGuid(c.command), {}));
    EXPECT_EQ(postedTextsSince(mark), c.posts);
    EXPECT_EQ(test->isRunning(), c.started);
    // A start shows the running view, leaves the height mode confirmed even for a test that does
    // not use it, and clears the incomplete mark of the batch.
    if (c.started) {
        EXPECT_EQ(m_coordinator.view().text(), L"Zodi-LEView");
        EXPECT_TRUE(test->heightModeConfirmed());
        EXPECT_FALSE(test->batchIncomplete());
    }
    // Asking the height question also switches the display away from the distance button, before
    // any answer is given.
    if (c.heightMode && !c.heightConfirmed && std::wstring(c.command) == L"StartTest2") {
        EXPECT_FALSE(DisplayFormatManager::isDistanceModeButton());
    }
    // Ends a started run before the fixture is taken down. It is called for the rows that never
    // started as well.
    test->stopTest(false, L"", __FILE__, __LINE__);
}

// The row's name becomes part of the test name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Starts, StartChainTest, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The confirmation outlasts a stop: the second start asks nothing. It is withdrawn only by a
// "StartTest" that finds the distance button chosen, and the following "StartTest2" then has to
// ask again.
TEST_F(MainCommandTest, AStartAsksForTheHeightModeAgainOnlyAfterTheDistanceButton) {
    const KvTestPtr test = makeCurrentTest({true});
    route({L"StartTest2"});
    EXPECT_FALSE(test->isRunning());
    // This test has no automatic return, so no home question follows and accepting starts the
    // engine at once.
    route({L"HeightModeConfirmAccept"});
    ASSERT_TRUE(test->isRunning());
    test->stopTest(false, L"", __FILE__, __LINE__);
    // Still the height mode: no new question.
    std::size_t mark = postMark();
    route({L"StartTest2"});
    EXPECT_EQ(postedTextsSince(mark), Texts{});
    ASSERT_TRUE(test->isRunning());
    test->stopTest(false, L"", __FILE__, __LINE__);
    // Switched to the distance button: "StartTest" puts the height button back and asks again.
    DisplayFormatManager::setDistanceModeButton();
    route({L"StartTest"});
    EXPECT_FALSE(test->heightModeConfirmed());
    EXPECT_FALSE(DisplayFormatManager::isDistanceModeButton());
    mark = postMark();
    route({L"StartTest2"});
    EXPECT_EQ(postedTextsSince(mark), Texts{kHeightPrompt});
}

// With no current test these commands count as handled, yet post nothing and must not touch the
// null pointer. An unknown command is the contrast: it is reported as not handled.
TEST_F(MainCommandTest, CommandsThatNeedATestAreHandledWithoutOne) {
    for (const wchar_t* command : {L"StartTest", L"StartTest2", L"StopTest", L"PromptForEnterBatch", L"SetHome",
                                   L"HeightModeConfirmAccept", L"StartTestAndPromptForBatch"}) {
        const std::size_t mark = postMark();
        EXPECT_TRUE(m_coordinator.routeEvent(ZendalDataGuid(command), {}));
        EXPECT_EQ(postedTextsSince(mark), Texts{}) << Vantrel::Text::ToUtf8(command);
    }
    EXPECT_FALSE(m_coordinator.routeEvent(ZendalDataGuid(L"NoSuchCommand"), {}));
}

TEST_F(MainCommandTest, TheBatchPromptProposesTheNextBatch) {
    // Takes the place of the fixture's host for this test, so the prompt's proposed value can be
    // read from the log.
    PromptingHost host;
    ZendalInstanceSeam<CoordinatorHost>::Scoped useHost(&host);
    const KvTestPtr test = makeCurrentTest({false, L"Run 7", 1, 3});
    test->setBatchIncomplete(true);
    route({L"PromptForEnterBatch"});
    // Opening the prompt already clears the incomplete mark, before a new name has been entered.
    EXPECT_FALSE(test->batchIncomplete());
    ASSERT_FALSE(host.m_log.empty());
    // The proposal is "Run 8" because the current batch is "Run 7". The last part is the message
    // that an accepted entry will send.
    EXPECT_EQ(host.m_log.back(), L"EnterBatch|Run 8|NewBatchHasBeenSet");
}

// Only a number that is the whole name or follows white space is raised; "A7" therefore becomes
// "A7 1". The white space before the number becomes one space, leading zeros are lost, so "Run
// 007" gives "Run 8", and an empty name stays empty.
TEST(BatchProposal, ANumberAtTheEndIsRaisedAndAnyOtherNameGetsOne) {
    // Forty digits do not fit a 64-bit integer, and adding one carries through all of them and
    // makes the number a digit longer.
    const std::wstring nines(40, L'9');
    // Longer than the 511 units that are kept of a name, so the proposal is the cut name followed
    // by " 1".
    const std::wstring long_(600, L'x');
    const struct {
        std::wstring batch;
        std::wstring proposal;
    } cases[] = {
        {L"Run", L"Run 1"},
        {L"Run 7", L"Run 8"},
        {L"Run\t9", L"Run 10"},
        {L"123", L"124"},
        {L"A7", L"A7 1"},
        {L"Run ", L"Run 1"},
        {L"Run 007", L"Run 8"},
        {L"", L""},
        {L"0", L"1"},
        {L"Lot " + nines, L"Lot 1" + std::wstring(40, L'0')},
        {nines, L"1" + std::wstring(40, L'0')},
        {L"Lot 12345678901234567890123456789012345678", L"Lot 12345678901234567890123456789012345679"},
        {long_, std::wstring(511, L'x') + L" 1"},
        // Cut to 511 units, the number is 99.
        {std::wstring(508, L'y') + L" 9999", std::wstring(508, L'y') + L" 100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProposeNextBatchName(c.batch), c.proposal) << Vantrel::Text::ToUtf8(c.batch);
}

TEST_F(MainCommandTest, StopTestStopsWithTheGivenReasonOrTheManualOne) {
    // An empty reason and a named one are both tried. Either way the run ends and the test is left
    // in its error state, even for a stop by hand.
    for (const std::wstring& reason : {std::wstring(), std::wstring(L"LoadCellRemoved")}) {
        const KvTestPtr test = makeCurrentTest({});
        route({L"StartTest2"});
        ASSERT_TRUE(test->isRunning());
        EXPECT_TRUE(m_coordinator.routeEvent(ZendalDataGuid(L"StopTest"), reason));
        EXPECT_FALSE(test->isRunning());
        EXPECT_TRUE(test->error());
    }
}

TEST_F(MainCommandTest, NewAndCopyStopAtAHundredTests) {
    // The two counts sit on either side of the limit: with 99 tests one more is allowed, with 100
    // both commands are refused.
    for (int count : {99, 100}) {
        // Clears all hundred possible names first, so that files from an earlier pass cannot
        // change the count.
        for (int index = 0; index < 100; ++index)
            std::remove((dataDir() + "/Tests/T" + std::to_string(index) + ".vnttestdef").c_str());
        for (int index = 0; index < count; ++index)
            writeDataFile("Tests/T" + std::to_string(index) + ".vnttestdef", "x");
        // The files were written behind the manager's back, so it has to read the folder again
        // before its row count means anything.
        m_tests->refresh({});
        ASSERT_EQ(m_tests->rowCount(), count);
        for (const wchar_t* command : {L"NewTest", L"CopyTest"}) {
            const std::size_t mark = postMark();
            // Going home first gives both commands the same starting screen, whatever the previous
            // one opened.
            route({L"Home", command});
            const Texts posted = postedTextsSince(mark);
            const bool refused = std::find_if(posted.begin(), posted.end(), [](const std::wstring& text) {
                                     // The collected text has its arguments appended, so only its
                                     // beginning is compared. Other messages posted on the way do
                                     // not matter here.
                                     return text.rfind(L"PermanentError", 0) == 0;
                                 }) != posted.end();
            EXPECT_EQ(refused, count == 100) << count << " " << Vantrel::Text::ToUtf8(command);
        }
    }
    route({L"Home", L"NewTest"});
}

TEST_F(MainCommandTest, BrowsingAnArchiveLeavesItToTheDesktopAndACancelChangesNothing) {
    ScriptedFileChooser chooser;
    // A cancelled choice still counts as a handled command, but nothing is posted.
    chooser.cancel();
    ZendalInstanceSeam<FileChooser>::Scoped useChooser(&chooser);
    std::size_t mark = postMark();
    EXPECT_TRUE(m_coordinator.routeEvent(ZendalDataGuid(L"BrowseTest"), {}));
    EXPECT_EQ(postedTextsSince(mark), Texts{});
    const std::wstring archive = L"/somewhere/Exports/Old.vntarchive";
    chooser.answer({archive});
    mark = postMark();
    route({L"BrowseTest"});
    // Browsing only posts the request to open the archive. The chosen path is not in the compared
    // message name; it is kept aside and read through ChosenArchiveFileName().
    EXPECT_EQ(postedTextsSince(mark), Texts{L"OpenArchivePrompt"});
    EXPECT_EQ(ChosenArchiveFileName(), archive);
}
