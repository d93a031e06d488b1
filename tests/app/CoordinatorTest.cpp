// The Coordinator's modes, views, routing, big-view content and output choice, and the product's rule
// for posting "Home".

#include "CoordinatorTestSupport.h"

#include "AccessRights.h"
#include "BaseException.h"
#include "PasswordHash.h"
#include "ZendalSecurityManager.h"
#include "CasePrinting.h"

#include <string>
#include <vector>

namespace {

using Ids = std::vector<std::wstring>;

// GoogleTest appends this text to the test's name, so the names within one table must differ and
// hold nothing but letters, digits and underscores.
template <class Info> std::string CaseTitle(const Info& info) {
    return info.param.name;
}

constexpr const wchar_t* kCMC = L"CoordinatorModeChange";
constexpr const wchar_t* kSize = L"sizeChangedEvent";
constexpr const wchar_t* kMarkers = L"ClearTemporaryMarkers";

// One command and what it leaves behind. mode, view and subMode are the state after the command;
// posts, made and log cover the command alone, without what the before list caused.
struct CommandCase {
    const char* name;
    Ids before;        // routed first
    const wchar_t* command;
    bool direct;       // to handleDominantModeEvent instead of routeEvent
    bool exportPrompt; // ExportAlwaysPrompt-zodi
    bool handled;
    const wchar_t* mode;
    const wchar_t* view;
    const wchar_t* subMode;
    Ids posts;         // by the command, in order
    Ids made;          // parts made by the command's rebuilds
    Ids log;           // host calls and events offered to the parts
};

// Some rows show an order of steps. In OutputPromptDone the prompt's form is offered "Done", then
// the mode change is posted and the export follows; with "Quit" the form still gets "Done" but no
// export is posted. PromptHomeLeavesThenRuns posts the mode change twice, first for leaving the
// prompt and then for "Home" itself. A big view is left by its own command or by that of another
// big view, as in BigGraphLeftByBigData, which ends in the normal mode and not in the big data
// view.
const CommandCase kCommandCases[] = {
    {"HomeFromEmpty", {}, L"Home", false, false, true, L"DominantModeNormal", L"Zodi-TestsView", L"",
     {kCMC, kMarkers}, {L"FormTestView", L"KvTestViewBottomToolbar"}, {}},
    {"Setup", {L"Home"}, L"Setup", false, false, true, L"DominantModeSetup", L"Zodi-TestsView", L"", {kCMC},
     {L"QuorbitFormSettings", L"FormBottomToolbarSettings"}, {}},
    {"SetupTwice", {L"Home", L"Setup"}, L"Setup", true, false, true, L"DominantModeSetup", L"Zodi-TestsView",
     L"", {}, {}, {}},
    {"LoadTemplate", {L"Home"}, L"LoadTemplate", false, false, true, L"TestsStepsMode", L"Zodi-TestsView", L"",
     {kCMC, kSize}, {L"KvFormTestSteps", L"FormBottomToolbarTestBuilder"},
     {L"build LoadTemplate"}},
    {"TestsStepsTwice", {L"Home", L"TestsStepsMode"}, L"TestsStepsMode", true, false, true, L"TestsStepsMode",
     L"Zodi-TestsView", L"", {}, {}, {}},
    {"LeaveTestBuilder", {L"Home", L"SpringTemplateTension"}, L"Zodi-TestsView", false, false, true,
     L"DominantModeNormal", L"Zodi-TestsView", L"", {kCMC, kMarkers, kSize},
     {L"FormTestView", L"KvTestViewBottomToolbar"}, {}},
    {"TestBuilderIgnoresOthers", {L"Home", L"CycleTemplate"}, L"Home", false, false, false, L"TestsStepsMode",
     L"Zodi-TestsView", L"", {}, {}, {}},
    {"BigGraphSelectsLastRun", {L"Home"}, L"BigGraphMode", false, false, true, L"BigGraphMode",
     L"Zodi-TestsView", L"", {kCMC, kSize}, {}, {L"endCellEdit", L"selectRunRow 2"}},
    {"BigDataView", {L"Home"}, L"BigDataViewMode", false, false, true, L"BigDataViewMode", L"Zodi-TestsView",
     L"", {kCMC, kSize}, {L"", L"J4VerticalBottomToolbar"}, {L"endCellEdit"}},
    {"BigSigmaLeavesBigDataView", {L"Home", L"BigSigmaMode"}, L"BigSigmaMode", false, false, true,
     L"DominantModeNormal", L"Zodi-TestsView", L"", {kCMC, kSize},
     {L"FormTestView", L"KvTestViewBottomToolbar"}, {L"endCellEdit"}},
    {"BigGraphLeftByBigData", {L"Home", L"BigGraphMode"}, L"BigDataViewMode", false, false, true,
     L"DominantModeNormal", L"Zodi-TestsView", L"", {kCMC, kSize},
     {L"FormTestView", L"KvTestViewBottomToolbar"}, {L"endCellEdit"}},
    {"ExDistanceCal", {L"Home"}, L"ExDistanceCal", false, false, true, L"cCoalitionIdDominantModePrompt",
     L"Zodi-TestsView", L"ExDistanceCal", {kCMC}, {}, {}},
    {"ExDistanceCalInPromptMode", {L"Home", L"Send"}, L"ExDistanceCal", true, false, true,
     L"cCoalitionIdDominantModePrompt", L"Zodi-TestsView", L"ExDistanceCal", {kCMC}, {}, {}},
    {"OutputAtOnce", {L"Home"}, L"OutputDataFile", false, false, true, L"DominantModeNormal", L"Zodi-TestsView",
     L"", {L"ExportCSV"}, {}, {}},
    {"OutputPromptsFirst", {L"Home"}, L"OutputDataSerial", false, true, true, L"cCoalitionIdDominantModePrompt",
     L"Zodi-TestsView", L"OutputDataSerial", {kCMC}, {L"FormExport", L"FormBottomToolbarDoneQuit"}, {}},
    {"OutputPromptDone", {L"Home", L"OutputDataFile"}, L"Done", false, true, true, L"DominantModeNormal",
     L"Zodi-TestsView", L"", {kCMC, L"ExportCSV"}, {L"FormTestView", L"KvTestViewBottomToolbar"},
     {L"FormExport:Done"}},
    {"OutputPromptQuit", {L"Home", L"OutputDataFile"}, L"Quit", false, true, true, L"DominantModeNormal",
     L"Zodi-TestsView", L"", {kCMC}, {L"FormTestView", L"KvTestViewBottomToolbar"}, {L"FormExport:Done"}},
    {"DistancePromptEndsInResults", {L"Home", L"OutputDataExcel", L"ExDistanceCal"}, L"Done", false, false,
     true, L"DominantModeNormal", L"BigResultsView", L"", {kCMC}, {}, {L"FormTestView:Done"}},
    {"PromptHomeLeavesThenRuns", {L"Home", L"Send"}, L"Home", false, false, true, L"DominantModeNormal",
     L"Zodi-TestsView", L"", {kCMC, kCMC, kMarkers},
     {L"FormTestView", L"KvTestViewBottomToolbar"}, {L"FormTestView:Done"}},
    {"PromptIgnoresOthers", {L"Home", L"Send"}, L"Setup", false, false, false, L"cCoalitionIdDominantModePrompt",
     L"Zodi-TestsView", L"Send", {}, {}, {}},
    {"NormalUnknownGoesToMainCommand", {L"Home"}, L"NoSuchCommand", false, false, false, L"DominantModeNormal",
     L"Zodi-TestsView", L"", {}, {}, {}},
};

// GoogleTest finds PrintTo by the argument's type, so it has to stand in the namespace of
// CommandCase. Without it a failing row would be shown as raw bytes.
void PrintTo(const CommandCase& c, std::ostream* out) {
    PrintCase(c, out);
}

// The fixture is built anew for each row, so no mode or message passes from one row to the next.
class CoordinatorCommandTest : public CoordinatorFixture, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CoordinatorCommandTest, ChangesModeViewPostsAndParts) {
    const CommandCase& c = GetParam();
    // Set before the routing, because the before list may itself hold an output command that
    // depends on the prompt setting.
    setExportAlwaysPrompt(c.exportPrompt);
    // Three rows make 2 the index of the last run, which is the "selectRunRow 2" that the big
    // graph row expects.
    m_host.m_runRows = 3;
    route(c.before);
    // The mark and the counter are taken after the before list, so what it posted and counted is
    // left out.
    const std::size_t mark = postMark();
    const std::int32_t changes = m_coordinator.changeCount();
    // The parts and log entries of the before list are dropped for the same reason.
    m_host.m_made.clear();
    m_host.m_log.clear();

