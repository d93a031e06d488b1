/*
 * Feeds hand-made SDL events to SdlMessageTranslator and checks the window messages that come out.
 * The helpers build zeroed events with only the fields a case needs, and WindowContext() supplies
 * the window id, client size and modifiers that the translation depends on. translate() handles
 * one event, translateAll() a sequence in which neighbouring finger events may merge, and
 * translateTouchGroup() one group of fingers.
 */
#include "SdlMessageTranslator.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Kind = MainWindowMessage::Kind;
using Touch = MainWindowMessage::TouchInput;
using Action = MainWindowMessage::TouchAction;

constexpr std::uint32_t kWindow = 7;

// The modifiers are not set here; a test that needs a held key sets them itself.
SdlMessageTranslator::Context WindowContext() {
    SdlMessageTranslator::Context context;
    context.windowId = kWindow;
    context.clientWidth = 400;
    context.clientHeight = 300;
    return context;
}

// A finger at a pixel of the 400 by 300 window, as SDL gives it: 0 at the first pixel, 1 at the last.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 3;
    event.tfinger.fingerId = finger;
    // Divides by the size less one, so the last pixel, 399, gives exactly 1. Tests with another
    // window width must set x again.
    event.tfinger.x = static_cast<float>(x) / 399.0f;
    event.tfinger.y = static_cast<float>(y) / 299.0f;
    return event;
}

SDL_Event KeyDown(SDL_Keycode key, Uint16 mod) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    return event;
}

SDL_Event WindowEvent(Uint8 what, Uint32 windowId) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    // The id is a parameter so that a test can also send an event of a foreign window.
    event.window.windowID = windowId;
    return event;
}

std::vector<Kind> KindsOf(const std::vector<MainWindowMessage>& messages) {
    std::vector<Kind> kinds;
    for (const MainWindowMessage& message : messages)
        kinds.push_back(message.kind);
    return kinds;
}

} // namespace

TEST(SdlMessageTranslatorTest, ConsecutiveFingersShareATouchMessageUntilAFingerComesAgain) {
    // Six events give three messages. Finger 0 moving after its own press starts the second
    // message, and finger 1 moving twice starts the third. Finger 0 lifting then joins that third
    // message, because fingers with different actions may share one.
    const std::vector<MainWindowMessage> messages = SdlMessageTranslator::translateAll(
        {Finger(SDL_FINGERDOWN, 0, 100, 150), Finger(SDL_FINGERDOWN, 1, 200, 150),
         Finger(SDL_FINGERMOTION, 0, 120, 150), Finger(SDL_FINGERMOTION, 1, 220, 150),
         Finger(SDL_FINGERMOTION, 1, 240, 150), Finger(SDL_FINGERUP, 0, 120, 150)},
        WindowContext());
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].touches,
              (std::vector<Touch>{{0, Action::kDown, 100, 150}, {1, Action::kDown, 200, 150}}));
    EXPECT_EQ(messages[1].touches,
              (std::vector<Touch>{{0, Action::kMove, 120, 150}, {1, Action::kMove, 220, 150}}));
    EXPECT_EQ(messages[2].touches,
              (std::vector<Touch>{{1, Action::kMove, 240, 150}, {0, Action::kUp, 120, 150}}));
}

