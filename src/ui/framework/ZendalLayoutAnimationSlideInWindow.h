#pragma once

#include "ZendalLayoutAnimation.h"

#include <cstdint>

class ZendalLayoutWindow;

// Slides a window in: at progress p it moves to start - distance x p x direction on each axis. The
// window is not owned; when it goes before the animation has run, the animation list forgets it.
class ZendalLayoutAnimationSlideInWindow : public ZendalLayoutAnimation {
public:
    ZendalLayoutAnimationSlideInWindow(ZendalLayoutWindow* window, int startX, int startY, int distanceX,
                                       int distanceY, int directionX, int directionY);

    void step(double progress) override;

    ZendalLayoutWindow* window() const { return m_window; }
    // The window is gone: the animation does nothing more.
    void forgetWindow() { m_window = nullptr; }

private:
    ZendalLayoutWindow* m_window;
    std::int32_t m_startX;
    std::int32_t m_startY;
    std::int32_t m_distanceX;
    std::int32_t m_distanceY;
    std::int32_t m_directionX;
    std::int32_t m_directionY;
};
