// Scripted SDL event sequences through the translator and the main window's procedure, down to the
// exact event records the product is handed.

#include "AppTestSupport.h"
#include "CasePrinting.h"

using namespace SdlEvents;
using Record = EventRecord;
using Event = ZendalLayoutEvent;

namespace {

// One scripted case: the events fed in, the records expected in order, and the ids expected to be
// posted. `posted` defaults to empty, so a case that leaves it out still asserts that nothing was
// posted.
struct Script {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<Record> records;
    std::vector<std::wstring> posted = {};
    SDL_Keymod modifiers = KMOD_NONE;
};
// GoogleTest finds this by argument-dependent lookup when it prints a failing parameter, so it has
// to stay in the namespace that holds `Script`.
void PrintTo(const Script& c, std::ostream* out) {
    PrintCase(c, out);
}

// The fixture's window is 200 by 100 with its client area at 30, 40 on the screen.
Record FirstFinger(int x, int y) {
    // Adds the client area's offset by hand, so 100, 50 expects the screen position 130, 90. The
    // other helpers leave the screen fields at what `Record::at` gives them.
    Record record = Record::at(Event::kFirstFingerDown, x, y);
    record.screenX = x + 30;
    record.screenY = y + 40;
    return record;
}

// `dx` and `dy` are the second finger's position minus the first's, not the distance travelled:
// with the fingers at 40, 20 and 120, 60 the expected pair is 80, 40, at the second finger's
// position.
Record TwoFingerMove(int x, int y, int dx, int dy) {
    Record record = Record::at(Event::kTwoFingerMove, x, y);
    record.dx = dx;
    record.dy = dy;
    return record;
}

// `delta` is in wheel units of 120 a notch, so a scroll of -2 notches is expected as -240.
Record WheelAt(int x, int y, int delta) {
    Record record = Record::at(Event::kWheel, x, y);
    record.wheelDelta = delta;
    return record;
}

// `SDL_Event` is a union and the id is written through its `button` member, so pass mouse button
// events only. The event comes in by value, which leaves the caller's own untouched.
SDL_Event ForWindow(SDL_Event event, Uint32 windowId) {
    event.button.windowID = windowId;
    return event;
}

// Each row is a name, the events, the expected records and, where needed, the posted ids. An
// ordinary key press expects a `Record::key` first and then its character, if it types one. Delete
// expects the character alone, and left Ctrl with C or V expects the key record plus a posted id
// in place of the character.
std::vector<Script> Scripts() {
    // Some rows turn on a single number. Only a click count of 2 makes a double click, so the
    // third press of a series is a plain `kLeftDown` again. The middle button has no double click
    // at all. U+1D11E needs two records, 0xD834 and 0xDD1E, because characters are handed over as
    // UTF-16 units. A flipped wheel changes sign, and a scroll of 0 makes no record.
    return {
        {"DoubleClickIsTheSecondPressOfASeries",
         {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 30),
          Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 40, 30),
          Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 41, 30, 2),
          Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 41, 30, 2),
          Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 41, 30, 3)},
         {Record::at(Event::kLeftDown, 40, 30), Record::at(Event::kLeftUp, 40, 30),
          Record::at(Event::kLeftDoubleClick, 41, 30), Record::at(Event::kLeftUp, 41, 30),
          Record::at(Event::kLeftDown, 41, 30)}},
        {"RightAndMiddleButtons",
         {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 2),
          Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, 2),
          Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 2, 2),
          Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 3, 4),
          Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 3, 4),
          Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 3, 4, 2)},
         {Record::at(Event::kRightDown, 1, 2), Record::at(Event::kRightUp, 1, 2),
          Record::at(Event::kRightDoubleClick, 1, 2), Record::at(Event::kMiddleDown, 3, 4),
          Record::at(Event::kMiddleUp, 3, 4), Record::at(Event::kMiddleDown, 3, 4)}},
        {"LeftCtrlSTypesSmallSigma",
         {Key(SDL_KEYDOWN, SDLK_s, KMOD_LCTRL), Key(SDL_KEYUP, SDLK_s, KMOD_LCTRL)},
         {Record::key(0), Record::typed(Event::kCharacter, u'\u03C3'), Record::typed(Event::kKeyUp, u'S')}},
        {"LeftCtrlLEAndDTypeLambdaEpsilonAndDelta",
         {Key(SDL_KEYDOWN, SDLK_l, KMOD_LCTRL), Key(SDL_KEYDOWN, SDLK_e, KMOD_LCTRL | KMOD_LSHIFT),
          Key(SDL_KEYDOWN, SDLK_d, KMOD_LCTRL)},
         {Record::key(0), Record::typed(Event::kCharacter, u'\u03BB'), Record::key(0),
          Record::typed(Event::kCharacter, u'\u03B5'), Record::key(0),
          Record::typed(Event::kCharacter, u'\u0394')}},
        {"RightCtrlSKeepsTheControlCharacter",
         {Key(SDL_KEYDOWN, SDLK_s, KMOD_RCTRL)},
         {Record::key(0), Record::typed(Event::kCharacter, 19)}},
        {"LeftCtrlCAndVPostCopyAndPasteInsteadOfACharacter",
         {Key(SDL_KEYDOWN, SDLK_c, KMOD_LCTRL), Key(SDL_KEYDOWN, SDLK_v, KMOD_LCTRL)},
         {Record::key(0), Record::key(0)},
         {L"CtrlCopy", L"CtrlPaste"}},
        {"DeleteIsCharacterSevenAndNoKeyDown",
         {Key(SDL_KEYDOWN, SDLK_DELETE), Key(SDL_KEYUP, SDLK_DELETE)},
         {Record::typed(Event::kCharacter, Event::kCharacterDelete), Record::typed(Event::kKeyUp, 0x2E)}},
        {"NavigationAndFunctionKeysHaveTheirCodes",
         {Key(SDL_KEYDOWN, SDLK_LEFT), Key(SDL_KEYDOWN, SDLK_RIGHT), Key(SDL_KEYDOWN, SDLK_UP),
          Key(SDL_KEYDOWN, SDLK_DOWN), Key(SDL_KEYDOWN, SDLK_PAGEUP), Key(SDL_KEYDOWN, SDLK_PAGEDOWN),
          Key(SDL_KEYDOWN, SDLK_HOME), Key(SDL_KEYDOWN, SDLK_END), Key(SDL_KEYDOWN, SDLK_F1),
          Key(SDL_KEYDOWN, SDLK_F12), Key(SDL_KEYDOWN, SDLK_x), Key(SDL_KEYDOWN, SDLK_INSERT)},
         {Record::key(1), Record::key(2), Record::key(3), Record::key(4), Record::key(5), Record::key(6),
          Record::key(7), Record::key(8), Record::key(9), Record::key(20), Record::key(0), Record::key(0)}},
        {"EnterTabBackspaceAndEscapeTypeTheirCharacters",
         {Key(SDL_KEYDOWN, SDLK_RETURN), Key(SDL_KEYDOWN, SDLK_TAB), Key(SDL_KEYDOWN, SDLK_BACKSPACE),
          Key(SDL_KEYDOWN, SDLK_ESCAPE)},
         {Record::key(0), Record::typed(Event::kCharacter, 13), Record::key(0),
          Record::typed(Event::kCharacter, 9), Record::key(0), Record::typed(Event::kCharacter, 8),
          Record::key(0), Record::typed(Event::kCharacter, 27)}},
        {"TextInputTypesEachUtf16Unit",
         {Text("a\xc3\xa9\xe2\x82\xac\xf0\x9d\x84\x9e")},
         {Record::typed(Event::kCharacter, u'a'), Record::typed(Event::kCharacter, u'\u00E9'),
          Record::typed(Event::kCharacter, u'\u20AC'), Record::typed(Event::kCharacter, 0xD834),
          Record::typed(Event::kCharacter, 0xDD1E)}},
        {"WheelCountsOneHundredTwentyANotchAtTheCursor",
         {Wheel(1, 10, 20), Wheel(-2, 10, 20), Wheel(1, 5, 5, SDL_MOUSEWHEEL_FLIPPED), Wheel(0, 5, 5)},
         {WheelAt(10, 20, 120), WheelAt(10, 20, -240), WheelAt(5, 5, -120)}},
        {"MouseEventsMadeFromAFingerCarryTheTouchFlagButMovesNever",
         {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 7, 8, 1, SDL_TOUCH_MOUSEID),
          Motion(9, 8, SDL_TOUCH_MOUSEID),
          Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 9, 8, 1, SDL_TOUCH_MOUSEID)},
         {Record::at(Event::kLeftDown, 7, 8, true), Record::at(Event::kPointerMove, 9, 8),
          Record::at(Event::kLeftUp, 9, 8, true)}},
        {"FingerZeroIsARealFinger",
         {Finger(SDL_FINGERDOWN, 0, 100, 50), Finger(SDL_FINGERMOTION, 0, 50, 50),
          Finger(SDL_FINGERUP, 0, 50, 50)},
         {FirstFinger(100, 50), Record::at(Event::kFingerMoved, 50, 50)}},
        {"TwoFingersDownMoveAndUp",
         {Finger(SDL_FINGERDOWN, 0, 20, 10), Finger(SDL_FINGERDOWN, 1, 100, 50),
          Finger(SDL_FINGERMOTION, 0, 40, 20), Finger(SDL_FINGERMOTION, 1, 120, 60),
          Finger(SDL_FINGERUP, 1, 120, 60), Finger(SDL_FINGERUP, 0, 40, 20)},
         {FirstFinger(20, 10), Record::at(Event::kSecondFingerDown, 100, 50),
          Record::at(Event::kFingerMoved, 40, 20), Record::at(Event::kFingerMoved, 120, 60),
          TwoFingerMove(120, 60, 80, 40), Record::at(Event::kTwoFingerEnd, 40, 20)}},
        {"AThirdFingerEndsTheGestureAndTheRemainingFingersMakeNothing",
         {Finger(SDL_FINGERDOWN, 0, 20, 10), Finger(SDL_FINGERDOWN, 1, 100, 50),
          Finger(SDL_FINGERDOWN, 2, 180, 90), Finger(SDL_FINGERUP, 2, 180, 90),
          Finger(SDL_FINGERUP, 1, 100, 50), Finger(SDL_FINGERUP, 0, 20, 10)},
         {FirstFinger(20, 10), Record::at(Event::kSecondFingerDown, 100, 50),
          Record::at(Event::kTwoFingerEnd, 180, 90)}},
        {"MouseInputDuringATwoFingerGestureMakesNoEvent",
         {Finger(SDL_FINGERDOWN, 0, 20, 10), Finger(SDL_FINGERDOWN, 1, 100, 50),
          Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5), Motion(6, 6),
          Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, 2),
          Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 5)},
         {FirstFinger(20, 10), Record::at(Event::kSecondFingerDown, 100, 50)}},
        {"ATwoFingerMoveNeedsBothFingersInOneMessage",
         {Finger(SDL_FINGERDOWN, 0, 20, 10), Finger(SDL_FINGERDOWN, 1, 100, 50),
          Finger(SDL_FINGERMOTION, 0, 40, 20), Finger(SDL_FINGERMOTION, 0, 60, 30)},
         {FirstFinger(20, 10), Record::at(Event::kSecondFingerDown, 100, 50),
          Record::at(Event::kFingerMoved, 40, 20), Record::at(Event::kFingerMoved, 60, 30)}},
        {"EventsForAnotherWindowAreDropped",
         {ForWindow(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5), 999999)},
         {}},
    };
}

