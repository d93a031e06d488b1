/*
 * Converts SDL events into window messages without keeping any state between calls. A sequence is
 * walked in order: an ordinary event is dispatched by type to a small helper that yields zero or
 * more messages, while a run of finger events is gathered into a group and becomes at most one
 * touch message. Both paths drop events that name another window. Key events and text input are
 * separate sources of character messages, which meet in one helper so that they look alike to the
 * receiver.
 */
#include "SdlMessageTranslator.h"

#include "ZendiTextConversion.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using Kind = MainWindowMessage::Kind;

constexpr int kWheelNotch = 120;

struct KeyRow {
    SDL_Keycode key;
    int virtualKey;
};

// Keys whose code is not a letter or digit.
constexpr KeyRow kVirtualKeys[] = {
    {SDLK_BACKSPACE, 0x08},   {SDLK_TAB, 0x09},       {SDLK_RETURN, 0x0D},       {SDLK_KP_ENTER, 0x0D},
    {SDLK_LSHIFT, 0x10},      {SDLK_RSHIFT, 0x10},    {SDLK_LCTRL, 0x11},        {SDLK_RCTRL, 0x11},
    {SDLK_LALT, 0x12},        {SDLK_RALT, 0x12},      {SDLK_PAUSE, 0x13},        {SDLK_CAPSLOCK, 0x14},
    {SDLK_ESCAPE, 0x1B},      {SDLK_SPACE, 0x20},     {SDLK_PAGEUP, 0x21},       {SDLK_PAGEDOWN, 0x22},
    {SDLK_END, 0x23},         {SDLK_HOME, 0x24},      {SDLK_LEFT, 0x25},         {SDLK_UP, 0x26},
    {SDLK_RIGHT, 0x27},       {SDLK_DOWN, 0x28},      {SDLK_PRINTSCREEN, 0x2C},  {SDLK_INSERT, 0x2D},
    {SDLK_DELETE, 0x2E},      {SDLK_LGUI, 0x5B},      {SDLK_RGUI, 0x5C},         {SDLK_APPLICATION, 0x5D},
    {SDLK_KP_0, 0x60},        {SDLK_KP_1, 0x61},      {SDLK_KP_2, 0x62},         {SDLK_KP_3, 0x63},
    {SDLK_KP_4, 0x64},        {SDLK_KP_5, 0x65},      {SDLK_KP_6, 0x66},         {SDLK_KP_7, 0x67},
    {SDLK_KP_8, 0x68},        {SDLK_KP_9, 0x69},      {SDLK_KP_MULTIPLY, 0x6A},  {SDLK_KP_PLUS, 0x6B},
    {SDLK_KP_MINUS, 0x6D},    {SDLK_KP_PERIOD, 0x6E}, {SDLK_KP_DIVIDE, 0x6F},    {SDLK_NUMLOCKCLEAR, 0x90},
    {SDLK_SCROLLLOCK, 0x91},  {SDLK_SEMICOLON, 0xBA}, {SDLK_EQUALS, 0xBB},       {SDLK_COMMA, 0xBC},
    {SDLK_MINUS, 0xBD},       {SDLK_PERIOD, 0xBE},    {SDLK_SLASH, 0xBF},        {SDLK_BACKQUOTE, 0xC0},
    {SDLK_LEFTBRACKET, 0xDB}, {SDLK_BACKSLASH, 0xDC}, {SDLK_RIGHTBRACKET, 0xDD}, {SDLK_QUOTE, 0xDE},
};

constexpr int kVirtualKeyF1 = 0x70;

// An event with window id 0 names no window and is kept, whatever the context holds.
bool ForOtherWindow(std::uint32_t eventWindow, const SdlMessageTranslator::Context& context) {
    return eventWindow != 0 && eventWindow != context.windowId;
}

MainWindowMessage Message(Kind kind) {
    MainWindowMessage message;
    message.kind = kind;
    return message;
}

