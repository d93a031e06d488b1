#pragma once

#include "ZendalDataGuid.h"

#include <cstdint>

// One input event, passed by value: every window shifts its own copy into its coordinates. The point is
// relative to the window that holds the record; the screen point is never shifted.
class ZendalLayoutEvent {
public:
    // Kinds
    static constexpr int kNone = 0;
    static constexpr int kSecondFingerDown = 1;
    static constexpr int kTwoFingerEnd = 2;
    static constexpr int kTwoFingerMove = 3;
    static constexpr int kLeftDown = 4;
    static constexpr int kLeftUp = 5;
    static constexpr int kLeftDoubleClick = 6;
    static constexpr int kRightDown = 7;
    static constexpr int kRightUp = 8;
    static constexpr int kRightDoubleClick = 9;
    static constexpr int kMiddleDown = 10;
    static constexpr int kMiddleUp = 11;
    static constexpr int kWheel = 12;
    static constexpr int kKeyDown = 13;
    static constexpr int kKeyUp = 14;
    static constexpr int kCharacter = 15;
    static constexpr int kPointerMove = 17;
    static constexpr int kFirstFingerDown = 25;
    static constexpr int kFingerMoved = 26;

    // Key codes of kKeyDown; F1 to F12 are kKeyCodeF1 to kKeyCodeF1 + 11.
    static constexpr int kKeyCodeOther = 0;
    static constexpr int kKeyCodeLeft = 1;
    static constexpr int kKeyCodeRight = 2;
    static constexpr int kKeyCodeUp = 3;
    static constexpr int kKeyCodeDown = 4;
    static constexpr int kKeyCodePageUp = 5;
    static constexpr int kKeyCodePageDown = 6;
    static constexpr int kKeyCodeHome = 7;
    static constexpr int kKeyCodeEnd = 8;
    static constexpr int kKeyCodeF1 = 9;

    // Characters of kCharacter with a meaning of their own.
    static constexpr char16_t kCharacterDelete = 7;
    static constexpr char16_t kCharacterTab = 9;

    // Kind 0, points (-1, -1), everything else 0, false or empty.
    ZendalLayoutEvent() = default;
    // A pointer event: point and screen point both (x, y).
    ZendalLayoutEvent(int kind, int x, int y);
    // A two-finger move: the distance is the second touch point minus the first.
    ZendalLayoutEvent(int kind, int x, int y, int dx, int dy);
    // A key down with the framework's key code.
    ZendalLayoutEvent(int kind, int keyCode);
    // A key up (virtual-key code) or a character.
    ZendalLayoutEvent(int kind, char16_t character);

    // Adds to the point; the screen point stays.
    void translate(int dx, int dy) {
        m_x += dx;
        m_y += dy;
    }

    int kind() const { return m_kind; }
    int x() const { return m_x; }
    int y() const { return m_y; }
    int screenX() const { return m_screenX; }
    int screenY() const { return m_screenY; }
    int dx() const { return m_dx; }
    int dy() const { return m_dy; }
    char16_t character() const { return m_character; }
    int keyCode() const { return m_keyCode; }
    int wheelDelta() const { return m_wheelDelta; }
    const ZendalDataGuid& eventKey() const { return m_eventKey; }
    bool fromTouch() const { return m_fromTouch; }
    // Set on the copy routed into a modal popup, so that the windows inside it skip the modal test.
    bool modalPass() const { return m_modalPass; }

    void setScreenPoint(int x, int y) {
        m_screenX = x;
        m_screenY = y;
    }
    void setWheelDelta(int delta) { m_wheelDelta = delta; }
    void setEventKey(const ZendalDataGuid& key) { m_eventKey = key; }
    void setFromTouch(bool fromTouch) { m_fromTouch = fromTouch; }
    void setModalPass(bool pass) { m_modalPass = pass; }

private:
    bool m_modalPass = false;
    int m_kind = kNone;
    int m_x = -1;
    int m_y = -1;
    int m_screenX = -1;
    int m_screenY = -1;
    int m_dx = 0;
    int m_dy = 0;
    char16_t m_character = 0;
    int m_keyCode = 0;
    int m_wheelDelta = 0;
    ZendalDataGuid m_eventKey;
    bool m_fromTouch = false;
};
