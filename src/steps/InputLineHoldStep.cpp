/*
 * Holds the position or the load until the chosen input line reaches the wanted level. doRunAction
 * sends the watches, the limit and the hold command in one group, and handleNotify then looks for
 * a break or limit first and for the line second. The row supplies the limit's key, code, bit and
 * message.
 */
#include "InputLineHoldStep.h"

#include "ControllerCommandCodes.h"
#include "HoldStep.h"

InputLineHoldStep::InputLineHoldStep(const Row& row)
    : PlainMotionStep(row.kind,
                      {L"CoefInputLine", L"CoefIOState", row.limitKey, L"CoefBreakPercent", L"CoefMinBreak",
                       L"CoefBreakAfterDrop", L"CoefCollectData"},
                      {{{L"CoefInputLine", L"CoefIOState"},
                        {row.limitKey, L"CoefBreakPercent", L"CoefMinBreak"},
                        {L"CoefCollectData"}}},
                      {L"CoefInputLine", L"CoefIOState"}, false, true),
      m_row(row) {}

bool InputLineHoldStep::doRunAction(KvRunStatus&) {
    if (m_done)
        return false;
    if (m_started)
        return true;
    // Checked before beginSetup, so a refused line leaves no group open.
    if (refusesChosenLine({L"IOInput"}))
        return false;
    beginSetup();
    sendBreakWatches();
    sendIfDefined(m_row.limitKey, m_row.limitCode);
    // Without a line there is nothing to wait for, so no hold is sent and the step is done at
    // once.
    if (isDefined(L"CoefInputLine"))
        SendHoldCommand(m_row.holdsLoad);
    else
        m_done = true;
    endSetup();
    return !m_done;
}

void InputLineHoldStep::handleNotify(std::int32_t status, std::int32_t io) {
    if (!m_started)
        return;
    logNotify(status, io);
    // Tested before the line, so a break in the same call ends the step as an exception even if
    // the line is at its level.
    if (endedByWatch(status, {{0x800, L"CoefBreakPercent", L"Exception, Break %Drop"},
                              {0x400, L"CoefMinBreak", L"Exception, Min Break"},
                              {m_row.limitBit, m_row.limitKey, m_row.limitText}}))
        return;
    // io -1: the engine's call without a sample.
    if (io != -1 && chosenLineAtLevel(io)) {
        endMotion(true);
        m_done = true;
    }
}
