#pragma once

#include "TqhLog.h"

#include <memory>

// Sends the live x and y positions to an outside listener through the trace pipe when INI
// [Communication] SendPositions is 1 (read once, at the first call, and kept). The hardware poll calls
// it each time it has stored new positions; each position goes out as its own line, such as
// "x=12.500000".
class PositionSender {
public:
    // The one sender of the process, made on first use (ZendalInstanceSeam<PositionSender> for tests).
    static PositionSender& instance();

    void sendPositions(double x, double y);
    // Whether the positions go out (the INI switch, read at the first call of either).
    bool sending();

private:
    bool m_switchRead = false;
    bool m_sending = false;
    std::unique_ptr<TqhLog> m_log;
};
