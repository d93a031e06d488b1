#pragma once

class ZendalLayoutEvent;
class ZendalLayoutWindow;

// The pointer test of windows that take a press inside themselves and then follow the pointer while
// they hold the mouse: a left press within 0..width and 0..height, a move or left release only with
// the capture.
bool AcceptsPressInsideOrCapturedPointer(const ZendalLayoutWindow& window, const ZendalLayoutEvent& event);
