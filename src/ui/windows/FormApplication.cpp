/*
 * Runs the application's main window: it fills one shared state machine with a state per desktop,
 * and turns keys and events into desktop switches, setting changes or further events. Key presses
 * go through handleKey, which mostly posts events. Events with the code kEvent are tried as a
 * desktop switch first, then matched against the ids dealt with here, and many of them also go on
 * to the base class handler. build has to run before a desktop can be switched to, and the states
 * it adds hold this window as their host until the destructor clears them.
 */
#include "FormApplication.h"

#include "ApplicationRunWorkers.h"
#include "Coordinator.h"
#include "CoordinatorHost.h"
#include "DesktopManager.h"
#include "DisplayFormatManager.h"
#include "FeedbackScreenshot.h"
#include "FramePoll.h"
#include "FrameTurn.h"
#include "KvTest.h"
#include "LayoutCodes.h"
#include "LoginGate.h"
#include "OSMainAccess.h"
#include "PageSetupPopup.h"
#include "PostEvent.h"
#include "QuorbitReferenceFrameManager.h"
#include "RequestRedraw.h"
#include "RunViewsAccess.h"
#include "ShellPrograms.h"
#include "TarvishProduct.h"
#include "TestDesktopServices.h"
#include "ZendalAnalyticsManager.h"
#include "ZendalSecurityManager.h"
#include "ZendalStateAddWindow.h"
#include "ZendalStateAddWindowSaveLast.h"
#include "ZendalStateMachine.h"
#include "ZendiTextManager.h"

#include <array>
#include <utility>
#include <vector>