    const ZendalDataGuid command(c.command);
    // Direct rows go round routeEvent to show how handleDominantModeEvent itself answers a command
    // for the mode it is already in: handled, and for "Setup" with nothing posted or rebuilt.
    const bool handled = c.direct ? m_coordinator.handleDominantModeEvent(command, {})
                                  : m_coordinator.routeEvent(command, {});

    EXPECT_EQ(handled, c.handled);
    EXPECT_EQ(m_coordinator.mode().text(), c.mode);
    EXPECT_EQ(m_coordinator.view().text(), c.view);
    EXPECT_EQ(m_coordinator.subMode().text(), c.subMode);
    EXPECT_EQ(postedSince(mark), c.posts);
    EXPECT_EQ(m_host.m_made, c.made);
    EXPECT_EQ(m_host.m_log, c.log);
    // Every posted mode change is counted.
    const auto modeChanges = std::count(c.posts.begin(), c.posts.end(), std::wstring(kCMC));
    // A lower bound, since the counter may also rise without this message being posted. For
    // PromptHomeLeavesThenRuns it has to grow by at least 2.
    EXPECT_GE(m_coordinator.changeCount() - changes, modeChanges);
}

// Makes one test per row, named like
// Commands/CoordinatorCommandTest.ChangesModeViewPostsAndParts/Setup, which can be picked with a
// filter.
INSTANTIATE_TEST_SUITE_P(Commands, CoordinatorCommandTest, ::testing::ValuesIn(kCommandCases), CaseTitle<::testing::TestParamInfo<CommandCase>>);

