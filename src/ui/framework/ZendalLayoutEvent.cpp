/*
 * Fills one input event for each kind of source; fields a constructor doesn't take keep their
 * defaults.
 */
#include "ZendalLayoutEvent.h"

ZendalLayoutEvent::ZendalLayoutEvent(int kind, int x, int y)
    : m_kind(kind), m_x(x), m_y(y), m_screenX(x), m_screenY(y) {}

ZendalLayoutEvent::ZendalLayoutEvent(int kind, int x, int y, int dx, int dy)
    : m_kind(kind), m_x(x), m_y(y), m_screenX(x), m_screenY(y), m_dx(dx), m_dy(dy) {}

ZendalLayoutEvent::ZendalLayoutEvent(int kind, int keyCode) : m_kind(kind), m_keyCode(keyCode) {}

// The argument's type picks the overload: a char16_t lands here, an int is stored as a key code.
ZendalLayoutEvent::ZendalLayoutEvent(int kind, char16_t character) : m_kind(kind), m_character(character) {}
