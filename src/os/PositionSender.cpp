/*
 * Writes each pair of positions to a trace log as two lines, provided an INI switch that is read
 * once is on.
 */
#include "PositionSender.h"

#include "IniSettings.h"
#include "ZendalInstanceSeam.h"

PositionSender& PositionSender::instance() {
    if (PositionSender* const fake = ZendalInstanceSeam<PositionSender>::override())
        return *fake;
    static PositionSender sender;
    return sender;
}

bool PositionSender::sending() {
    if (!m_switchRead) {
        m_sending = ReadIniInt(IniFileName, L"Communication", L"SendPositions", L"0") == 1;
        m_switchRead = true;
    }
    return m_sending;
}

void PositionSender::sendPositions(double x, double y) {
    if (!sending())
        return;
    // Made at the first send, so this sender opens no log while the switch is off.
    if (!m_log)
        m_log = std::make_unique<TqhLog>();
    m_log->append(L"x=").appendNumber(x).append(L"\n");
    m_log->append(L"y=").appendNumber(y).append(L"\n");
}
