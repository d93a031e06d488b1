#pragma once

#include "PlainMotionStep.h"

// The holds of the crosshead position or of the load until a chosen input line reaches its level: the
// set-up group with the break watches, one limit and the hold command; the step stops the stand itself
// when a sample shows the line at the level. Only a line set up as an input can be chosen.
class InputLineHoldStep : public PlainMotionStep {
public:
    struct Row {
        Kind kind;
        bool holdsLoad;
        // The one limit of the hold: its coefficient, command, status bit and exception.
        const wchar_t* limitKey;
        std::int32_t limitCode;
        std::int32_t limitBit;
        const wchar_t* limitText;
    };

    bool doRunAction(KvRunStatus& status) override;
    void handleNotify(std::int32_t status, std::int32_t io) override;

protected:
    explicit InputLineHoldStep(const Row& row);

private:
    const Row& m_row;
};
