#pragma once

#include "MainWindowMessage.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

// Turns SDL's events into the main window's messages, as the system's own message queue would deliver
// them: a key gives its key-down message and, for Enter, Backspace, Tab, Escape and Ctrl with a letter,
// the character message that follows it (SDL's text input carries only printable characters); an even
// click count is a double click; mouse events made from a finger carry the from-touch flag; the wheel
// counts 120 a notch. Consecutive finger events form one touch message, as long as no finger appears in
// it twice (a finger id of 0 is a finger like any other). Events of other windows are dropped. Pure: the
// window and the held modifier keys come in the context.
class SdlMessageTranslator {
public:
    struct Context {
        // The main window's SDL id; events for another window are dropped (0 on an event means none).
        std::uint32_t windowId = 0;
        // The client size, to turn SDL's finger positions (0 at the first pixel, 1 at the last) into
        // pixels.
        int clientWidth = 0;
        int clientHeight = 0;
        // The modifier keys held now, for text input (which does not carry them).
        SDL_Keymod modifiers = KMOD_NONE;
    };

    // The messages of one event that is not a finger event (none for events the window does not use).
    static std::vector<MainWindowMessage> translate(const SDL_Event& event, const Context& context);

    static bool isFingerEvent(const SDL_Event& event);
    // Whether the finger event belongs in the same touch message as the group before it.
    static bool joinsTouchGroup(const std::vector<SDL_Event>& group, const SDL_Event& next);
    // The one touch message of a group of finger events; kNone when none is for the window.
    static MainWindowMessage translateTouchGroup(const std::vector<SDL_Event>& fingers,
                                                 const Context& context);

    // A whole sequence, grouped as the main loop groups what it finds pending.
    static std::vector<MainWindowMessage> translateAll(const std::vector<SDL_Event>& events,
                                                       const Context& context);

    // The operating system's virtual-key code of an SDL key; 0 for keys it has no code for.
    static int virtualKeyOf(SDL_Keycode key);
};
