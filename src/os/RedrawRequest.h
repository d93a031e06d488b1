#pragma once

#include "Timer.h"

// The process-wide repaint pacing: a pending flag and a timer of INI [Main] UpdateSpeed seconds
// (default 0.05). The main loop and the window procedure repaint when the flag is set or the timer has
// run out, then clear the flag and restart the timer; a window's own change therefore shows within one
// interval without forcing a repaint.
class RedrawRequest {
public:
    // The valid UpdateSpeed in seconds; a value outside (or not a number) takes the default.
    static constexpr double kMinimumUpdateSpeed = 0.01;
    static constexpr double kMaximumUpdateSpeed = 10.0;

    // The flag starts set; the timer starts now with the INI interval.
    RedrawRequest();

    // The one request of the process, made on first use (a test may put its own in place through
    // ZendalInstanceSeam<RedrawRequest>).
    static RedrawRequest& instance();

    bool isPending() const { return m_pending; }
    void setPending() { m_pending = true; }
    void clearPending() { m_pending = false; }

    // A repaint is due: the flag is set or the interval has passed.
    bool isDue() const { return m_pending || m_timer.isExpired(); }
    void restartTimer() { m_timer.restart(); }

    const Vantrel::CommonData::Timer& timer() const { return m_timer; }

private:
    bool m_pending = true;
    Vantrel::CommonData::Timer m_timer;
};
