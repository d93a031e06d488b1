#include "InputLineMotionStep.h"

#include "ControllerCommandCodes.h"
#include "InputLineSettingsManager.h"
#include "WideTextFormat.h"

namespace {

constexpr std::int32_t kFirstLine = 3;
constexpr std::int32_t kLastLine = 10;

const PlainMotionStep::Layout kInputLineLayout{
    {{L"CoefInputLine", L"CoefIOState", L"CoefSpeed"},
     {L"CoefDistanceLimit", L"CoefLoadLimit", L"CoefBreakPercent", L"CoefMinBreak"},
     {L"CoefCollectData"}}};

bool IsLine(std::int32_t line) {
    return line >= kFirstLine && line <= kLastLine;
}

} // namespace

std::int32_t InputLineNumberFromChoice(const std::wstring& choice) {
    for (std::int32_t line = kFirstLine; line <= kLastLine; ++line)
        if (choice == L"InputLine" + std::to_wstring(line))
            return line;
    return -1;
}

InputLineMotionStep::InputLineMotionStep(const Row& row)
    : PlainMotionStep(row.kind,
                      {L"CoefInputLine", L"CoefIOState", L"CoefSpeed", L"CoefDistanceLimit", L"CoefLoadLimit",
                       L"CoefBreakPercent", L"CoefMinBreak", L"CoefBreakAfterDrop", L"CoefCollectData"},
                      kInputLineLayout, {L"CoefInputLine", L"CoefIOState"}, false, true),
      m_row(row) {}

bool InputLineMotionStep::doRunAction(KvRunStatus&) {
    if (m_done)
        return false;
    if (m_started)
        return true;
    if (isDefined(L"CoefInputLine")) {
        const std::int32_t line = InputLineNumberFromChoice(valueText(L"CoefInputLine"));
        if (!IsLine(line)) {
            setError(true, L"Invalid Line No", __FILE__, __LINE__);
            return false;
        }
        const std::wstring type = InputLineSettingsManager::instance()
                                      .firstRecord("InputLineSettings")
                                      ->fieldText(FormatWideText(L"IOType%d", line));
        if (type != L"IOInput" && type != L"IOOutput") {
            setError(true, L"Invalid Line No", __FILE__, __LINE__);
            return false;
        }
    }
    beginSetup();
    sendIfDefined(L"CoefBreakPercent", cControllerCommand_setBreakPercent);
    sendIfDefined(L"CoefMinBreak", cControllerCommand_setMinBreak);
    sendIfDefined(L"CoefDistanceLimit", m_row.distanceLimitCode);
    sendIfDefined(L"CoefLoadLimit", m_row.loadLimitCode);
    endSetup();
    m_movePending = true;
    return true;
}

bool InputLineMotionStep::endedByWatch(std::int32_t status) {
    const wchar_t* text = nullptr;
    if ((status & 0x800) && isDefined(L"CoefBreakPercent"))
        text = L"Exception, Break %Drop";
    else if ((status & 0x400) && isDefined(L"CoefMinBreak"))
        text = L"Exception, Min Break";
    else if ((status & m_row.distanceLimitBits) && isDefined(L"CoefDistanceLimit"))
        text = L"Exception, Distance Limit";
    else if ((status & m_row.loadLimitBit) && isDefined(L"CoefLoadLimit"))
        text = L"Exception, Load Limit";
    if (text)
        endWithException(text);
    return text != nullptr;
}

bool InputLineMotionStep::lineAtLevel(std::int32_t io) const {
    if (!isDefined(L"CoefInputLine") || !isDefined(L"CoefIOState"))
        return false;
    const std::int32_t line = InputLineNumberFromChoice(valueText(L"CoefInputLine"));
    if (!IsLine(line))
        return false;
    // Lines 3 to 10 are bits 0 to 7 of the I/O word.
    const bool high = (io & (1 << (line - kFirstLine))) != 0;
    const std::wstring level = valueText(L"CoefIOState");
    return (level == L"OutputActiveHigh" && high) || (level == L"OutputActiveLow" && !high);
}

void InputLineMotionStep::handleNotify(std::int32_t status, std::int32_t io) {
    if (!m_started)
        return;
    logNotify(status, io);
    // io -1: the engine's call without a sample.
    if (endedByWatch(status) || io == -1)
        return;
    if (lineAtLevel(io)) {
        endMotion(true);
        m_done = true;
        return;
    }
    if (!m_failed && m_movePending) {
        beginCommands();
        send(cControllerCommand_moveAtVelocity, direction(), getSpeed());
        endCommands();
        m_movePending = false;
    }
}