namespace {

// Key codes of the window procedure.
constexpr int kKeyLeft = 1;
constexpr int kKeyEnd = 8;
constexpr int kKeyF2 = 10;
constexpr int kKeyF3 = 11;
constexpr int kKeyF4 = 12;
constexpr int kKeyF5 = 13;
constexpr int kKeyF7 = 15;
constexpr int kKeyF11 = 19;
constexpr int kKeyF12 = 20;

// One transition: the key and, when it differs, the target.
struct Edge {
    const wchar_t* key;
    // Null means that the target state bears the key's own name. The LogDesktop row pairs
    // LogDesktop with StandardDesktop, so the event that opens the log also closes it again.
    const wchar_t* target = nullptr;
};

// One desktop, from which build makes a window, a state and the state's outgoing transitions. A
// key that has no edge in the row of the current state does not switch the desktop.
struct StateRow {
    const wchar_t* id;
    // Chooses between the two state classes in build; both get the same id, host and window.
    bool saveLast;
    // Empty for the plain empty desktop; other classes come from the screens' part table.
    const wchar_t* className;
    // Given to the window after it is made. Several rows share the name Unknown, so it does not
    // identify a desktop; the id does.
    const wchar_t* windowName;
    std::vector<Edge> edges;
};

const std::vector<StateRow>& StateTable() {
    // Built at the first call and kept, and build adds the states in the order of these rows.
    static const std::vector<StateRow> table = {
        {L"EmptyDesktop", false, L"", L"FormEmptyDesktop",
         {{L"StandardDesktop"}, {L"LogDesktop"}, {L"RS232Desktop"}, {L"UndoDesktop"}, {L"TranslationDesktop"},
          {L"StateTrackerDesktop"}, {L"TurnOnDemoStage"}, {L"AppDiagnostics"}, {L"StartupLogin"},
          {L"ContextHelp"}, {L"NewPasswordPrompt"}, {L"ResetPassword"}}},
        {L"ResetPassword", false, L"FormResetPassword", L"Unknown",
         {{L"StandardDesktop"}, {L"LogDesktop"}, {L"RS232Desktop"}, {L"UndoDesktop"}, {L"TranslationDesktop"},
          {L"StateTrackerDesktop"}, {L"TurnOnDemoStage"}, {L"AppDiagnostics"}, {L"StartupLogin"},
          {L"ContextHelp"}}},
        {L"NewPasswordPrompt", false, L"FormNewPassword", L"Unknown",
         {{L"StandardDesktop"}, {L"LogDesktop"}, {L"RS232Desktop"}, {L"UndoDesktop"}, {L"TranslationDesktop"},
          {L"StateTrackerDesktop"}, {L"TurnOnDemoStage"}, {L"AppDiagnostics"}, {L"StartupLogin"},
          {L"ContextHelp"}}},
        {L"StandardDesktop", true, L"J4VerticalDesktop", L"FormStandardDesktop",
         {{L"LogDesktop"}, {L"RS232Desktop"}, {L"StateTrackerDesktop"}, {L"UndoDesktop"}, {L"TranslationDesktop"},
          {L"StandardDesktop"}, {L"TurnOnDemoStage"}, {L"AppDiagnostics"}, {L"StartupLogin"}, {L"ContextHelp"},
          {L"NewPasswordPrompt"}, {L"ResetPassword"}, {L"SetupDesktop"}}},
        {L"SetupDesktop", false, L"SetupDesktop", L"FormSetupDesktop", {{L"StandardDesktop"}}},
        {L"LogDesktop", true, L"QuorbitFormLog", L"FormLogDesktop",
         {{L"LogDesktop", L"StandardDesktop"}, {L"RS232Desktop"}, {L"StateTrackerDesktop"}, {L"UndoDesktop"},
          {L"TranslationDesktop"}, {L"StandardDesktop"}, {L"AppDiagnostics"}, {L"TurnOnDemoStage"},
          {L"StartupLogin"}, {L"ContextHelp"}}},
        {L"MasterDesktop", true, L"QuorbitFormDesktopMaster", L"FormMasterDesktop",
         {{L"LogDesktop"}, {L"RS232Desktop"}, {L"UndoDesktop", L"StandardDesktop"}, {L"TranslationDesktop"},
          {L"StandardDesktop"}, {L"AppDiagnostics"}, {L"TurnOnDemoStage"}, {L"StartupLogin"}, {L"ContextHelp"}}},
        {L"TranslationDesktop", true, L"QuorbitFormTranslation", L"Unknown",
         {{L"LogDesktop"}, {L"RS232Desktop"}, {L"StateTrackerDesktop"}, {L"UndoDesktop"},
          {L"TranslationDesktop", L"StandardDesktop"}, {L"StandardDesktop"}, {L"AppDiagnostics"},
          {L"TurnOnDemoStage"}, {L"StartupLogin"}, {L"ContextHelp"}}},
        {L"ContextHelp", true, L"QuorbitFormHelp", L"Unknown",
         {{L"LogDesktop"}, {L"RS232Desktop"}, {L"StateTrackerDesktop"}, {L"UndoDesktop"},
          {L"TranslationDesktop", L"StandardDesktop"}, {L"StandardDesktop"}, {L"AppDiagnostics"},
          {L"TurnOnDemoStage"}, {L"StartupLogin"}, {L"Done", L"StandardDesktop"}}},
        {L"StartupLogin", true, L"FormStartupLogin", L"Unknown",
         {{L"TranslationDesktop", L"StandardDesktop"}, {L"StandardDesktop"}, {L"StartupLogin"}, {L"ResetPassword"},
          {L"NewPasswordPrompt"}}},
    };
    return table;
}

// The views in which F2 to F5 act on the loaded test. Zodi-TestsView is not among them; handleKey
// treats it separately for F2.
bool IsTestView(const ZendalDataGuid& view) {
    const std::wstring& text = view.text();
    return text == L"Zodi-LEView" || text == L"Zodi-GraphsView" || text == L"DataView";
}

bool IsLanguage(const std::wstring& id) {
    // These ids arrive as event keys and the matching one is stored unchanged as CurLanguage, so
    // spelling and case must agree with the senders of the events.
    static const std::array<const wchar_t*, 12> languages = {L"en", L"de", L"fr", L"it", L"sp", L"pt",
                                                             L"ru", L"zh", L"zh2", L"pl", L"cs", L"sv"};
    for (const wchar_t* language : languages)
        if (id == language)
            return true;
    return false;
}

std::wstring DisplayFormat(const wchar_t* field) {
    return DisplayFormatManager::instance().currentNotation()->fieldText(ZendalDataGuid(field));
}

void SetDisplayFormat(const wchar_t* field, const std::wstring& value) {
    DisplayFormatManager::instance().currentNotation()->setFieldText(ZendalDataGuid(field), value);
}

// Two values that take each other's place; any other value becomes the first.
void ToggleDisplayFormat(const wchar_t* field, const wchar_t* first, const wchar_t* second) {
    // With Distmm and Distin as the pair, Distmm becomes Distin, while Distin or an unknown text
    // becomes Distmm.
    SetDisplayFormat(field, DisplayFormat(field) == first ? second : first);
}

// The step depends on the test: a test in height mode, a test in another mode and no test at all
// each have their own transitions. States that a case does not name stay as they are.
void StepHeightModeButton() {
    const wchar_t* const height = L"HeightModeButton";
    const wchar_t* const heightActive = L"HeightModeButtonActive";
    const wchar_t* const distance = L"DistanceModeButton";
    const wchar_t* const distanceActive = L"DistanceModeButtonActive";
    const std::wstring state = DisplayFormat(L"CurrentHeightMode");
    // In height mode the button can just fall back from active to plain; the other three states
    // are kept.
    if (gKvTestPtr && gKvTestPtr->isHeightMode()) {
        if (state == heightActive)
            SetDisplayFormat(L"CurrentHeightMode", height);
        return;
    }
    // With a test in another mode the distance button flips between plain and active, and a height
    // state is left alone.
    if (gKvTestPtr) {
        if (state == distance)
            SetDisplayFormat(L"CurrentHeightMode", distanceActive);
        else if (state == distanceActive)
            SetDisplayFormat(L"CurrentHeightMode", distance);
        return;
    }
    // Without a test the button changes between height and distance and lands on the plain form,
    // so HeightModeButtonActive leads to DistanceModeButton.
    if (state == height || state == heightActive)
        SetDisplayFormat(L"CurrentHeightMode", distance);
    else if (state == distance || state == distanceActive)
        SetDisplayFormat(L"CurrentHeightMode", height);
}

} // namespace