TEST_F(CoordinatorFixture, NothingIsHandledBeforeTheDesktopSetsTheCentreArea) {
    // Takes away the area that the fixture's SetUp has given, to get back to the state before the
    // desktop is ready.
    m_coordinator.setCentreArea({});
    EXPECT_FALSE(m_coordinator.routeEvent(ZendalDataGuid(L"Home"), {}));
    EXPECT_EQ(m_coordinator.mode().text(), L"");
    EXPECT_TRUE(m_product.postedIds().empty());
}

TEST_F(CoordinatorFixture, RebuildingWithoutBottomToolbarContainerThrows) {
    // "Home" first brings the Coordinator into a mode that has a bottom toolbar, so the rebuild
    // below needs the container.
    route({L"Home"});
    m_coordinator.setBottomToolbarContainer({});
    EXPECT_THROW(m_coordinator.rebuildForMode(), BaseException);
}

// The big-centre content: each command on each current value, as the content table gives it.
TEST_F(CoordinatorFixture, CentreContentCommandsFollowTheContentTable) {
    // current is the stored content before the command; the other fields are the content expected
    // after the sigma, graphs, data and both commands.
    struct Row {
        const wchar_t* current;
        const wchar_t* sigma;
        const wchar_t* graphs;
        const wchar_t* data;
        const wchar_t* both;
    };
    // Sigma is a switch: GraphAndDataView gains it and GraphAndDataAndSigmaView loses it. The
    // graphs and data commands keep sigma when one content is shown with it, but drop it from the
    // view with all three. A value the table does not know stays as it is.
    const Row rows[] = {
        {L"Zodi-GraphsView", L"GraphAndSigmaView", L"Zodi-GraphsView", L"DataView", L"GraphAndDataView"},
        {L"DataView", L"DataAndSigmaView", L"Zodi-GraphsView", L"DataView", L"GraphAndDataView"},
        {L"GraphAndSigmaView", L"Zodi-GraphsView", L"GraphAndSigmaView", L"DataAndSigmaView",
         L"GraphAndDataAndSigmaView"},
        {L"DataAndSigmaView", L"DataView", L"GraphAndSigmaView", L"DataAndSigmaView", L"GraphAndDataAndSigmaView"},
        {L"GraphAndDataView", L"GraphAndDataAndSigmaView", L"Zodi-GraphsView", L"DataView", L"GraphAndDataView"},
        {L"GraphAndDataAndSigmaView", L"GraphAndDataView", L"Zodi-GraphsView", L"DataView",
         L"GraphAndDataAndSigmaView"},
        {L"Unknown", L"Unknown", L"Unknown", L"Unknown", L"Unknown"},
    };
    route({L"Home"});
    for (const Row& row : rows) {
        const std::pair<const wchar_t*, const wchar_t*> commands[] = {
            {L"Zodi-SigmaView", row.sigma}, {L"Zodi-GraphsView", row.graphs}, {L"DataView", row.data},
            {L"BothView", row.both}};
        for (const auto& [command, expected] : commands) {
            // Put back before each command, since the one before has changed it.
            setBigCenterMode(row.current);
            const std::size_t mark = postMark();
            // The command counts as handled and posts one mode change even where the content stays
            // the same, as in the "Unknown" row.
            EXPECT_TRUE(m_coordinator.handleCentreContentEvent(ZendalDataGuid(command), {}));
            EXPECT_EQ(bigCenterMode(), expected) << row.current << " + " << Vantrel::Text::ToUtf8(command);
            EXPECT_EQ(postedSince(mark), Ids{kCMC});
        }
    }
    // A command that does not belong to the centre content is left for others to handle.
    EXPECT_FALSE(m_coordinator.handleCentreContentEvent(ZendalDataGuid(L"Other"), {}));
}

