/*
 * Moves its window along a straight line, worked out afresh from the start point at each progress,
 * so no rounding adds up over steps.
 */
#include "ZendalLayoutAnimationSlideInWindow.h"

#include "TruncateToInt.h"
#include "ZendalLayoutWindow.h"

#include <cmath>
#include <limits>

namespace {

} // namespace

ZendalLayoutAnimationSlideInWindow::ZendalLayoutAnimationSlideInWindow(ZendalLayoutWindow* window, int startX,
                                                                       int startY, int distanceX,
                                                                       int distanceY, int directionX,
                                                                       int directionY)
    : m_window(window), m_startX(startX), m_startY(startY), m_distanceX(distanceX), m_distanceY(distanceY),
      m_directionX(directionX), m_directionY(directionY) {}

void ZendalLayoutAnimationSlideInWindow::step(double progress) {
    if (!m_window)
        return;
    // Start 100, distance 300 and direction 1 end at 100 - 300 = -200; direction -1 ends at 400.
    // Doubles keep a large product from overflowing, and TruncateToInt() limits the result to int.
    const double x = m_startX - static_cast<double>(m_distanceX) * progress * m_directionX;
    const double y = m_startY - static_cast<double>(m_distanceY) * progress * m_directionY;
    m_window->moveTo(TruncateToInt(x), TruncateToInt(y));
}
