/*
 * Checks the state machine that swaps windows inside a host. Each state holds a factory window;
 * entering the state puts a window into the host and leaving it takes that window out again. One
 * kind of state makes a new window at each entry, the other keeps a single window and shows it
 * again. The test window writes its hooks to a log shared with the instances it makes, so the
 * order of calls can be compared as one list. Windows that were left disappear at the host's next
 * update, which is why the tests look at the children through shown().
 */
#include "WindowsTestSupport.h"
#include "FormSystemOption.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalStateAddWindow.h"
#include "ZendalStateAddWindowSaveLast.h"

#include "BaseException.h"

#include <gtest/gtest.h>

namespace {

using Log = std::vector<std::string>;

// A desktop that logs its build and the state hooks, and makes windows of its own kind.
class HookWindow : public ZendalLayoutWindow {
public:
    // The log is held by reference and must outlive the windows. The size of 300 by 200 is the
    // prototype's, which lets a test tell it from a size passed in with an event.
    HookWindow(Log& log, std::string name) : ZendalLayoutWindow(0, 0, 300, 200, L"hook"), m_log(log), m_tag(name) {}
    void build() override { m_log.push_back(m_tag + ".build"); }
    void onClose() override { m_log.push_back(m_tag + ".onClose"); }
    void deactivate() override { m_log.push_back(m_tag + ".deactivate"); }
    void reactivate() override { m_log.push_back(m_tag + ".reactivate"); }
    // The new window shares log and tag with its prototype, so the log names the state and not the
    // single instance.
    Window createInstance() override { return Window(new HookWindow(m_log, m_tag)); }

private:
    Log& m_log;
    std::string m_tag;
};

class StateMachineTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        m_host = ZendalLayoutWindow::Window(new ZendalLayoutWindow(0, 0, 800, 600, L"host"));
    }
    // The id also serves as the tag in the log. Each key is both the event to wait for and the id
    // of the state it leads to.
    SmartCountedPtr<ZendalState> addWindowState(const wchar_t* id, bool saveLast,
                                                std::initializer_list<const wchar_t*> keys) {
        const ZendalLayoutWindow::Window factory(new HookWindow(m_log, Vantrel::Text::ToUtf8(id)));
        SmartCountedPtr<ZendalState> state;
        if (saveLast)
            state = SmartCountedPtr<ZendalState>(new ZendalStateAddWindowSaveLast(id, m_host.get(), factory));
        else
            state = SmartCountedPtr<ZendalState>(new ZendalStateAddWindow(id, m_host.get(), factory));
        state->addTransitionsToThemselves(keys);
        // The first state added is entered at once, so its build is already logged when this
        // helper returns. Later ones are only registered.
        m_machine.addState(state);
        return state;
    }
    // The host's children that its next update keeps.
    std::vector<ZendalLayoutWindow*> shown() {
        // The update runs first, because until then a window that was left can still be among the
        // children.
        m_host->updateFrame();
        std::vector<ZendalLayoutWindow*> windows;
        for (const auto& child : m_host->children())
            windows.push_back(child.get());
        return windows;
    }

    // Declared before the host and the machine, so it is destroyed after the windows that write to
    // it.
    Log m_log;
    ZendalLayoutWindow::Window m_host;
    ZendalStateMachine m_machine;
};

TEST_F(StateMachineTest, TheFirstStateShowsAtOnceAndLaterOnesWaitForTheirKey) {
    EXPECT_FALSE(m_machine.handleEvent(ZendalDataGuid(L"A"), 0, 0)) << "no state yet";
    // With no states there is nothing to add a transition to, hence the zero.
    EXPECT_EQ(m_machine.addTransitionToAll(ZendalDataGuid(L"A")), 0);
    const auto first = addWindowState(L"A", false, {L"B"});
    addWindowState(L"B", true, {L"A"});
    // B has been added but not entered, so its window has not been built.
    EXPECT_EQ(m_log, (Log{"A.build"}));
    EXPECT_EQ(m_machine.currentStateId().text(), L"A");
    EXPECT_TRUE(m_machine.previousStateId().text().empty());
    ASSERT_EQ(shown().size(), 1u);

    EXPECT_FALSE(m_machine.handleEvent(ZendalDataGuid(L"Nothing"), 0, 0));
    EXPECT_EQ(m_log.size(), 1u) << "an unknown key neither leaves nor enters";

    ASSERT_TRUE(m_machine.handleEvent(ZendalDataGuid(L"B"), 640, 480));
    ASSERT_TRUE(m_machine.handleEvent(ZendalDataGuid(L"A"), 640, 480));
    EXPECT_EQ(m_machine.currentStateId().text(), L"A");
    EXPECT_EQ(m_machine.previousStateId().text(), L"B");
    const auto windows = shown();
    // Two changes took place without an update between them, and still only the last window may
    // remain.
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]->width(), 640) << "an add-window state takes the size it is given";
    EXPECT_EQ(windows[0]->name(), L"hook");
}