MainWindowMessage Character(char16_t character, bool leftControl) {
    MainWindowMessage message = Message(Kind::kCharacter);
    message.character = character;
    message.leftControl = leftControl;
    return message;
}

// The character the system adds after a key-down: the control keys, and Ctrl with a letter (Ctrl and
// Alt together are the AltGr of many layouts and make no control character). 0: none.
char16_t CharacterOfKey(const SDL_Keysym& keysym) {
    // Either control key counts here, while the message's own control flag is set from the left
    // one alone.
    const bool control = (keysym.mod & KMOD_CTRL) != 0;
    switch (keysym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        // Enter gives a carriage return, and a line feed with Ctrl held; the keypad's Enter does
        // the same.
        return control ? u'\n' : u'\r';
    case SDLK_BACKSPACE:
        return control ? char16_t{0x7F} : u'\b';
    case SDLK_TAB:
        return u'\t';
    case SDLK_ESCAPE:
        return char16_t{0x1B};
    default:
        break;
    }
    // Letters number from 1, so Ctrl+C gives 'c' - 'a' + 1 = 3. Other printable keys return 0 here
    // because their characters arrive as text input, and a character from both places would be
    // typed twice.
    if (control && (keysym.mod & KMOD_ALT) == 0 && keysym.sym >= SDLK_a && keysym.sym <= SDLK_z)
        return static_cast<char16_t>(keysym.sym - SDLK_a + 1);
    return 0;
}

// The key-down message comes first and the character, if the key has one, directly after it. A key
// without a virtual-key code still gives its key-down, with code 0. The left-control flag comes
// from the modifiers stored in the event itself.
std::vector<MainWindowMessage> KeyDown(const SDL_KeyboardEvent& key) {
    MainWindowMessage down = Message(Kind::kKeyDown);
    down.virtualKey = SdlMessageTranslator::virtualKeyOf(key.keysym.sym);
    std::vector<MainWindowMessage> messages{down};
    if (const char16_t character = CharacterOfKey(key.keysym))
        messages.push_back(Character(character, (key.keysym.mod & KMOD_LCTRL) != 0));
    return messages;
}

std::vector<MainWindowMessage> TextInput(const SDL_TextInputEvent& text, SDL_Keymod modifiers) {
    std::vector<MainWindowMessage> messages;
    // One message is sent per UTF-16 unit, so a character above U+FFFF arrives as two messages,
    // high surrogate first, and the receiver has to join them.
    const std::u16string units = Vantrel::Text::ToUtf16(Vantrel::Text::FromUtf8(text.text));
    for (const char16_t unit : units)
        messages.push_back(Character(unit, (modifiers & KMOD_LCTRL) != 0));
    return messages;
}

std::vector<MainWindowMessage> MouseButton(const SDL_MouseButtonEvent& button) {
    const bool down = button.state == SDL_PRESSED;
    // The system makes every second click of a series a double click.
    const bool doubleClick = down && button.clicks >= 2 && button.clicks % 2 == 0;
    Kind kind = Kind::kNone;
    switch (button.button) {
    case SDL_BUTTON_LEFT:
        kind = !down ? Kind::kLeftUp : doubleClick ? Kind::kLeftDoubleClick : Kind::kLeftDown;
        break;
    case SDL_BUTTON_RIGHT:
        kind = !down ? Kind::kRightUp : doubleClick ? Kind::kRightDoubleClick : Kind::kRightDown;
        break;
    case SDL_BUTTON_MIDDLE:
        // The middle button has no double-click message; its even clicks are plain presses.
        kind = down ? Kind::kMiddleDown : Kind::kMiddleUp;
        break;
    default:
        // Further buttons, such as the side buttons, produce no message.
        return {};
    }
    MainWindowMessage message = Message(kind);
    message.x = button.x;
    message.y = button.y;
    message.fromTouch = button.which == SDL_TOUCH_MOUSEID;
    return {message};
}

