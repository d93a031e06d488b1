/*
 * Drives the application window with events and keys and checks which desktop its state machine
 * shows, what it posts, and which settings, journals and global objects change. The state machine
 * is static and shared by successive application windows, while each test's window is built in
 * SetUp on top of the windows fixture. Events go in directly through handleEvent; messages the
 * window posts are collected and taken out by the test. A switch is completed by updateFrame(),
 * after which one desktop is expected as the only child. Three parameterized tables cover state
 * switches, commands and function keys.
 */
#include "WindowsTestSupport.h"

#include "Coordinator.h"
#include "DesktopManager.h"
#include "DisplayFormatSettings.h"
#include "KvTest.h"
#include "LayoutCodes.h"
#include "MakeTestStep.h"
#include "QuorbitReferenceFrameManager.h"
#include "RunViewsAccess.h"
#include "TestDesktopServices.h"
#include "ZendiTextManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>

namespace {

// Some of these, such as "RS232Desktop" and "AppDiagnostics", switch from none of the states
// below. They are listed so that the table test proves they are ignored.
const std::vector<std::wstring> kKeys = {
    L"StandardDesktop", L"LogDesktop",   L"RS232Desktop",      L"UndoDesktop",   L"TranslationDesktop",
    L"StateTrackerDesktop", L"TurnOnDemoStage", L"AppDiagnostics", L"StartupLogin", L"ContextHelp",
    L"NewPasswordPrompt", L"ResetPassword", L"SetupDesktop",    L"Done",          L"MasterDesktop"};

// From each state, the keys that switch the desktop and the state that follows; every other key of
// kKeys leaves the state as it is.
struct StateCase {
    const wchar_t* state;
    std::map<std::wstring, std::wstring> switches;
};

// GoogleTest finds this function by argument lookup and prints the state's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const StateCase& state, std::ostream* out) {
    *out << Vantrel::Text::ToUtf8(state.state);
}

// One entry for each of the ten states. A key that names the current state may lead away from it:
// "LogDesktop" pressed in the log goes back to the standard desktop, and the translations behave
// the same way. An entry that maps a state to itself expects the same as leaving the key out. The
// setup desktop can be left only through "StandardDesktop".
const StateCase kStates[] = {
    {L"EmptyDesktop",
     {{L"StandardDesktop", L"StandardDesktop"}, {L"LogDesktop", L"LogDesktop"},
      {L"TranslationDesktop", L"TranslationDesktop"}, {L"StartupLogin", L"StartupLogin"},
      {L"ContextHelp", L"ContextHelp"}, {L"NewPasswordPrompt", L"NewPasswordPrompt"},
      {L"ResetPassword", L"ResetPassword"}}},
    {L"ResetPassword",
     {{L"StandardDesktop", L"StandardDesktop"}, {L"LogDesktop", L"LogDesktop"},
      {L"TranslationDesktop", L"TranslationDesktop"}, {L"StartupLogin", L"StartupLogin"},
      {L"ContextHelp", L"ContextHelp"}}},
    {L"NewPasswordPrompt",
     {{L"StandardDesktop", L"StandardDesktop"}, {L"LogDesktop", L"LogDesktop"},
      {L"TranslationDesktop", L"TranslationDesktop"}, {L"StartupLogin", L"StartupLogin"},
      {L"ContextHelp", L"ContextHelp"}}},
    {L"StandardDesktop",
     {{L"StandardDesktop", L"StandardDesktop"}, {L"LogDesktop", L"LogDesktop"},
      {L"TranslationDesktop", L"TranslationDesktop"}, {L"StartupLogin", L"StartupLogin"},
      {L"ContextHelp", L"ContextHelp"}, {L"NewPasswordPrompt", L"NewPasswordPrompt"},
      {L"ResetPassword", L"ResetPassword"}, {L"SetupDesktop", L"SetupDesktop"}}},
    {L"SetupDesktop", {{L"StandardDesktop", L"StandardDesktop"}}},
    {L"LogDesktop",
     {{L"LogDesktop", L"StandardDesktop"}, {L"StandardDesktop", L"StandardDesktop"},
      {L"TranslationDesktop", L"TranslationDesktop"}, {L"StartupLogin", L"StartupLogin"},
      {L"ContextHelp", L"ContextHelp"}}},
    {L"MasterDesktop",
     {{L"LogDesktop", L"LogDesktop"}, {L"UndoDesktop", L"StandardDesktop"},
      {L"StandardDesktop", L"StandardDesktop"}, {L"TranslationDesktop", L"TranslationDesktop"},
      {L"StartupLogin", L"StartupLogin"}, {L"ContextHelp", L"ContextHelp"}}},
    {L"TranslationDesktop",
     {{L"LogDesktop", L"LogDesktop"}, {L"TranslationDesktop", L"StandardDesktop"},
      {L"StandardDesktop", L"StandardDesktop"}, {L"StartupLogin", L"StartupLogin"},
      {L"ContextHelp", L"ContextHelp"}}},
    {L"ContextHelp",
     {{L"LogDesktop", L"LogDesktop"}, {L"TranslationDesktop", L"StandardDesktop"},
      {L"StandardDesktop", L"StandardDesktop"}, {L"StartupLogin", L"StartupLogin"},
      {L"Done", L"StandardDesktop"}}},
    {L"StartupLogin",
     {{L"TranslationDesktop", L"StandardDesktop"}, {L"StandardDesktop", L"StandardDesktop"},
      {L"StartupLogin", L"StartupLogin"}, {L"ResetPassword", L"ResetPassword"},
      {L"NewPasswordPrompt", L"NewPasswordPrompt"}}},
};

class ApplicationWindowTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        m_app = SmartCountedPtr<FormApplication>(new FormApplication(0, 0, 640, 480, L"FormApplication"));
        m_app->build();
    }
    // The state entered as the machine enters it, the empty desktop left.
    void putInState(const wchar_t* id) {
        // Skips the key handling, so states that no listed key reaches, such as "MasterDesktop",
        // can be tested too. The old state is left before the id changes, and the new one is
        // entered with the size of the window made in SetUp.
        ZendalStateMachine& machine = FormApplication::stateMachine();
        machine.findState(machine.currentStateId())->leave();
        machine.setCurrentStateId(ZendalDataGuid(id));
        machine.findState(ZendalDataGuid(id))->enter(640, 480);
        m_app->updateFrame();
    }
    // Sends the event synchronously and returns the window's answer, so its effects can be checked
    // right after the call. Messages that the window posts in response are not delivered by this.
    int post(const std::wstring& id) { return m_app->handleEvent(ZendalDataGuid(id), 300, {}, {}, {}, {}, {}); }
    std::wstring current() const { return FormApplication::stateMachine().currentStateId().text(); }
    bool key(int keyCode) {
        int closeFlag = 0;
        return m_app->handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kKeyDown, keyCode), &closeFlag);
    }

    SmartCountedPtr<FormApplication> m_app;
};

TEST_F(ApplicationWindowTest, TheBuildShowsTheEmptyDesktopAndASecondBuildAddsNothing) {
    ASSERT_EQ(m_app->children().size(), 1u);
    EXPECT_EQ(m_app->children()[0]->name(), L"FormEmptyDesktop");
    EXPECT_EQ(current(), L"EmptyDesktop");
    EXPECT_EQ(FormApplication::stateMachine().id().text(), L"FormAppId");
    EXPECT_EQ(FormApplication::stateMachine().flag(), 0);
    EXPECT_EQ(FormApplication::stateMachine().stateCount(), 10u);
    m_app->build();
    EXPECT_EQ(m_app->children().size(), 1u);
    // Ten states but nine windows from the host, because the empty desktop is not requested from
    // it.
    EXPECT_EQ(m_host.m_made.size(), 9u) << "the empty desktop is the only plain window of its own";
}

// A run list whose rows the test selects; a click with state 0 on the row header clears one.
class SelectableRows : public ZendalListView {
public:
    int rowCount() override { return static_cast<int>(m_selected.size()); }
    // Column -1 is the row header; clicks in other columns leave the selection alone.
    void cellClicked(int column, int row, int newState) override {
        if (column == -1)
            m_selected.at(static_cast<std::size_t>(row)) = newState != 0;
    }
    std::vector<bool> m_selected{true, true};
};

