#pragma once

#include "PlainMotionStep.h"

// "InputLine3" ... "InputLine10" as 3 ... 10 (exact text); any other text -1.
std::int32_t InputLineNumberFromChoice(const std::wstring& choice);

// The pull and push steps to an input line: the set-up group with the break watches and the limits but
// no move; the move starts at the first sample unless the chosen line is already at its level, and the
// step stops the stand when a sample shows the line there.
class InputLineMotionStep : public PlainMotionStep {
public:
    struct Row {
        Kind kind;
        std::int32_t distanceLimitCode;
        std::int32_t distanceLimitBits;
        std::int32_t loadLimitCode;
        std::int32_t loadLimitBit;
    };

    bool doRunAction(KvRunStatus& status) override;
    void handleNotify(std::int32_t status, std::int32_t io) override;

    // From the set-up until the first sample has started the move.
    bool movePending() const { return m_movePending; }

protected:
    explicit InputLineMotionStep(const Row& row);

private:
    const Row& m_row;
    bool m_movePending = false;
};
