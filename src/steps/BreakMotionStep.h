#pragma once

#include "PlainMotionStep.h"

// The pull and push steps to a break: an open move with the controller's break detection, ended
// normally by a break bit and with an exception by the load or distance limit of its direction. A test
// with such a step starts only with a minimum break.
class BreakMotionStep : public PlainMotionStep {
public:
    struct Row {
        Kind kind;
        // The limits of the direction: the commands and the status bits that trip them.
        std::int32_t loadLimitCode;
        std::int32_t loadLimitBit;
        std::int32_t distanceLimitCode;
        std::int32_t distanceLimitBit;
    };

    bool doRunAction(KvRunStatus& status) override;
    void handleNotify(std::int32_t status, std::int32_t io) override;
    // False, with a message to the operator, without a minimum break.
    bool isValid() const override;
    std::wstring targetLoadText() const override;
    std::wstring targetDistanceText() const override;

protected:
    explicit BreakMotionStep(const Row& row);

private:
    std::wstring definedText(const wchar_t* key) const;

    const Row& m_row;
};