TEST_F(ApplicationWindowTest, SetupClearsTheSelectionOfEveryRunAndGoesOnToTheDesktop) {
    post(L"StandardDesktop");
    SelectableRows runs;
    // The slots are copied before one is replaced and put back right after the event, because the
    // replacement refers to a local list that ends with this test.
    const RunViewsAccess::Slots before = RunViewsAccess::slots();
    RunViewsAccess::slots().runListView = [&runs]() -> ZendalListView& { return runs; };
    m_host.m_runRows = 2;
    // Drops the lines logged while the desktop was switched, so the check below sees only what
    // "Setup" caused.
    m_host.m_log.clear();
    post(L"Setup");
    RunViewsAccess::slots() = before;
    EXPECT_EQ(runs.m_selected, (std::vector<bool>{false, false}));
    for (const std::wstring& line : m_host.m_log)
        EXPECT_EQ(line.rfind(L"selectRunRow", 0), std::wstring::npos) << "no row is selected";
    // "Setup" clears the selections but does not itself change the state.
    EXPECT_EQ(current(), L"StandardDesktop");
}

TEST_F(ApplicationWindowTest, ASecondApplicationWindowGetsDesktopsOfItsOwnOnceTheFirstIsGone) {
    logIn(L"UserAdministrator");
    post(L"StandardDesktop");
    m_app->updateFrame();
    m_app = SmartCountedPtr<FormApplication>(new FormApplication(0, 0, 800, 600, L"FormApplication"));
    // Building comes after the assignment has dropped the test's reference to the first window.
    // The state machine is still the same static object, so this build has to replace the desktops
    // made for the old window.
    m_app->build();
    ASSERT_EQ(m_app->children().size(), 1u) << "the new window shows its empty desktop";
    EXPECT_EQ(current(), L"EmptyDesktop");
    // The second "LogDesktop" toggles back, which is why the sequence ends on the standard
    // desktop. The width of 800 tells the new desktops from those of the first window, which was
    // 640 wide.
    for (const wchar_t* desktop : {L"StandardDesktop", L"LogDesktop", L"LogDesktop"}) {
        post(desktop);
        m_app->updateFrame();
        ASSERT_EQ(m_app->children().size(), 1u) << Vantrel::Text::ToUtf8(desktop);
        EXPECT_EQ(m_app->children()[0]->width(), 800) << "made for the new window";
    }
    EXPECT_EQ(current(), L"StandardDesktop");
    m_app->build();
    EXPECT_EQ(FormApplication::stateMachine().stateCount(), 10u)
        << "a second build of one window adds nothing";
}

class ApplicationKeyTable : public ApplicationWindowTest, public testing::WithParamInterface<StateCase> {};

TEST_P(ApplicationKeyTable, EveryKeyFromTheStateSwitchesAsTheTableSays) {
    const StateCase& state = GetParam();
    for (const std::wstring& key : kKeys) {
        // Each key starts from a cleared machine and a fresh window, so a switch caused by one key
        // cannot influence the next.
        FormApplication::stateMachine().clear();
        m_app = SmartCountedPtr<FormApplication>(new FormApplication(0, 0, 640, 480, L"FormApplication"));
        m_app->build();
        logIn(L"UserAdministrator");
        putInState(state.state);
        // The login is accepted after the state has been entered, so the gate is open at the
        // moment the key arrives.
        LoginGate::accept();
        post(key);
        m_app->updateFrame();
        const auto found = state.switches.find(key);
        // A key missing from the table must leave the state unchanged.
        const std::wstring expected = found == state.switches.end() ? state.state : found->second;
        EXPECT_EQ(current(), expected) << Vantrel::Text::ToUtf8(key);
        // A switch must remove the old desktop as well as add the new one.
        EXPECT_EQ(m_app->children().size(), 1u) << Vantrel::Text::ToUtf8(key);
    }
}

// The state names consist of letters only and differ from each other, as GoogleTest requires of
// parameter names.
INSTANTIATE_TEST_SUITE_P(States, ApplicationKeyTable, testing::ValuesIn(kStates),
                         [](const testing::TestParamInfo<StateCase>& info) {
                             return Vantrel::Text::ToUtf8(info.param.state);
                         });