// `WithParamInterface` is used rather than `TestWithParam` because the fixture already brings in
// `::testing::Test`, and `TestWithParam` would add a second copy of that base.
class WindowProcedureInputTest : public MainWindowFixture, public ::testing::WithParamInterface<Script> {};

} // namespace

TEST_P(WindowProcedureInputTest, MakesTheExactEventRecords) {
    const Script& script = GetParam();
    feed(script.events, script.modifiers);
    // Whole vectors are compared, so an extra, missing or reordered record fails the case just as
    // a wrong field does. That is how rows expecting silence, such as mouse input during a
    // gesture, are checked.
    EXPECT_EQ(m_product.m_events, script.records);
    EXPECT_EQ(m_product.postedIds(), script.posted);
}

INSTANTIATE_TEST_SUITE_P(Scripts, WindowProcedureInputTest, ::testing::ValuesIn(Scripts()),
                         [](const ::testing::TestParamInfo<Script>& info) {
                             // GoogleTest takes the name as part of the test's name, so it must be
                             // unique in the table and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// These tests set up or read window state as well as records, which a row of the table cannot
// express.
class WindowProcedureCaptureTest : public MainWindowFixture {};

TEST_F(WindowProcedureCaptureTest, ASecondFingerCutsOffAHeldCaptureWithARelease) {
    // The capture is taken before any finger lands, standing for a drag already under way when the
    // gesture begins.
    m_osMain->captureMouse();
    feed({Finger(SDL_FINGERDOWN, 0, 20, 10), Finger(SDL_FINGERDOWN, 1, 100, 50)});
    // The release comes between the two finger records and carries the second finger's position,
    // 100, 50, so the product sees the drag end before the gesture starts.
    EXPECT_EQ(m_product.m_events,
              (std::vector<Record>{FirstFinger(20, 10), Record::at(Event::kLeftUp, 100, 50),
                                   Record::at(Event::kSecondFingerDown, 100, 50)}));
    // The capture must really be gone, not merely reported as released, and the procedure must
    // already count the gesture as running.
    EXPECT_FALSE(m_osMain->holdsMouseCapture());
    EXPECT_TRUE(m_procedure->twoFingerGesture());
}

TEST_F(WindowProcedureCaptureTest, ALeftPressFirstReleasesACaptureTheWindowsStillHold) {
    m_top->captureMouse();
    // Both views of the capture are asserted as held first; otherwise the checks for false after
    // the press would pass without anything having been released.
    ASSERT_TRUE(ZendalLayoutWindow::isMouseCaptured());
    ASSERT_TRUE(m_osMain->holdsMouseCapture());
    feed({Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6)});
    EXPECT_FALSE(ZendalLayoutWindow::isMouseCaptured());
    EXPECT_FALSE(m_osMain->holdsMouseCapture());
    // Unlike the second finger's case, no `kLeftUp` is expected here: the stale capture goes
    // without a record and the press is the only event.
    EXPECT_EQ(m_product.m_events, std::vector<Record>{Record::at(Event::kLeftDown, 5, 6)});
}

TEST_F(WindowProcedureCaptureTest, FingerDownStartsTheTouchStopwatchAndALeftReleaseClearsIt) {
    // The tick is set before the finger lands because the procedure takes its start from it. A
    // value other than 0 keeps a started stopwatch distinct from a cleared one.
    m_osMain->m_now = 5000;
    feed({Finger(SDL_FINGERDOWN, 0, 20, 10)});
    EXPECT_EQ(m_procedure->touchDownStartTick(), 5000u);
    // The release is a mouse event carrying the touch id, not a finger-up, and it need not be
    // where the finger landed.
    feed({Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 6, 1, SDL_TOUCH_MOUSEID)});
    EXPECT_EQ(m_procedure->touchDownStartTick(), 0u);
}