TEST_F(StateMachineTest, ASaveLastStateShowsItsOneWindowAgainAndAnAddWindowStateANewOne) {
    addWindowState(L"Add", false, {L"Kept"});
    // Kept also lists its own key, which makes it possible to enter it from itself further down.
    addWindowState(L"Kept", true, {L"Add", L"Kept"});
    std::vector<ZendalLayoutWindow*> adds{shown()};
    m_machine.handleEvent(ZendalDataGuid(L"Kept"), 640, 480);
    const auto kept = shown();
    m_machine.handleEvent(ZendalDataGuid(L"Add"), 640, 480);
    adds.push_back(shown()[0]);
    m_machine.handleEvent(ZendalDataGuid(L"Kept"), 640, 480);
    // Entered again before the host's update: still one window.
    m_machine.handleEvent(ZendalDataGuid(L"Kept"), 640, 480);
    const auto again = shown();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0], kept[0]);
    EXPECT_EQ(again[0]->width(), 300) << "a kept window keeps the prototype's size";
    EXPECT_NE(adds[0], adds[1]);
    // Leaving Add logs onClose alone, while leaving Kept logs deactivate and then onClose. Kept is
    // built once and afterwards reactivated, whereas Add is built at each entry. The last three
    // entries come from the step from Kept to Kept, which leaves and enters like any other.
    EXPECT_EQ(m_log, (Log{"Add.build", "Add.onClose", "Kept.build", "Kept.deactivate", "Kept.onClose", "Add.build",
                          "Add.onClose", "Kept.reactivate", "Kept.deactivate", "Kept.onClose", "Kept.reactivate"}));
}

TEST_F(StateMachineTest, LeavingAnAddWindowStateTellsTheEditFieldsItsFocusIsGone) {
    addWindowState(L"Add", false, {L"Other"});
    addWindowState(L"Other", true, {L"Add"});
    takePosted();
    m_machine.handleEvent(ZendalDataGuid(L"Other"), 0, 0);
    EXPECT_EQ(takePosted(), (std::vector<std::wstring>{ZendalLayoutEditBox::kEditFieldMessage}));
    // This step leaves the kept window and enters a new one, and neither half may post the edit
    // field message.
    m_machine.handleEvent(ZendalDataGuid(L"Add"), 0, 0);
    EXPECT_TRUE(takePosted().empty()) << "a kept window posts nothing";
}

TEST_F(StateMachineTest, ASystemOptionPageLeftByItsStateAsksForExitOnlyWhileItsFlagIsSet) {
    // Made by hand because addWindowState() builds only hook windows, and because the test needs
    // the state's own type to reach its window.
    const SmartCountedPtr<ZendalStateAddWindow> options(
        new ZendalStateAddWindow(ZendalDataGuid(L"SystemOptions"), m_host.get(),
                                 ZendalLayoutWindow::Window(new FormSystemOption(0, 0, 800, 600, L""))));
    options->addTransitionsToThemselves({L"Other"});
    m_machine.addState(options);
    addWindowState(L"Other", false, {L"SystemOptions"});
    // Asks the state again at each call. Every entry makes a new page, so a pointer kept from the
    // first visit would not be the page now shown.
    const auto page = [&options] { return options->window().dynamicCast<FormSystemOption>(); };
    ASSERT_TRUE(page());
    EXPECT_FALSE(page()->exitOnClose) << "a page the state makes is a new page, its flag clear";
    takePosted();
    m_machine.handleEvent(ZendalDataGuid(L"Other"), 0, 0);
    EXPECT_EQ(takePosted(), (std::vector<std::wstring>{ZendalLayoutEditBox::kEditFieldMessage}));

    m_machine.handleEvent(ZendalDataGuid(L"SystemOptions"), 0, 0);
    // The flag is set on the page of the second visit, since the first page went with its state.
    // Exit must then come before the edit field message.
    page()->exitOnClose = true;
    takePosted();
    m_machine.handleEvent(ZendalDataGuid(L"Other"), 0, 0);
    EXPECT_EQ(takePosted(), (std::vector<std::wstring>{L"Exit", ZendalLayoutEditBox::kEditFieldMessage}));
}

TEST_F(StateMachineTest, ATransitionToAStateNeverAddedIsRefusedAndTheDesktopStays) {
    const auto state = addWindowState(L"A", false, {L"Missing"});
    const auto before = shown();
    // The key is known to A, but its target is not in the machine. The log below has no onClose,
    // which shows that A was not left before the target was found missing.
    EXPECT_FALSE(m_machine.handleEvent(ZendalDataGuid(L"Missing"), 0, 0));
    EXPECT_EQ(m_machine.currentStateId().text(), L"A");
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(m_log, (Log{"A.build"}));
}

TEST_F(StateMachineTest, ASecondTransitionOfAKeyReplacesTheFirstAndEmptyPartsThrow) {
    ZendalState state(ZendalDataGuid(L"S"));
    state.addTransition(MakeCounted<ZendalStateTransition>(ZendalDataGuid(L"K"), ZendalDataGuid(L"First")));
    // Same key, other target: the entry is replaced, so the count stays at 1 and the search gives
    // the second target.
    state.addTransition(MakeCounted<ZendalStateTransition>(ZendalDataGuid(L"K"), ZendalDataGuid(L"Second")));
    ZendalState::Transition found;
    ASSERT_TRUE(state.findTransition(ZendalDataGuid(L"K"), found));
    EXPECT_EQ(found->target().text(), L"Second");
    EXPECT_EQ(state.transitionCount(), 1u);
    EXPECT_FALSE(state.findTransition(ZendalDataGuid(L"k"), found)) << "keys compare by exact text";

    EXPECT_THROW(state.addTransition({}), BaseException);
    EXPECT_THROW(m_machine.addState({}), BaseException);
    // A state without a factory window can be constructed; the missing window shows only when the
    // state is entered.
    ZendalStateAddWindow empty(ZendalDataGuid(L"E"), m_host.get(), {});
    EXPECT_THROW(empty.enter(0, 0), BaseException);
    ZendalStateAddWindowSaveLast emptyKept(ZendalDataGuid(L"E"), m_host.get(), {});
    EXPECT_THROW(emptyKept.enter(0, 0), BaseException);
}

} // namespace