TEST_F(ApplicationWindowTest, AChosenUserMovesOnlyAmongTheLoginPagesUntilTheCheckAccepts) {
    post(L"StartupLogin");
    // Choosing the user directly, without logIn(), leaves the login check open: there is a current
    // user, but not an accepted one.
    users().setCurrentUser(users().findUser(ZendalDataGuid(L"UserAdministrator")));
    for (const wchar_t* refused : {L"StandardDesktop", L"TranslationDesktop"}) {
        post(refused);
        EXPECT_EQ(current(), L"StartupLogin") << Vantrel::Text::ToUtf8(refused);
    }
    m_keys->m_control = true;
    // Empties the queue, so that the next check proves the refused key posted nothing.
    takePosted();
    EXPECT_FALSE(key(12)) << "Ctrl+F4 needs a logged-in user";
    EXPECT_TRUE(takePosted().empty());
    post(L"ResetPassword");
    EXPECT_EQ(current(), L"ResetPassword");
    post(L"StandardDesktop");
    EXPECT_EQ(current(), L"ResetPassword") << "a reset page without the right response keeps the login";
    post(L"StartupLogin");
    // Acceptance alone changes no state; it lets the same "StandardDesktop" event through that was
    // refused before.
    LoginGate::accept();
    post(L"StandardDesktop");
    EXPECT_EQ(current(), L"StandardDesktop");
    takePosted();
    EXPECT_TRUE(key(12));
    EXPECT_EQ(takePosted(), (std::vector<std::wstring>{L"TranslationDesktop"}));

    // Logging out drops both the acceptance and the current user. The way back to the login page
    // is a posted message with a delay tag, not an immediate switch.
    post(L"Logout");
    EXPECT_FALSE(LoginGate::isAuthenticated());
    EXPECT_FALSE(users().currentUser());
    EXPECT_EQ(takePosted(), (std::vector<std::wstring>{L"StartupLogin"}));
    EXPECT_EQ(m_product.messages().back()->delayTag(), L"Pause5");
}

TEST_F(ApplicationWindowTest, CtrlF4OpensTheTranslationsForServiceAccountsOnly) {
    post(L"StandardDesktop");
    takePosted();
    m_keys->m_control = true;
    // Both conditions are tested separately: Ctrl with an ordinary user, then a service account
    // without Ctrl. Neither may post anything.
    logIn(L"User3");
    EXPECT_FALSE(key(12));
    logIn(L"UserAdministrator");
    m_keys->m_control = false;
    EXPECT_FALSE(key(12));
    EXPECT_TRUE(takePosted().empty());
    // This asks only whether the window would accept the key code; 15 and 0 are refused and 20 is
    // accepted.
    EXPECT_FALSE(m_app->acceptsPointerEvent(ZendalLayoutEvent(ZendalLayoutEvent::kKeyDown, 15))) << "F7";
    EXPECT_FALSE(m_app->acceptsPointerEvent(ZendalLayoutEvent(ZendalLayoutEvent::kKeyDown, 0)));
    EXPECT_TRUE(m_app->acceptsPointerEvent(ZendalLayoutEvent(ZendalLayoutEvent::kKeyDown, 20)));
    EXPECT_TRUE(key(1));
    EXPECT_TRUE(key(8));
    EXPECT_FALSE(key(9)) << "F1";
    // Exactly two messages, from codes 1 and 8; code 9 was not taken and adds none.
    EXPECT_EQ(takePosted(), (std::vector<std::wstring>{L"VKLeftArrow", L"VKEnd"}));
}

TEST_F(ApplicationWindowTest, TheUnitCommandsStepThroughTheirValuesAndPassTheMessageOn) {
    const auto notation = m_formats->currentNotation();
    notation->setFieldText(ZendalDataGuid(L"LoadFlag"), L"LoadN");
    std::vector<std::wstring> seen;
    // Five presses walk the whole cycle and end at the starting unit. The event id stays "LoadN"
    // throughout, so the next unit comes from the stored setting and not from the id.
    for (int press = 0; press < 5; ++press) {
        EXPECT_EQ(post(L"LoadN"), LayoutCode::kEventNotHandled);
        seen.push_back(notation->fieldText(ZendalDataGuid(L"LoadFlag")));
    }
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"LoadLBF", L"LoadKGF", L"LoadGF", L"LoadOZF", L"LoadN"}));
    notation->setFieldText(ZendalDataGuid(L"LoadFlag"), L"Unknown");
    post(L"LoadN");
    // A value outside the cycle is kept rather than reset to the first unit.
    EXPECT_EQ(notation->fieldText(ZendalDataGuid(L"LoadFlag")), L"Unknown");
    notation->setFieldText(ZendalDataGuid(L"DistanceFlag"), L"");
    post(L"Distin");
    EXPECT_EQ(notation->fieldText(ZendalDataGuid(L"DistanceFlag")), L"Distmm");
    EXPECT_EQ(post(L"AngleFormatDMS"), LayoutCode::kEventHandled);
    // The history holds only the angle command, so the load and distance steps before it were not
    // recorded.
    EXPECT_EQ(m_history.m_actions, (std::vector<std::wstring>{L"AngleFormatDMS"}));
}

