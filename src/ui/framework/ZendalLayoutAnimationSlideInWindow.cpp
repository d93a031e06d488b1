#include "ZendalLayoutAnimationSlideInWindow.h"

#include "ZendalLayoutWindow.h"

#include <cmath>
#include <limits>

namespace {

int Truncate(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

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
    const double x = m_startX - static_cast<double>(m_distanceX) * progress * m_directionX;
    const double y = m_startY - static_cast<double>(m_distanceY) * progress * m_directionY;
    m_window->moveTo(Truncate(x), Truncate(y));
}