std::vector<MainWindowMessage> Wheel(const SDL_MouseWheelEvent& wheel) {
    // With a flipped direction SDL reports the amounts with opposite sign, so negating restores
    // the usual sense: a flipped y of -2 becomes 2 steps and a delta of 240.
    const int steps = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    // A purely horizontal scroll has a y of 0 and ends here, so no wheel message has a zero delta.
    if (steps == 0)
        return {};
    MainWindowMessage message = Message(Kind::kWheel);
    message.wheelDelta = steps * kWheelNotch;
    message.x = wheel.mouseX;
    message.y = wheel.mouseY;
    return {message};
}

std::vector<MainWindowMessage> WindowEvent(const SDL_WindowEvent& window) {
    // Prepared once for the size cases below, which differ only in the state they set; closing
    // builds its own message.
    MainWindowMessage message = Message(Kind::kSize);
    switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        return {Message(Kind::kClose)};
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
        message.sizeState = MainWindowMessage::kSizeRestored;
        return {message};
    case SDL_WINDOWEVENT_MINIMIZED:
        message.sizeState = MainWindowMessage::kSizeMinimised;
        return {message};
    case SDL_WINDOWEVENT_MAXIMIZED:
        message.sizeState = MainWindowMessage::kSizeMaximised;
        return {message};
    default:
        return {};
    }
}

// Whole pixels (cut towards zero) of a position that SDL gives from 0 at the first pixel to 1 at the
// last. A whole pixel comes back as a float a hair below it; the nudge keeps it from falling to the
// pixel before.
int FingerPixel(float position, int size) {
    constexpr double kFloatNudge = 1e-3;
    // The last pixel is size - 1: with 100 pixels, position 1 gives 99 and position 0 gives 0. A
    // size of 1 or less puts every finite position on pixel 0.
    const double pixel = static_cast<double>(position) * (size > 1 ? size - 1 : 0);
    // This must come before the clamp, which lets a NaN through, and converting a NaN to int is
    // undefined.
    if (!std::isfinite(pixel))
        return 0;
    // The nudge points away from zero on both sides, so 49.9999 becomes 50 and -0.9999 becomes -1,
    // while 49.5 still cuts to 49.
    const double nudged = pixel + (pixel < 0 ? -kFloatNudge : kFloatNudge);
    // Positions may lie far outside the window; the clamp keeps the value within what an int can
    // hold before the conversion.
    return static_cast<int>(std::clamp(std::trunc(nudged), -1e9, 1e9));
}

} // namespace

// Finger events reach the default case and give nothing, so a caller has to sort them out first
// and group them, as translateAll does.
std::vector<MainWindowMessage> SdlMessageTranslator::translate(const SDL_Event& event,
                                                               const Context& context) {
    switch (event.type) {
    case SDL_QUIT:
        // Quitting belongs to no window, so there is no window test, and the result equals that of
        // the window's close event.
        return {Message(Kind::kClose)};
    case SDL_WINDOWEVENT:
        if (ForOtherWindow(event.window.windowID, context))
            return {};
        return WindowEvent(event.window);
    case SDL_KEYDOWN:
        if (ForOtherWindow(event.key.windowID, context))
            return {};
        return KeyDown(event.key);
    case SDL_KEYUP: {
        if (ForOtherWindow(event.key.windowID, context))
            return {};
        // A release carries only the key code; no character message follows it.
        MainWindowMessage up = Message(Kind::kKeyUp);
        up.virtualKey = virtualKeyOf(event.key.keysym.sym);
        return {up};
    }
    case SDL_TEXTINPUT:
        if (ForOtherWindow(event.text.windowID, context))
            return {};
        return TextInput(event.text, context.modifiers);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (ForOtherWindow(event.button.windowID, context))
            return {};
        return MouseButton(event.button);
    case SDL_MOUSEMOTION: {
        if (ForOtherWindow(event.motion.windowID, context))
            return {};
        MainWindowMessage move = Message(Kind::kMouseMove);
        move.x = event.motion.x;
        move.y = event.motion.y;
        return {move};
    }
    case SDL_MOUSEWHEEL:
        if (ForOtherWindow(event.wheel.windowID, context))
            return {};
        return Wheel(event.wheel);
    default:
        return {};
    }
}