// The expected outcome of one command. Both format commands are recorded, yet only one reports the
// event as handled, so journalling does not depend on the result.
struct JournalledCommand {
    const wchar_t* id;
    int result;
    bool closesTheProgram;
};

// Each is counted once in the usage journal and recorded in the history journal.
TEST_F(ApplicationWindowTest, TheFormatAndLeavingCommandsAreJournalled) {
    logIn(L"User1");
    const auto notation = m_formats->currentNotation();
    // Start values for the two toggles; the last checks expect the opposite ones, "AngleFormatDD"
    // and "CPPolar".
    notation->setFieldText(ZendalDataGuid(L"CurDmsDD"), L"AngleFormatDMS");
    notation->setFieldText(ZendalDataGuid(L"CurCartPolar"), L"CPCart");
    const JournalledCommand commands[] = {
        {L"AngleFormatDMS", LayoutCode::kEventHandled, false},
        {L"CPCart", LayoutCode::kEventNotHandled, false},
        {L"Off", LayoutCode::kEventHandled, true},
        {L"Exit", LayoutCode::kEventHandled, true},
    };
    std::vector<std::wstring> recorded;
    for (const JournalledCommand& command : commands) {
        // The close counter runs on over all commands, so each step compares the difference with
        // its value before the event.
        const int closesBefore = m_keys->m_closes;
        EXPECT_EQ(post(command.id), command.result) << Vantrel::Text::ToUtf8(command.id);
        EXPECT_EQ(m_keys->m_closes - closesBefore, command.closesTheProgram ? 1 : 0)
            << Vantrel::Text::ToUtf8(command.id);
        const auto entry = m_usage.record(command.id);
        ASSERT_TRUE(entry) << Vantrel::Text::ToUtf8(command.id);
        EXPECT_EQ(entry->fieldText(L"AnalyticsTimesUsed"), L"1");
        EXPECT_EQ(entry->fieldText(L"AnalyticsUser"), L"User1");
        recorded.push_back(command.id);
    }
    // One entry per command: neither the login nor the closing adds another.
    EXPECT_EQ(m_usage.size(), 4);
    EXPECT_EQ(m_history.m_actions, recorded);
    EXPECT_EQ(notation->fieldText(ZendalDataGuid(L"CurDmsDD")), L"AngleFormatDD");
    EXPECT_EQ(notation->fieldText(ZendalDataGuid(L"CurCartPolar")), L"CPPolar");
}

} // namespace