// Moves the field to the value after its current one. A value outside the cycle is left alone,
// unlike in ToggleDisplayFormat, which replaces it with the first; an empty cycle changes nothing.
void StepDisplayFormatCycle(const wchar_t* field, std::initializer_list<const wchar_t*> cycle) {
    const std::wstring value = DisplayFormat(field);
    const std::vector<const wchar_t*> values(cycle);
    for (std::size_t index = 0; index < values.size(); ++index)
        if (value == values[index]) {
            // The remainder closes the cycle: in the five load units LoadOZF has index 4, and (4 +
            // 1) % 5 leads back to LoadN.
            SetDisplayFormat(field, values[(index + 1) % values.size()]);
            return;
        }
}

FormApplication::FormApplication() = default;

FormApplication::FormApplication(int x, int y, int width, int height, std::wstring name)
    : ZendalLayoutWindow(x, y, width, height, std::move(name)) {}

namespace {

// The window whose build filled the one machine: its states make their windows in it.
FormApplication*& MachineHost() {
    // Not owned, and null until a window is built. The destructor resets it so that it does not
    // point to a destroyed window.
    static FormApplication* host = nullptr;
    return host;
}

} // namespace

// A window that has lost the machine to a later build must not touch it, because the states in it
// belong to the newer host.
FormApplication::~FormApplication() {
    // The states hold this window as their host; they go with it.
    if (MachineHost() != this)
        return;
    MachineHost() = nullptr;
    stateMachine().clear();
}

// There is one machine for the program, not one per window, so its states would outlast their host
// if the destructor did not clear them.
ZendalStateMachine& FormApplication::stateMachine() {
    static ZendalStateMachine machine;
    return machine;
}

