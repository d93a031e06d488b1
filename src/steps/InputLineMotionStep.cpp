/*
 * Runs a pull or push that lasts until a chosen input line reaches its level. doRunAction only
 * arms the break watches and the limits and marks the move as pending. The first notify that
 * carries a sample then either ends the step, because the line is already there, or sends the
 * velocity command. Later samples go on testing the line.
 */
#include "InputLineMotionStep.h"

#include "ControllerCommandCodes.h"
#include "InputLineSettings.h"

namespace {

const PlainMotionStep::Layout kInputLineLayout{
    {{L"CoefInputLine", L"CoefIOState", L"CoefSpeed"},
     {L"CoefDistanceLimit", L"CoefLoadLimit", L"CoefBreakPercent", L"CoefMinBreak"},
     {L"CoefCollectData"}}};

} // namespace

std::int32_t InputLineNumberFromChoice(const std::wstring& choice) {
    for (std::int32_t line = InputLineSettings::kFirstLine; line <= InputLineSettings::kLastLine; ++line)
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
    if (refusesChosenLine({L"IOInput", L"IOOutput"}))
        return false;
    beginSetup();
    sendBreakWatches();
    sendIfDefined(L"CoefDistanceLimit", m_row.distanceLimitCode);
    sendIfDefined(L"CoefLoadLimit", m_row.loadLimitCode);
    endSetup();
    m_movePending = true;
    return true;
}

// The break and limit bits are judged even on a call without a sample; the line and the pending
// move need a real one.
void InputLineMotionStep::handleNotify(std::int32_t status, std::int32_t io) {
    if (!m_started)
        return;
    logNotify(status, io);
    // io -1: the engine's call without a sample.
    if (endedByWatch(status, {{0x800, L"CoefBreakPercent", L"Exception, Break %Drop"},
                              {0x400, L"CoefMinBreak", L"Exception, Min Break"},
                              {m_row.distanceLimitBits, L"CoefDistanceLimit", L"Exception, Distance Limit"},
                              {m_row.loadLimitBit, L"CoefLoadLimit", L"Exception, Load Limit"}}) ||
        io == -1)
        return;
    // Tested before the pending move, so a line already at its level ends the step without any
    // travel.
    if (chosenLineAtLevel(io)) {
        endMotion(true);
        m_done = true;
        return;
    }
    if (!m_failed && m_movePending) {
        // Cleared before the speed is read: a speed that cannot be had is not tried again at the
        // next sample, and no command group is opened for it.
        m_movePending = false;
        const std::optional<double> speed = speedBeforeGroup();
        if (!speed)
            return;
        beginCommands();
        send(cControllerCommand_moveAtVelocity, direction(), *speed);
        endCommands();
    }
}