// A change of content made in the big graph view remains after leaving it, while one made in the
// big data view is undone on leaving.
TEST_F(CoordinatorFixture, ContentChangedInTheBigGraphViewStaysAndInTheBigDataViewDoesNot) {
    setBigCenterMode(L"DataView");
    // The second BigGraphMode leaves the view again. The table turns DataView plus sigma into
    // DataAndSigmaView, so the GraphAndSigmaView expected below shows that the stored DataView was
    // not what the sigma command worked on.
    route({L"Home", L"BigGraphMode", L"Zodi-SigmaView", L"BigGraphMode"});
    EXPECT_EQ(m_coordinator.mode().text(), L"DominantModeNormal");
    EXPECT_EQ(bigCenterMode(), L"GraphAndSigmaView");

    // From GraphAndSigmaView, BothView leads to the view with all three, as in the table.
    route({L"BigSigmaMode", L"BothView"});
    EXPECT_EQ(bigCenterMode(), L"GraphAndDataAndSigmaView");
    // Brings back the content from before BigSigmaMode, so the change made by BothView is gone.
    route({L"BigDataViewMode"});
    EXPECT_EQ(bigCenterMode(), L"GraphAndSigmaView");

    route({L"ToleranceFormat"});
    EXPECT_EQ(m_coordinator.resultFormat(), 1u);
}

// The coefficient path is the chosen path with its extension replaced. The extension is recognised
// in capitals too, and the data path is passed on just as it was chosen.
TEST_F(CoordinatorFixture, ImportRunTakesTheCoefficientFileBesideTheChosenRunFile) {
    struct ImportCase {
        const wchar_t* chosen;
        bool withTest;
        Ids log;
    };
    // An empty path is a cancelled choice; it and a missing test both leave the log empty, so no
    // import reaches the host.
    const ImportCase cases[] = {
        {L"/data/Runs/Pull_1.VNTRUNDATA", true, {L"import /data/Runs/Pull_1.vntcoefs /data/Runs/Pull_1.VNTRUNDATA"}},
        {L"", true, {}},
        {L"/data/Runs/Pull_1.vntrundata", false, {}},
    };
    for (const ImportCase& c : cases) {
        gKvTestPtr = c.withTest ? KvTestPtr(new KvTest) : KvTestPtr();
        m_host.m_chosenRunFile = c.chosen;
        m_host.m_log.clear();
        // The command is handled even when nothing is imported.
        EXPECT_TRUE(m_coordinator.handleCentreContentEvent(ZendalDataGuid(L"ImportRun"), {}));
        EXPECT_EQ(m_host.m_log, c.log);
    }
}