bool FormApplication::isLoginPage(const ZendalDataGuid& stateId) {
    const std::wstring& id = stateId.text();
    return id == kStartupLogin || id == kNewPasswordPrompt || id == kResetPassword;
}

// Makes the desktops at the window's present size. A second call on the same window does nothing,
// while a call on another window empties the machine and takes it over.
void FormApplication::build() {
    ZendalStateMachine& machine = stateMachine();
    // Building twice would add the states again to the one machine; another window's states are
    // dropped, as their windows would go to that window.
    if (MachineHost() == this && machine.stateCount() > 0)
        return;
    machine.clear();
    MachineHost() = this;
    machine.id() = ZendalDataGuid(L"FormAppId");
    machine.setFlag(0);
    for (const StateRow& row : StateTable()) {
        const std::wstring className = row.className;
        // An empty class name gives a bare window; other names are made by the coordinator host.
        // Either way the window starts at the current width and height.
        Window factory = className.empty() ? Window(new ZendalLayoutWindow(0, 0, width(), height(), {}))
                                           : CoordinatorHost::current().makePart(className, width(), height());
        factory->setName(row.windowName);
        SmartCountedPtr<ZendalState> state;
        if (row.saveLast)
            state = SmartCountedPtr<ZendalState>(new ZendalStateAddWindowSaveLast(row.id, this, factory));
        else
            state = SmartCountedPtr<ZendalState>(new ZendalStateAddWindow(row.id, this, factory));
        // An edge without a target leads to the state named by its key: the plain LogDesktop edge
        // goes to LogDesktop.
        for (const Edge& edge : row.edges)
            state->addTransition(MakeCounted<ZendalStateTransition>(ZendalDataGuid(edge.key),
                                                                    ZendalDataGuid(edge.target ? edge.target : edge.key)));
        machine.addState(state);
    }
}

void FormApplication::animate() {
    // The frame: what is looked at once a frame is kept until its end.
    const FrameTurn::Scope frame;
    // The poll and the report come before the base class animates, so what they change is in place
    // for the same frame.
    FramePoll::instance().run();
    ReportUnwrittenRunFiles();
    ZendalLayoutWindow::animate();
}

void FormApplication::setHeight(int height) {
    ZendalLayoutWindow::setHeight(height);
}

// Despite the name, this accepts key presses and no pointer events: codes 1 to 20 except 15. A
// code in that range without a case in handleKey, such as 9, is accepted here and then returned as
// not taken.
bool FormApplication::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    if (event.kind() != ZendalLayoutEvent::kKeyDown)
        return false;
    const int keyCode = event.keyCode();
    return keyCode >= kKeyLeft && keyCode <= kKeyF12 && keyCode != kKeyF7;
}

bool FormApplication::handleInput(ZendalLayoutEvent event, int*) {
    if (event.kind() != ZendalLayoutEvent::kKeyDown)
        return false;
    return handleKey(event.keyCode());
}