TEST(SdlMessageTranslatorTest, AKeyDownIsFollowedByTheCharacterTheSystemAddsForIt) {
    // Control with a letter gives the letter's place in the alphabet, so A gives 1 and Z gives 26,
    // while Control with Alt gives no character. Return gives 13, or 10 with Control. leftControl
    // is true only for the left key, which is why the right Control row expects false. The virtual
    // keys are the Windows codes, where the left and right modifier keys share one code.
    const struct {
        SDL_Keycode key;
        Uint16 mod;
        int virtualKey;
        char16_t character; // 0: no character message
        bool leftControl;
    } cases[] = {
        {SDLK_a, KMOD_NONE, 'A', 0, false}, // printable keys type through text input
        {SDLK_a, KMOD_LCTRL, 'A', 1, true},
        {SDLK_z, KMOD_RCTRL, 'Z', 26, false},
        {SDLK_s, KMOD_LCTRL | KMOD_LALT, 'S', 0, false}, // AltGr on many layouts
        {SDLK_RETURN, KMOD_NONE, 0x0D, 13, false},
        {SDLK_RETURN, KMOD_LCTRL, 0x0D, 10, true},
        {SDLK_KP_ENTER, KMOD_NONE, 0x0D, 13, false},
        {SDLK_BACKSPACE, KMOD_NONE, 0x08, 8, false},
        {SDLK_TAB, KMOD_LSHIFT, 0x09, 9, false},
        {SDLK_ESCAPE, KMOD_NONE, 0x1B, 27, false},
        {SDLK_DELETE, KMOD_NONE, 0x2E, 0, false},
        {SDLK_F5, KMOD_NONE, 0x74, 0, false},
        {SDLK_KP_7, KMOD_NONE, 0x67, 0, false},
        {SDLK_COMMA, KMOD_NONE, 0xBC, 0, false},
        {SDLK_LSHIFT, KMOD_LSHIFT, 0x10, 0, false},
        {SDLK_RCTRL, KMOD_RCTRL, 0x11, 0, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(SDL_GetKeyName(entry.key));
        const std::vector<MainWindowMessage> messages =
            SdlMessageTranslator::translate(KeyDown(entry.key, entry.mod), WindowContext());
        // A key without a character yields the key-down message alone, so the loop moves on before
        // it would read a second one.
        ASSERT_EQ(messages.size(), entry.character ? 2u : 1u);
        EXPECT_EQ(messages[0].kind, Kind::kKeyDown);
        EXPECT_EQ(messages[0].virtualKey, entry.virtualKey);
        if (!entry.character)
            continue;
        EXPECT_EQ(messages[1].kind, Kind::kCharacter);
        EXPECT_EQ(messages[1].character, entry.character);
        EXPECT_EQ(messages[1].leftControl, entry.leftControl);
    }
}

TEST(SdlMessageTranslatorTest, TextInputTakesTheLeftControlKeyFromTheHeldModifiers) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "x", sizeof(text.text.text));
    SdlMessageTranslator::Context context = WindowContext();
    // An SDL text event carries no modifier state, so the held keys have to come from the context.
    context.modifiers = KMOD_LCTRL;
    const std::vector<MainWindowMessage> messages = SdlMessageTranslator::translate(text, context);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].character, u'x');
    EXPECT_TRUE(messages[0].leftControl);
}

TEST(SdlMessageTranslatorTest, WindowEventsBecomeCloseAndSizeMessagesOfTheirWindowOnly) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Eight events give six messages: closing the window and quitting both become a close, each of
    // the four size events becomes a size message, and the exposed event and the close of window 8
    // give nothing.
    const std::vector<MainWindowMessage> messages = SdlMessageTranslator::translateAll(
        {WindowEvent(SDL_WINDOWEVENT_CLOSE, kWindow), quit, WindowEvent(SDL_WINDOWEVENT_MINIMIZED, kWindow),
         WindowEvent(SDL_WINDOWEVENT_MAXIMIZED, kWindow), WindowEvent(SDL_WINDOWEVENT_RESTORED, kWindow),
         WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, kWindow), WindowEvent(SDL_WINDOWEVENT_EXPOSED, kWindow),
         WindowEvent(SDL_WINDOWEVENT_CLOSE, kWindow + 1)},
        WindowContext());
    EXPECT_EQ(KindsOf(messages), (std::vector<Kind>{Kind::kClose, Kind::kClose, Kind::kSize, Kind::kSize,
                                                    Kind::kSize, Kind::kSize}));
    // Stops the test if messages are missing, since the lines below read up to index 5.
    ASSERT_EQ(messages.size(), 6u);
    EXPECT_EQ(messages[2].sizeState, MainWindowMessage::kSizeMinimised);
    EXPECT_EQ(messages[3].sizeState, MainWindowMessage::kSizeMaximised);
    EXPECT_EQ(messages[4].sizeState, MainWindowMessage::kSizeRestored);
    // A plain size change is reported as restored, the same state as a real restore.
    EXPECT_EQ(messages[5].sizeState, MainWindowMessage::kSizeRestored);
}

TEST(SdlMessageTranslatorTest, FingerPixelsAreWholePixelsOfTheClientArea) {
    // Every pixel across a 1920-wide window comes back as itself, although the float falls a hair short.
    SdlMessageTranslator::Context context = WindowContext();
    context.clientWidth = 1920;
    for (int pixel = 0; pixel < 1920; ++pixel) {
        // Finger() scales for a 400-pixel width, so x is set again for 1920.
        SDL_Event finger = Finger(SDL_FINGERDOWN, 5, 0, 0);
        // Multiplying back by 1919 can land just under the whole number; cutting off the fraction
        // would then give the pixel to the left, for example 99 for 100.
        finger.tfinger.x = static_cast<float>(pixel) / 1919.0f;
        const MainWindowMessage touch = SdlMessageTranslator::translateTouchGroup({finger}, context);
        // at() throws when the group produced no touch, which fails the test instead of reading
        // past the end.
        ASSERT_EQ(touch.touches.at(0).x, pixel);
    }
}
