/*
 * Exercises how events travel from dispatch() through a window tree and the popups stacked above
 * it. A test builds a tree under topWindow(), may open popups with ShowPopupWindow(), sends events
 * and then checks the return value, m_log and the state of m_host. The probe windows write what
 * reaches them to m_log, with press positions relative to the window, so the log shows both who
 * got an event and where it landed. The expected positions depend on the rectangles set in the
 * fixture's helpers, so changing one means recomputing the other.
 */
#include "FrameworkTestSupport.h"
#include "PopupWindowList.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>

namespace {

using Strings = std::vector<std::string>;

// Compares whole entries, so a press logged with other coordinates doesn't count as found. A check
// that something is absent must therefore name the exact position that would have been logged.
bool Contains(const Strings& log, const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) != log.end();
}

// Answers the visibility query for one key with yes.
class FeatureSwitch : public ZendalLayoutWindow {
public:
    explicit FeatureSwitch(ZendalDataGuid shownKey) : m_shownKey(std::move(shownKey)) {}
    int handleQuery(const ZendalDataGuid& key, int code, std::wstring, std::wstring, std::wstring,
                    std::wstring, std::wstring) override {
        // Both the code and the key have to match. A visibility query for another key falls
        // through to "not handled", which leaves that feature without a yes.
        if (code == LayoutCode::kVisibilityQuery && key == m_shownKey)
            return LayoutCode::kQueryYes;
        return LayoutCode::kQueryNotHandled;
    }

private:
    ZendalDataGuid m_shownKey;
};

class Routing : public FrameworkTest {
protected:
    // A child of the top window at (100, 50), 40 by 30, that takes presses.
    SmartCountedPtr<ProbeWindow> button(const std::string& name, int x = 100, int y = 50) {
        // With the default position, a press at (110, 60) arrives in the child as 10,10.
        SmartCountedPtr<ProbeWindow> child = probe(name, x, y, 40, 30);
        child->m_acceptsPresses = true;
        return child;
    }
    // A popup at (300, 300), 100 by 100, with a pressable child at (10, 10), 20 by 20.
    SmartCountedPtr<ProbeWindow> popup(const std::string& name, const wchar_t* key) {
        SmartCountedPtr<ProbeWindow> window = probe(name, 300, 300, 100, 100);
        window->setId(key);
        // The child's position is relative to the popup, so on the screen the button starts at
        // (310, 310). A press at (315, 315) is logged as 5,5.
        SmartCountedPtr<ProbeWindow> child = probe(name + "-button", 10, 10, 20, 20);
        child->m_acceptsPresses = true;
        window->addChild(child);
        return window;
    }
};