bool FormApplication::handleKey(int keyCode) {
    // Indexed by key code minus kKeyLeft, so the order must follow the codes: 1 gives VKLeftArrow
    // and 8 gives VKEnd. A new cursor key needs an entry here and a new upper bound.
    static constexpr std::array<const wchar_t*, 8> cursorMessages = {
        L"VKLeftArrow", L"VKRightArrow", L"VKUpArrow", L"VKDownArrow",
        L"VKPageUp",    L"VKPageDown",   L"VKHome",    L"VKEnd"};
    if (keyCode >= kKeyLeft && keyCode <= kKeyEnd) {
        PostEvent(cursorMessages[static_cast<std::size_t>(keyCode - kKeyLeft)]);
        return true;
    }
    const ZendalDataGuid& view = Coordinator::instance().view();
    const bool running = gKvTestPtr && gKvTestPtr->isRunning();
    const bool testView = IsTestView(view);
    switch (keyCode) {
    // In the tests view F2 asks to run a test; in a test view it starts the loaded one unless it
    // is already running. The key counts as taken even when nothing is posted.
    case kKeyF2:
        if (view.text() == L"Zodi-TestsView")
            PostEvent(L"RunTest");
        else if (testView && gKvTestPtr && !running)
            PostEvent(L"StartTest");
        return true;
    case kKeyF3:
        if (testView && running)
            PostEvent(L"StopTest");
        return true;
    // F4 has two independent jobs: it resumes a test paused by a step, and with Ctrl it opens the
    // translation desktop. The first does not end the case, so the second is still looked at.
    case kKeyF4: {
        if (testView && running && IsTestPausedByStep())
            PostEvent(L"ResumeTestByStep");
        // The login is tested before the current user is dereferenced, because Logout sets that
        // user to empty. An ordinary user is turned away here as well.
        if (!OSMainAccess::current()->isControlDown() || !LoginGate::isAuthenticated() ||
            ZendalSecurityManager::instance().currentUser()->isOrdinaryUser())
            return false;
        PostEvent(L"TranslationDesktop");
        return true;
    }
    case kKeyF5:
        if (testView && running && IsTestPausedByStep())
            PostEvent(L"StopTestByStep");
        return true;
    case kKeyF11:
        if (OSMainAccess::current()->isControlDown())
            StartLogViewer();
        return false;
    default:
        return false;
    }
}

// Tries the key as a transition of the current state and returns true when the desktop changed. On
// false, handleEvent goes on to compare the key with its own ids.
bool FormApplication::switchDesktop(const ZendalDataGuid& key) {
    ZendalStateMachine& machine = stateMachine();
    ZendalDataGuid target;
    // The target is needed before the machine acts, because the login test below depends on where
    // the key leads.
    if (!machine.findTarget(key, target))
        return false;
    // A login page can be left for another kind of desktop only after authentication. Moves
    // between login pages stay open, such as from StartupLogin to ResetPassword.
    if (isLoginPage(machine.currentStateId()) && !isLoginPage(target) && !LoginGate::isAuthenticated())
        return false;
    if (!machine.handleEvent(key, width(), height()))
        return false;
    // Begun after the switch has succeeded, so a refused change to a login page does not restart
    // the login.
    if (isLoginPage(target))
        LoginGate::beginLogin();
    return true;
}

