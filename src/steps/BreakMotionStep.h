#pragma once

#include "PlainMotionStep.h"

// The pull and push steps to a break: an open move with the controller's break detection, ended
// normally by a break bit and with an exception by the load or distance limit of its direction. A test
// with such a step starts only with a minimum break. The load-rate kinds drive at a load rate towards a
// load no specimen reaches instead of moving open at a speed.
class BreakMotionStep : public PlainMotionStep {
public:
    struct Row {
        Kind kind;
        // The limits of the direction: the commands and the status bits that trip them.
        std::int32_t loadLimitCode;
        std::int32_t loadLimitBits;
        std::int32_t distanceLimitCode;
        std::int32_t distanceLimitBits;
        // The load-rate kind: CoefRate in place of CoefSpeed, 1058 in place of 1005.
        bool atRate = false;
        // Its end goes to the debug log too ("Completed: ...", "Exception: ...").
        bool logsEnd = false;
    };

    bool doRunAction(KvRunStatus& status) override;
    void handleNotify(std::int32_t status, std::int32_t io) override;
    // False, with a message to the operator, without a minimum break.
    bool isValid() const override;
    std::wstring targetLoadText() const override;
    std::wstring targetDistanceText() const override;
    bool isCompression() const override { return m_compression; }

protected:
    explicit BreakMotionStep(const Row& row);

private:
    std::wstring definedText(const wchar_t* key) const;
    // The move at the load rate and the load limit of the move's direction after it.
    void sendRateMove();
    // The coefficient's end of the motion, in the debug log when the kind logs it.
    void logEnd(const wchar_t* what, const wchar_t* key) const;

    const Row& m_row;
    bool m_compression = false;
};
