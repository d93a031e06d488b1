#pragma once

// The part of an input event that the editors read: its kind, its point relative to the edit box, the
// framework's key code of a key down and the character of a character event. The kinds and codes are
// those of the window framework's event record, which converts itself into this record for its editors.
struct EditingEvent {
    static constexpr int kLeftDown = 4;
    static constexpr int kLeftDoubleClick = 6;
    static constexpr int kKeyDown = 13;
    static constexpr int kCharacter = 15;

    int kind = 0;
    int x = -1;
    int y = -1;
    int keyCode = 0;
    char16_t character = 0;
};