int FormApplication::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                                 std::wstring text3, std::wstring text4, std::wstring text5) {
    // Hands the event to the base class and drops its result, so the caller is told that the event
    // was not handled whatever the base class answered.
    const auto toDesktop = [&] {
        ZendalLayoutWindow::handleEvent(key, code, text1, text2, text3, text4, text5);
        return LayoutCode::kEventNotHandled;
    };
    if (code != LayoutCode::kEvent)
        return toDesktop();
    const std::wstring& id = key.text();
    // Stands before the desktop switch, so this id is not looked up as a transition. The current
    // test is replaced by a new empty one, not set to null.
    if (id == L"QuitTestEditing2") {
        gKvTestPtr = MakeCounted<KvTest>();
        return LayoutCode::kEventNotHandled;
    }
    // Has no return: the checks are cleared and the event then takes the normal path through the
    // rest of the method.
    if (id == L"Setup")
        RunViewsAccess::current().runListView().clearChecks();
    // Transitions take precedence over the ids below. TurnOnDemoStage, which is an edge of several
    // states, reaches its own branch only when the switch did not happen.
    if (switchDesktop(key)) {
        RequestRedraw();
        return LayoutCode::kEventNotHandled;
    }
    if (id == L"Help") {
        OpenUsersGuide();
        return LayoutCode::kEventHandled;
    }
    if (id == L"FeedbackButton") {
        FeedbackScreenshot::take();
        return LayoutCode::kEventHandled;
    }
    if (id == L"sizeChangedEvent") {
        // A copy of the list, so a desktop that adds or removes children during its relayout does
        // not disturb the loop.
        const std::vector<Window> desktops = children();
        for (const Window& desktop : desktops)
            desktop->relayout();
        return LayoutCode::kEventHandledUsual;
    }
    if (IsLanguage(id)) {
        // The choice is written both to the desktop record and to the text manager; changing one
        // alone would leave them with different languages.
        DesktopManager::instance().desktop()->setFieldText(ZendalDataGuid(L"CurLanguage"), id);
        ZendiTextManager::instance().setCurrentLanguage(id);
        return LayoutCode::kEventNotHandled;
    }
    if (id == L"PageSetup") {
        PageSetupPopup::open(width(), height());
        return LayoutCode::kEventNotHandled;
    }
    if (id == L"Logout") {
        // The user is cleared and the login begun before the login page is asked for, so no user
        // is set when that event goes out.
        ZendalSecurityManager::instance().setCurrentUser({});
        LoginGate::beginLogin();
        PostEvent(kStartupLogin, {}, {}, {}, {}, L"Pause5");
        RequestRedraw();
        return LayoutCode::kEventNotHandled;
    }
    if (id == L"MasterPrint") {
        PostEvent(L"Print");
        RequestRedraw();
        return LayoutCode::kEventNotHandled;
    }
    if (id == L"TurnOnDemoStage") {
        RequestRedraw();
        return LayoutCode::kEventHandled;
    }
    if (id == L"LockFeature") {
        QuorbitReferenceFrameManager::instance().toggleLock();
        RequestRedraw();
        return LayoutCode::kEventNotHandled;
    }
    // Branches of this chain without a return run on to the last line, so the desktops also
    // receive the event after the setting has changed.
    if (id == L"HeightModeButton")
        StepHeightModeButton();
    else if (id == L"Distin")
        ToggleDisplayFormat(L"DistanceFlag", L"Distmm", L"Distin");
    else if (id == L"EnglishImperialUnits")
        ToggleDisplayFormat(L"SystemOfUnits", L"EnglishImperialUnits", L"MetricSIUnits");
    else if (id == L"LoadN")
        StepDisplayFormatCycle(L"LoadFlag", {L"LoadN", L"LoadLBF", L"LoadKGF", L"LoadGF", L"LoadOZF"});
    else if (id == L"WeightLB")
        StepDisplayFormatCycle(L"WeightFlag", {L"WeightLB", L"WeightKG", L"WeightG", L"WeightOZ"});
    else if (id == L"MassLB")
        StepDisplayFormatCycle(L"MassFlag", {L"MassLB", L"MassKG", L"MassG", L"MassOZ", L"MassML"});
    else if (id == L"AngleFormatDMS") {
        // The command is journalled before the format changes. Unlike CPCart below, this id
        // returns here and is not passed to the desktops.
        JournalCommand(key);
        ToggleDisplayFormat(L"CurDmsDD", L"AngleFormatDMS", L"AngleFormatDD");
        return LayoutCode::kEventHandled;
    } else if (id == L"CPCart") {
        JournalCommand(key);
        ToggleDisplayFormat(L"CurCartPolar", L"CPCart", L"CPPolar");
    } else if (id == L"Undo" && !Coordinator::instance().inTestsStepsMode()) {
        // While a test runs, Undo asks for no redraw. In the tests steps mode the condition above
        // fails, and the event goes to the desktops instead.
        if (!gKvTestPtr || !gKvTestPtr->isRunning())
            RequestRedraw();
        return LayoutCode::kEventNotHandled;
    } else if (id == L"Off" || id == L"Exit") {
        // Journalled first, so the entry is made before the main window is told to close.
        JournalCommand(key);
        OSMainAccess::current()->closeMainWindow();
        return LayoutCode::kEventHandled;
    }
    return toDesktop();
}

// Gives an unbuilt window made by the default constructor. Calling build on it would take the
// machine away from the present host.
ZendalLayoutWindow::Window FormApplication::createInstance() {
    return Window(new FormApplication());
}
