#pragma once

#include <cstdint>
#include <vector>

// One message of the main window, as the window procedure takes it: what the platform's input and window
// events become before the procedure turns them into event records. Points are in the main window's
// client coordinates. The loop hands the procedure at most one message per turn.
struct MainWindowMessage {
    enum class Kind {
        kNone,
        kClose,   // the window is asked to close; the main object destroys it
        kDestroy, // the window goes
        kSize,    // `sizeState`: kSizeRestored, kSizeMinimised or kSizeMaximised
        kPaint,
        kKeyDown,   // `virtualKey`
        kKeyUp,     // `virtualKey`
        kCharacter, // `character` and `leftControl`
        kTimer,     // the window's 40 ms timer
        kLeftDown,
        kLeftUp,
        kLeftDoubleClick,
        kRightDown,
        kRightUp,
        kRightDoubleClick,
        kMiddleDown,
        kMiddleUp,
        kWheel, // `wheelDelta`, 120 a notch, positive away from the user; the point is the cursor's
        kMouseMove,
        kTouch, // `touches`, at most one input per finger
        kQuit,  // ends the main loop
    };

    static constexpr int kSizeRestored = 0;
    static constexpr int kSizeMinimised = 1;
    static constexpr int kSizeMaximised = 2;

    enum class TouchAction { kDown, kMove, kUp };

    struct TouchInput {
        std::int64_t id = 0;
        TouchAction action = TouchAction::kMove;
        int x = 0;
        int y = 0;
        bool operator==(const TouchInput&) const = default;
    };

    Kind kind = Kind::kNone;
    int x = 0;
    int y = 0;
    // Mouse messages the system made from a finger or pen.
    bool fromTouch = false;
    int wheelDelta = 0;
    // The operating system's virtual-key code of the key (the letter keys are 'A' to 'Z').
    int virtualKey = 0;
    char16_t character = 0;
    // The left Ctrl key was held when the key that made the character went down.
    bool leftControl = false;
    int sizeState = kSizeRestored;
    std::vector<TouchInput> touches;

    bool operator==(const MainWindowMessage&) const = default;
};