bool SdlMessageTranslator::isFingerEvent(const SDL_Event& event) {
    return event.type == SDL_FINGERDOWN || event.type == SDL_FINGERUP || event.type == SDL_FINGERMOTION;
}

// A finger is identified by device and finger id together. For finger 1, finger 2, finger 1 the
// third event is refused and starts a new group, which keeps the successive positions of one
// finger in order. The group must hold finger events only, since their finger data is read without
// a type test; any finger event joins an empty group.
bool SdlMessageTranslator::joinsTouchGroup(const std::vector<SDL_Event>& group, const SDL_Event& next) {
    if (!isFingerEvent(next))
        return false;
    return std::none_of(group.begin(), group.end(), [&](const SDL_Event& event) {
        return event.tfinger.touchId == next.tfinger.touchId &&
               event.tfinger.fingerId == next.tfinger.fingerId;
    });
}

MainWindowMessage SdlMessageTranslator::translateTouchGroup(const std::vector<SDL_Event>& fingers,
                                                            const Context& context) {
    MainWindowMessage message = Message(Kind::kTouch);
    for (const SDL_Event& event : fingers) {
        // Grouping does not look at windows, so events of another window can sit in the group and
        // are left out here.
        if (!isFingerEvent(event) || ForOtherWindow(event.tfinger.windowID, context))
            continue;
        MainWindowMessage::TouchInput input;
        input.id = event.tfinger.fingerId;
        input.action = event.type == SDL_FINGERDOWN ? MainWindowMessage::TouchAction::kDown
                       : event.type == SDL_FINGERUP ? MainWindowMessage::TouchAction::kUp
                                                    : MainWindowMessage::TouchAction::kMove;
        input.x = FingerPixel(event.tfinger.x, context.clientWidth);
        input.y = FingerPixel(event.tfinger.y, context.clientHeight);
        message.touches.push_back(input);
    }
    // Every event may have been filtered out; the kNone kind tells the caller to discard the
    // result instead of delivering a touch message without touches.
    if (message.touches.empty())
        return Message(Kind::kNone);
    return message;
}

std::vector<MainWindowMessage> SdlMessageTranslator::translateAll(const std::vector<SDL_Event>& events,
                                                                  const Context& context) {
    std::vector<MainWindowMessage> messages;
    for (std::size_t index = 0; index < events.size();) {
        if (!isFingerEvent(events[index])) {
            for (MainWindowMessage& message : translate(events[index], context))
                messages.push_back(std::move(message));
            ++index;
            continue;
        }
        // The first finger event is taken without a test, so each round of the outer loop consumes
        // at least one event and the loop ends.
        std::vector<SDL_Event> group{events[index++]};
        // An ordinary event between two finger events also closes the group, so messages keep the
        // order of the events.
        while (index < events.size() && joinsTouchGroup(group, events[index]))
            group.push_back(events[index++]);
        MainWindowMessage touch = translateTouchGroup(group, context);
        if (touch.kind != Kind::kNone)
            messages.push_back(std::move(touch));
    }
    return messages;
}

int SdlMessageTranslator::virtualKeyOf(SDL_Keycode key) {
    // SDL's letter codes are lower case and the virtual keys upper case: 'c' gives 'A' + 2 = 'C'.
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + (key - SDLK_0);
    // F1 to F12 are consecutive in both numberings, so F5 gives 0x70 + 4 = 0x74. Higher function
    // keys have no row in the table and end as 0.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return kVirtualKeyF1 + (key - SDLK_F1);
    const auto row = std::find_if(std::begin(kVirtualKeys), std::end(kVirtualKeys),
                                  [key](const KeyRow& entry) { return entry.key == key; });
    return row == std::end(kVirtualKeys) ? 0 : row->virtualKey;
}