struct BoundsCase {
    int x;
    int y;
    bool taken;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// BoundsCase. It makes a failing case print as "141,60 not taken".
void PrintTo(const BoundsCase& c, std::ostream* out) {
    *out << c.x << "," << c.y << (c.taken ? " taken" : " not taken");
}

class InclusiveBounds : public Routing, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(InclusiveBounds, PressIsInsideUpToWidthAndHeight) {
    const auto top = topWindow();
    top->addChild(button("child"));
    // The result and the log are checked against the same flag, so a press that is reported as
    // taken but never delivered fails too. Subtracting the child's origin turns (140, 80) into
    // "child.press 40,30".
    EXPECT_EQ(dispatch(press(GetParam().x, GetParam().y)), GetParam().taken);
    EXPECT_EQ(Contains(m_log, "child.press " + std::to_string(GetParam().x - 100) + "," +
                                  std::to_string(GetParam().y - 50)),
              GetParam().taken);
}

// The child covers x from 100 to 140 and y from 50 to 80, both ends included. Each refused case
// oversteps exactly one of the four limits by one.
INSTANTIATE_TEST_SUITE_P(Edges, InclusiveBounds,
                         ::testing::Values(BoundsCase{100, 50, true}, BoundsCase{140, 80, true},
                                           BoundsCase{141, 60, false}, BoundsCase{120, 81, false},
                                           BoundsCase{99, 60, false}, BoundsCase{120, 49, false}));

TEST_F(Routing, WithoutTopWindowNothingIsDispatched) {
    EXPECT_FALSE(dispatch(press(10, 10)));
}

TEST_F(Routing, ModalPopupBlocksTheTreeBelowAndWorksItself) {
    const auto top = topWindow();
    top->addChild(button("child"));
    const auto modal = popup("modal", L"Modal");
    modal->m_modal = true;
    // The key passed here is the same as the id that popup() gave the window.
    ShowPopupWindow(L"Modal", modal);

    // This point lies inside the child and outside the modal popup, so only the popup can be the
    // reason for the refusal.
    EXPECT_FALSE(dispatch(press(110, 60)));
    EXPECT_FALSE(Contains(m_log, "child.press 10,10"));

    EXPECT_TRUE(dispatch(press(315, 315)));
    EXPECT_TRUE(Contains(m_log, "modal-button.press 5,5"));
}

TEST_F(Routing, OutsidePressClosesThePopupAndReachesNothingBelow) {
    const auto top = topWindow();
    top->addChild(button("child"));
    const auto message = popup("message", L"Message");
    message->m_closesOnOutsidePress = true;
    ShowPopupWindow(L"Message", message);

    int closeFlag = 0;
    // Calling the popup directly makes its close request visible in closeFlag, which dispatch()
    // doesn't hand back.
    EXPECT_TRUE(message->routePointerEvent(press(110, 60), &closeFlag));
    EXPECT_EQ(closeFlag, 1);
    EXPECT_TRUE(Contains(m_log, "message.event EventDeleteWindow"));

    // Emptied so that the checks below speak only for the press sent through dispatch().
    m_log.clear();
    // The press counts as handled although no button got it: closing the popup uses it up.
    EXPECT_TRUE(dispatch(press(110, 60)));
    EXPECT_FALSE(HasPopupWindows());
    EXPECT_FALSE(Contains(m_log, "child.press 10,10"));
    // Only the test's own pointer is left, so closing has dropped the reference held for the open
    // popup.
    EXPECT_EQ(message.useCount(), 1);
}

TEST_F(Routing, PressOnAPopupButtonIsHandledAndKeepsThePopup) {
    // The returned window isn't needed, but the call is: without a top window dispatch() handles
    // nothing.
    topWindow();
    const auto message = popup("message", L"Message");
    message->m_closesOnOutsidePress = true;
    ShowPopupWindow(L"Message", message);
    EXPECT_TRUE(dispatch(press(320, 320)));
    EXPECT_TRUE(Contains(m_log, "message-button.press 10,10"));
    EXPECT_TRUE(HasPopupWindows());
}

TEST_F(Routing, ShowingAPopupTwiceTogglesIt) {
    topWindow();
    const auto first = popup("first", L"Tools");
    ShowPopupWindow(L"Tools", first);
    ASSERT_EQ(m_host.popups().size(), 1u);

    const auto second = popup("second", L"Tools");
    // The key decides, not the window. "Tools" is already open with another window, so this call
    // closes that one and doesn't open the new one, and both use counts fall back to 1.
    ShowPopupWindow(L"Tools", second);
    EXPECT_TRUE(m_host.popups().empty());
    EXPECT_EQ(first.useCount(), 1);
    EXPECT_EQ(second.useCount(), 1);

    // With nothing open under "Tools", the same call now opens the window that was turned away
    // before.
    ShowPopupWindow(L"Tools", second);
    ShowPopupWindow(L"Other", popup("other", L"Other"));
    ASSERT_EQ(m_host.popups().size(), 2u);
    EXPECT_EQ(m_host.popups().oldest().get(), second.get());

    // Takes away the newest popup, "Other", so the older one becomes the newest.
    PopLastPopupWindow();
    ASSERT_EQ(m_host.popups().size(), 1u);
    EXPECT_EQ(m_host.popups().newest().get(), second.get());
}

// A non-modal popup under a modal one must not take the press: its close request would close the
// modal popup, which is the newest.
TEST_F(Routing, ModalPopupAboveANonModalOneIsExclusive) {
    const auto top = topWindow();
    top->addChild(button("child"));
    const auto older = popup("older", L"Older");
    older->m_closesOnOutsidePress = true;
    // Moved away from the modal popup so that the two don't overlap. Its button now starts at (10,
    // 10), and a press at (15, 15) would be logged as 5,5.
    older->setPosition(0, 0);
    ShowPopupWindow(L"Older", older);
    const auto modal = popup("modal", L"Modal");
    modal->m_modal = true;
    ShowPopupWindow(L"Modal", modal);

    // Outside both popups, where the older one would ask to be closed if it were asked. The next
    // press hits the older popup's button, and the character shows that keys are held back as
    // well.
    EXPECT_FALSE(dispatch(press(600, 500)));
    EXPECT_FALSE(dispatch(press(15, 15)));
    EXPECT_FALSE(dispatch(ZendalLayoutEvent(ZendalLayoutEvent::kCharacter, u'a')));
    EXPECT_EQ(m_host.popups().size(), 2u);
    EXPECT_FALSE(Contains(m_log, "older.event EventDeleteWindow"));
    EXPECT_FALSE(Contains(m_log, "older-button.press 5,5"));

    EXPECT_TRUE(dispatch(press(315, 315)));
    EXPECT_TRUE(Contains(m_log, "modal-button.press 5,5"));
}

TEST_F(Routing, InvisibleWindowTakesNoPress) {
    const auto top = topWindow();
    // Answers yes for "FeatureOn" only. Nobody says yes to "FeatureOff", which is what makes the
    // first button invisible.
    top->addChild(SmartCountedPtr<ZendalLayoutWindow>(new FeatureSwitch(L"FeatureOn")));
    const auto hidden = button("hidden");
    hidden->setFeatureId(L"FeatureOff");
    top->addChild(hidden);
    const auto shown = button("shown", 200, 50);
    shown->setFeatureId(L"FeatureOn");
    top->addChild(shown);

    EXPECT_FALSE(hidden->isVisible());
    // The point is inside the hidden button's rectangle, so the refusal comes from its visibility
    // and not from its bounds.
    EXPECT_FALSE(dispatch(press(110, 60)));
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(dispatch(press(210, 60)));
    EXPECT_TRUE(Contains(m_log, "shown.press 10,10"));
}

TEST_F(Routing, EarlierOfOverlappingChildrenWinsAndParentNeverSeesATakenEvent) {
    const auto top = topWindow();
    // The parent would take presses too, so its absence from the log proves that it wasn't offered
    // this one.
    top->m_acceptsPresses = true;
    top->addChild(button("first"));
    top->addChild(button("second", 110, 60));
    // Lies in both children: 20,20 in the first and 10,10 in the second. Comparing the whole log
    // also rules out a second delivery.
    EXPECT_TRUE(dispatch(press(120, 70)));
    EXPECT_EQ(m_log, Strings{"first.press 20,20"});
}

TEST_F(Routing, TabWithShiftPostsBackAndOtherwiseMovesTheFocus) {
    const auto top = topWindow();
    const auto first = probe("first", 0, 0, 10, 10);
    const auto second = probe("second", 20, 0, 10, 10);
    first->m_canTakeFocus = second->m_canTakeFocus = true;
    top->addChild(first);
    top->addChild(second);
    first->setFocusFlag(true);
    const ZendalLayoutEvent tab(ZendalLayoutEvent::kCharacter, ZendalLayoutEvent::kCharacterTab);

    m_osMain->m_shiftDown = true;
    EXPECT_TRUE(dispatch(tab));
    ASSERT_EQ(m_host.messages().size(), 1u);
    EXPECT_EQ(m_host.messages().front().id, ZendalDataGuid(L"KeyboardEnterFieldBack"));
    EXPECT_EQ(m_host.messages().front().code, LayoutCode::kEvent);
    // Going back is only posted as a message; the focus itself stays where it was.
    EXPECT_TRUE(first->isFocused());
    EXPECT_FALSE(second->isFocused());

    m_osMain->m_shiftDown = false;
    EXPECT_TRUE(dispatch(tab));
    EXPECT_FALSE(first->isFocused());
    EXPECT_TRUE(second->isFocused());
}

TEST_F(Routing, PressTakesTheFocusWithASoundAndClearsItElsewhere) {
    const auto top = topWindow();
    const auto field = button("field");
    field->m_canTakeFocus = true;
    const auto other = button("other", 200, 50);
    other->m_canTakeFocus = true;
    top->addChild(field);
    top->addChild(other);
    other->setFocusFlag(true);
    // Drops whatever giving the focus by hand has logged, so the next comparison sees only the
    // effects of the press.
    m_log.clear();

    EXPECT_TRUE(dispatch(press(110, 60)));
    // The order matters: the old holder loses the focus, the new one gains it, and only then does
    // the press arrive.
    EXPECT_EQ(m_log, (Strings{"other.blur", "field.focus", "field.press 10,10"}));
    EXPECT_EQ(m_host.m_pressSounds, 1);

    // The field already has the focus, so the press is taken again but the sound count stays at 1.
    EXPECT_TRUE(dispatch(press(110, 60)));
    EXPECT_EQ(m_host.m_pressSounds, 1);
}

TEST_F(Routing, WhileAnotherWindowHoldsTheCaptureNoOtherHandlerRuns) {
    const auto top = topWindow();
    const auto holder = button("holder");
    const auto other = button("other", 200, 50);
    top->addChild(holder);
    top->addChild(other);

    holder->captureMouse();
    EXPECT_TRUE(ZendalLayoutWindow::isMouseCaptured());
    // The point is inside the other button, yet the press is lost rather than passed on while the
    // capture lasts.
    EXPECT_FALSE(dispatch(press(210, 60)));
    EXPECT_TRUE(dispatch(press(110, 60)));
    holder->releaseMouse();
    EXPECT_TRUE(dispatch(press(210, 60)));
    EXPECT_EQ(m_osMain->m_captures, 1);
    EXPECT_EQ(m_osMain->m_releases, 1);
}

TEST_F(Routing, WindowDestroyedWhileHoldingTheCaptureGivesItBack) {
    const auto top = topWindow();
    top->addChild(button("other", 200, 50));
    {
        // Never added to the tree, so this pointer is the only owner and the window is destroyed
        // at the closing brace, with the capture still held.
        const auto holder = button("holder");
        holder->captureMouse();
    }
    EXPECT_FALSE(ZendalLayoutWindow::isMouseCaptured());
    EXPECT_TRUE(dispatch(press(210, 60)));
}

TEST_F(Routing, EmptyPopupIsRefused) {
    // The empty pointer must be refused before it is stored, so the popup list is still empty
    // after the exception.
    EXPECT_THROW(ShowPopupWindow(L"Empty", {}), BaseException);
    EXPECT_FALSE(HasPopupWindows());
}

} // namespace