TEST_F(CoordinatorFixture, ModeQueries) {
    // The modes are set directly here, without a command, so the queries are tested on their own.
    m_coordinator.setMode(ZendalDataGuid(Coordinator::kModeProgramming));
    EXPECT_TRUE(m_coordinator.inProgrammingMode());
    EXPECT_FALSE(m_coordinator.inProgrammingDialog());
    EXPECT_FALSE(m_coordinator.routeEvent(ZendalDataGuid(L"Home"), {})) << "the main command handler's";
    m_coordinator.setMode(ZendalDataGuid(Coordinator::kModeNLECCal));
    // As in the programming mode, "Home" is not taken by the Coordinator in this mode.
    EXPECT_FALSE(m_coordinator.routeEvent(ZendalDataGuid(L"Home"), {}));
    m_coordinator.setView(ZendalDataGuid(L"Zodi-LEView"));
    EXPECT_TRUE(m_coordinator.isLiveView());
    EXPECT_FALSE(m_coordinator.isGraphsView());
}

TEST_F(CoordinatorFixture, TestEditingNeedsTheAuthoringRight) {
    // A static setting, so it is lowered before the manager and its users are made.
    PasswordHash::setStrength(PasswordHash::Strength::kMinimum);
    ZendalSecurityManager users;
    ZendalInstanceSeam<ZendalSecurityManager>::Scoped useUsers(&users);
    const ZendalSecurityManager::UserPtr user = users.findUser(ZendalDataGuid(L"User1"));
    // Stops the test here if a new manager does not come with this user, since the pointer is used
    // below.
    ASSERT_TRUE(user);
    users.setCurrentUser(user);
    const KvTestPtr test(new KvTest);

    user->setFieldText(ZendalDataGuid(L"TestAuthoring"), kAccessNone);
    // The second argument asks for a report; without it the refusal posts nothing.
    EXPECT_FALSE(CheckTestEditAllowed(test, false));
    EXPECT_TRUE(m_product.postedIds().empty()) << "no report asked";
    EXPECT_FALSE(CheckTestEditAllowed(test, true));
    // Asserted, because the next line takes the first message and must not find the list empty.
    ASSERT_EQ(m_product.postedIds(), Ids{L"PermanentError"});
    EXPECT_FALSE(m_product.messages().front()->text(0).empty()) << "the phrase's text";

    user->setFieldText(ZendalDataGuid(L"TestAuthoring"), kAccessReadWrite);
    EXPECT_TRUE(CheckTestEditAllowed(test, true));
    // A missing test is an error of the caller and throws, even for a user who has the right.
    EXPECT_THROW(CheckTestEditAllowed(KvTestPtr(), true), BaseException);
    // Still the one message from the refusal: neither the allowed call nor the throwing one posts
    // anything.
    EXPECT_EQ(m_product.postedIds().size(), 1u);
}

// ---- the product's rule for posting "Home"

struct HomeCase {
    const char* name;
    const wchar_t* mode;
    Ids queued;
};

// "Home" goes out alone when no mode or the normal one is set. From the setup or big graph mode
// four "Quit" messages go ahead of it, and in the programming mode "EndOfProgram" takes its place.
const HomeCase kHomeCases[] = {
    {"Empty", L"", {L"Home"}},
    {"Normal", L"DominantModeNormal", {L"Home"}},
    {"Setup", L"DominantModeSetup", {L"Quit", L"Quit", L"Quit", L"Quit", L"Home"}},
    {"BigGraph", L"BigGraphMode", {L"Quit", L"Quit", L"Quit", L"Quit", L"Home"}},
    {"Programming", L"DominantProgramming-zodi", {L"EndOfProgram"}},
};