namespace {

// A window inside the shown desktop: what reaches it went on to the desktop.
class DesktopProbe : public ZendalLayoutWindow {
public:
    DesktopProbe() : ZendalLayoutWindow(0, 0, 10, 10, L"probe") {}
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override {
        m_events.push_back(key.text());
        return ZendalLayoutWindow::handleEvent(key, code, text1, text2, text3, text4, text5);
    }
    // Counts the call and does no layout, so the number shows how often the window above asked for
    // it.
    void relayout() override { ++m_relayouts; }
    std::vector<std::wstring> m_events;
    int m_relayouts = 0;
};

std::wstring Format(const wchar_t* field) {
    return DisplayFormatManager::instance().currentNotation()->fieldText(ZendalDataGuid(field));
}

void SetFormat(const wchar_t* field, const wchar_t* value) {
    DisplayFormatManager::instance().currentNotation()->setFieldText(ZendalDataGuid(field), value);
}

// The current test: none, one whose pre-test step asks for height mode, or a plain one, stopped or
// running.
enum class TestKind { kNone, kHeightMode, kStopped, kRunning };

// Replaces the global current test; the previous one is dropped first, so kNone leaves a null
// pointer. A height mode test is not running either, since only kRunning sets that flag.
void MakeCurrentTest(TestKind kind) {
    gKvTestPtr.reset();
    if (kind == TestKind::kNone)
        return;
    gKvTestPtr = KvTestPtr(new KvTest);
    if (kind == TestKind::kHeightMode)
        gKvTestPtr->steps().push_back(MakeTestStep(L"KvPreTestStep", 1, {{L"CoefHeightMode", L"Yes"}}));
    gKvTestPtr->setRunning(kind == TestKind::kRunning);
}

// One command with its preparation and its check. Both are functions because the table is created
// during static initialization, before a fixture has installed the managers they use; they run
// inside the test, just before and just after the event.
struct CommandCase {
    const char* name;
    std::function<void()> arrange;
    const wchar_t* id;
    int result;
    bool reachesDesktop;
    std::function<void()> check;
};

void PrintTo(const CommandCase& command, std::ostream* out) {
    *out << command.name;
}

// A display-format field that the command moves from one value to the next.
CommandCase FormatStep(const char* name, TestKind test, const wchar_t* id, const wchar_t* field,
                       const wchar_t* before, const wchar_t* after) {
    // The lambdas copy their captures, here pointers to string literals and the test kind, so they
    // stay valid after this function returns.
    return {name,
            [=] {
                MakeCurrentTest(test);
                SetFormat(field, before);
            },
            id,
            LayoutCode::kEventNotHandled,
            true,
            [=] { EXPECT_EQ(Format(field), after); }};
}

// The height button depends on the current test. A height mode test leaves the setting alone, a
// plain test switches distance between active and inactive but keeps an active height, and without
// a test the setting changes to the other mode, as in "HeightModeButtonActive" to
// "DistanceModeButton". Unit commands step from the stored value, and a weight outside the cycle
// stays. The remaining entries also cover commands that end in the application window and do not
// reach the desktop.
const CommandCase kCommands[] = {
    FormatStep("HeightModeTestLeavesHeightActive", TestKind::kHeightMode, L"HeightModeButton",
               L"CurrentHeightMode", L"HeightModeButtonActive", L"HeightModeButton"),
    FormatStep("HeightModeTestKeepsDistance", TestKind::kHeightMode, L"HeightModeButton",
               L"CurrentHeightMode", L"DistanceModeButton", L"DistanceModeButton"),
    FormatStep("PlainTestActivatesDistance", TestKind::kStopped, L"HeightModeButton", L"CurrentHeightMode",
               L"DistanceModeButton", L"DistanceModeButtonActive"),
    FormatStep("PlainTestDeactivatesDistance", TestKind::kStopped, L"HeightModeButton", L"CurrentHeightMode",
               L"DistanceModeButtonActive", L"DistanceModeButton"),
    FormatStep("PlainTestKeepsHeight", TestKind::kStopped, L"HeightModeButton", L"CurrentHeightMode",
               L"HeightModeButtonActive", L"HeightModeButtonActive"),
    FormatStep("NoTestTurnsHeightToDistance", TestKind::kNone, L"HeightModeButton", L"CurrentHeightMode",
               L"HeightModeButtonActive", L"DistanceModeButton"),
    FormatStep("NoTestTurnsDistanceToHeight", TestKind::kNone, L"HeightModeButton", L"CurrentHeightMode",
               L"DistanceModeButtonActive", L"HeightModeButton"),
    FormatStep("DistanceInchesToMillimetres", TestKind::kNone, L"Distin", L"DistanceFlag", L"Distin",
               L"Distmm"),
    FormatStep("DistanceMillimetresToInches", TestKind::kNone, L"Distin", L"DistanceFlag", L"Distmm",
               L"Distin"),
    FormatStep("ImperialToSI", TestKind::kNone, L"EnglishImperialUnits", L"SystemOfUnits",
               L"EnglishImperialUnits", L"MetricSIUnits"),
    FormatStep("AnyUnitsToImperial", TestKind::kNone, L"EnglishImperialUnits", L"SystemOfUnits", L"Other",
               L"EnglishImperialUnits"),
    FormatStep("WeightWrapsToPounds", TestKind::kNone, L"WeightLB", L"WeightFlag", L"WeightOZ", L"WeightLB"),
    FormatStep("WeightKeepsAnUnknownUnit", TestKind::kNone, L"WeightLB", L"WeightFlag", L"WeightTon",
               L"WeightTon"),
    FormatStep("MassStepsToMillilitres", TestKind::kNone, L"MassLB", L"MassFlag", L"MassOZ", L"MassML"),
    FormatStep("MassWrapsToPounds", TestKind::kNone, L"MassLB", L"MassFlag", L"MassML", L"MassLB"),
    {"ALanguageBecomesCurrentAndIsStored", [] {}, L"de", LayoutCode::kEventNotHandled, false,
     [] {
         EXPECT_EQ(DesktopManager::instance().desktop()->fieldText(ZendalDataGuid(L"CurLanguage")), L"de");
         EXPECT_EQ(ZendiTextManager::instance().currentLanguage(), L"de");
         // Puts the language back to English after the check.
         ZendiTextManager::instance().setCurrentLanguage(L"en");
     }},
    {"UndoOutsideTheStepEditorStaysHere", [] { MakeCurrentTest(TestKind::kRunning); }, L"Undo",
     LayoutCode::kEventNotHandled, false, [] {}},
    {"UndoInTheStepEditorReachesIt",
     [] { Coordinator::instance().setMode(ZendalDataGuid(Coordinator::kModeTestsSteps)); }, L"Undo",
     LayoutCode::kEventNotHandled, true, [] {}},
    {"QuitTestEditing2MakesANewEmptyTestCurrent", [] { MakeCurrentTest(TestKind::kHeightMode); },
     L"QuitTestEditing2", LayoutCode::kEventNotHandled, false,
     [] {
         // The step added by the preparation is gone, while a current test still exists: the
         // command replaces the test and does not just drop it.
         ASSERT_TRUE(gKvTestPtr);
         EXPECT_TRUE(gKvTestPtr->steps().empty());
     }},
    {"LockFeatureUnlocks",
     [] { QuorbitReferenceFrameManager::instance().setLockState(ZendalDataGuid(L"LockFeature")); },
     L"LockFeature", LayoutCode::kEventNotHandled, false,
     [] { EXPECT_EQ(QuorbitReferenceFrameManager::instance().lockState().text(), L"UnlockFeature"); }},
    {"LockFeatureLocksFromAnyState",
     [] { QuorbitReferenceFrameManager::instance().setLockState(ZendalDataGuid(L"UnlockFeature")); },
     L"LockFeature", LayoutCode::kEventNotHandled, false,
     [] { EXPECT_EQ(QuorbitReferenceFrameManager::instance().lockState().text(), L"LockFeature"); }},
};

class ApplicationCommandTable : public ApplicationWindowTest,
                                public testing::WithParamInterface<CommandCase> {
protected:
    void TearDown() override {
        // The current test is global, so it is released here, before the fixture below takes its
        // services down.
        gKvTestPtr.reset();
        ApplicationWindowTest::TearDown();
    }
};

TEST_P(ApplicationCommandTable, TheCommandDoesItsWorkAndGoesOnOnlyWhereItShould) {
    const CommandCase& command = GetParam();
    logIn(L"UserAdministrator");
    post(L"StandardDesktop");
    m_app->updateFrame();
    // Fatal on failure, because the next lines index the first child.
    ASSERT_EQ(m_app->children().size(), 1u);
    const SmartCountedPtr<DesktopProbe> probe(new DesktopProbe);
    // The probe goes in after updateFrame() has put the standard desktop in place, since it must
    // sit inside the desktop that will receive the command.
    m_app->children()[0]->addChild(ZendalLayoutWindow::Window(probe));
    command.arrange();
    EXPECT_EQ(post(command.id), command.result);
    command.check();
    // Reaching the desktop means exactly one event with the command's id. A second event or
    // another id counts as not reached, so a command that is passed on twice fails too.
    EXPECT_EQ(probe->m_events == std::vector<std::wstring>{command.id}, command.reachesDesktop)
        << probe->m_events.size() << " events reached the desktop";
}

INSTANTIATE_TEST_SUITE_P(Commands, ApplicationCommandTable, testing::ValuesIn(kCommands),
                         [](const testing::TestParamInfo<CommandCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ApplicationWindowTest, ASizeChangeReachesEveryDesktopOnceAndEndsThere) {
    post(L"StandardDesktop");
    m_app->updateFrame();
    std::vector<SmartCountedPtr<DesktopProbe>> desktops;
    for (int made = 0; made < 2; ++made) {
        // The probes stand beside the standard desktop as direct children of the application
        // window, so each plays the part of a further desktop.
        desktops.emplace_back(new DesktopProbe);
        m_app->addChild(ZendalLayoutWindow::Window(desktops.back()));
    }
    EXPECT_EQ(post(L"sizeChangedEvent"), LayoutCode::kEventHandledUsual);
    for (const auto& desktop : desktops) {
        // The size change arrives as one relayout call and not as an event.
        EXPECT_EQ(desktop->m_relayouts, 1);
        EXPECT_TRUE(desktop->m_events.empty());
    }
}

// The pause-by-step flag of the test control commands, as the test says.
class PausedByStep : public TestDesktopServices {
public:
    bool isTestPausedByStep() const override { return m_paused; }
    bool m_paused = false;
};

// What a key should post and whether the window reports it as taken. The two are separate: a key
// can be taken and post nothing.
struct KeyCase {
    const char* name;
    const wchar_t* view;
    TestKind test;
    bool pausedByStep;
    int keyCode;
    std::vector<std::wstring> posted;
    bool taken;
};

void PrintTo(const KeyCase& key, std::ostream* out) {
    *out << key.name;
}

// Key codes 10 to 13 stand for F2 to F5. F2, F3 and F5 are taken even where the view or the test
// gives them nothing to do. F4 without Ctrl is the reverse: it resumes a step pause by posting,
// yet is reported as not taken. F2 posts "RunTest" in the tests view but "StartTest" in a graph
// view with a stopped test.
const KeyCase kTestKeys[] = {
    {"F2InTheTestsViewRunsTheChosenTest", L"Zodi-TestsView", TestKind::kNone, false, 10, {L"RunTest"}, true},
    {"F2InAGraphViewStartsAStoppedTest",
     L"Zodi-GraphsView",
     TestKind::kStopped,
     false,
     10,
     {L"StartTest"},
     true},
    {"F2InTheDataViewLeavesARunningTest", L"DataView", TestKind::kRunning, false, 10, {}, true},
    {"F2InATestViewWithoutTest", L"Zodi-LEView", TestKind::kNone, false, 10, {}, true},
    {"F2ElsewhereStartsNothing", L"Zodi-SetupView", TestKind::kStopped, false, 10, {}, true},
    {"F3InATestViewStopsARunningTest", L"Zodi-LEView", TestKind::kRunning, false, 11, {L"StopTest"}, true},
    {"F3LeavesAStoppedTest", L"Zodi-LEView", TestKind::kStopped, false, 11, {}, true},
    {"F3InTheTestsViewStopsNothing", L"Zodi-TestsView", TestKind::kRunning, false, 11, {}, true},
    {"F5EndsAStepPause", L"DataView", TestKind::kRunning, true, 13, {L"StopTestByStep"}, true},
    {"F5WithoutAStepPause", L"DataView", TestKind::kRunning, false, 13, {}, true},
    {"F5InTheTestsView", L"Zodi-TestsView", TestKind::kRunning, true, 13, {}, true},
    {"F4WithoutCtrlResumesAStepPause",
     L"Zodi-GraphsView",
     TestKind::kRunning,
     true,
     12,
     {L"ResumeTestByStep"},
     false},
};

class ApplicationTestKeyTable : public ApplicationWindowTest, public testing::WithParamInterface<KeyCase> {
protected:
    void TearDown() override {
        gKvTestPtr.reset();
        ApplicationWindowTest::TearDown();
    }
    // Declared before the seam that points to it. Both exist before SetUp runs, so the application
    // window is built with these services already in place.
    PausedByStep m_services;
    ZendalInstanceSeam<TestDesktopServices>::Scoped m_useServices{&m_services};
};

TEST_P(ApplicationTestKeyTable, TheKeyPostsByViewAndTest) {
    const KeyCase& press = GetParam();
    logIn(L"User1");
    // The keys are judged by the coordinator's view. The test does not switch the desktop, so the
    // state machine is still on the one shown by the build.
    Coordinator::instance().setView(ZendalDataGuid(press.view));
    MakeCurrentTest(press.test);
    m_services.m_paused = press.pausedByStep;
    // Discards what the preparation posted, leaving only the key's own messages for the
    // comparison.
    takePosted();
    EXPECT_EQ(key(press.keyCode), press.taken);
    EXPECT_EQ(takePosted(), press.posted);
}

INSTANTIATE_TEST_SUITE_P(Keys, ApplicationTestKeyTable, testing::ValuesIn(kTestKeys),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