void PrintTo(const HomeCase& c, std::ostream* out) {
    PrintCase(c, out);
}

class HomePostingTest : public CoordinatorFixture, public ::testing::WithParamInterface<HomeCase> {};

TEST_P(HomePostingTest, QueuesByTheDominantMode) {
    const HomeCase& c = GetParam();
    // Sets the mode without a command, so that the posting rule is the one thing under test.
    m_coordinator.setMode(ZendalDataGuid(c.mode));
    const std::size_t mark = postMark();
    // Five different texts show which one ends up where: the first comes back as text 0 and the
    // fifth as the delay tag.
    m_product.postMessage(ZendalDataGuid(L"Home"), 301, L"a", L"b", L"c", L"d", L"e");
    // Asserted, so the loop below runs over the expected messages and not over an unexpected list.
    ASSERT_EQ(postedSince(mark), c.queued);
    for (std::size_t index = mark; index < m_product.messages().size(); ++index) {
        const ZendalMessage& message = *m_product.messages()[index];
        if (message.id().text() == L"EndOfProgram") {
            // This message has a code, text and delay of its own and takes nothing from the "Home"
            // it replaces.
            EXPECT_EQ(message.code(), 300);
            EXPECT_EQ(message.text(0), L"");
            EXPECT_EQ(message.delayTag(), L"Pause5");
            continue;
        }
        // The "Quit" messages carry the code and texts of "Home".
        EXPECT_EQ(message.code(), 301);
        EXPECT_EQ(message.text(0), L"a");
        EXPECT_EQ(message.delayTag(), L"e");
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, HomePostingTest, ::testing::ValuesIn(kHomeCases), CaseTitle<::testing::TestParamInfo<HomeCase>>);

// The screens fill the host slot by slot: a registered class makes its own part, any other stays plain,
// and the prompt writer sees every prompt text.
TEST_F(CoordinatorFixture, HostSlotsPartTableAndPromptWriter) {
    // A plain host, because the fixture's recording host overrides makePart and would not consult
    // the part table.
    CoordinatorHost host;
    // The table is static and so shared by the hosts of the whole process; the entry has to be
    // removed again at the end.
    CoordinatorHost::registerPart(L"FormSlotProbe", [](int width, int height) {
        return CoordinatorHost::Window(new ZendalLayoutWindow(0, 0, width, height, L"probe"));
    });
    std::vector<std::wstring> prompts;
    // The writer keeps a reference to the local list, so it must be taken out before the test
    // returns.
    CoordinatorHost::setPromptWriter([&](const std::wstring& text) { prompts.push_back(text); });

    const CoordinatorHost::Window made = host.makePart(L"FormSlotProbe", 40, 30);
    EXPECT_EQ(made->name(), L"probe");
    EXPECT_EQ(made->width(), 40);
    // An unregistered or empty class name still gives a window, so the caller does not get a null
    // pointer; it just has no name.
    EXPECT_EQ(host.makePart(L"FormNobodyMakes", 40, 30)->name(), L"");
    EXPECT_EQ(host.makePart(L"", 40, 30)->name(), L"");

    host.setManagerPrompt(L"Setup");
    host.setManagerPrompt(L"");
    // Clearing the prompt is passed to the writer as well, as an empty text.
    EXPECT_EQ(prompts, (Ids{L"Setup", L""}));
    EXPECT_EQ(host.managerPrompt(), L"");

    // Registering an empty function removes the class, and makePart falls back to a plain window.
    CoordinatorHost::registerPart(L"FormSlotProbe", {});
    CoordinatorHost::setPromptWriter({});
    EXPECT_FALSE(CoordinatorHost::hasPart(L"FormSlotProbe"));
    EXPECT_EQ(host.makePart(L"FormSlotProbe", 40, 30)->name(), L"");
}

} // namespace
