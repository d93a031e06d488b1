#pragma once

#include "PlainMotionStep.h"

// The pull and push steps to a target load: the set-up group with the break watches and the distance
// limit, a move to the target (its value text a number or a name) or an open move without one, and
// the watched bits that end it. Each writes the last load target it sends (LastTargetLoad). The
// load-rate kinds move at a load rate instead of a speed and need their target.
class LoadMotionStep : public PlainMotionStep {
public:
    // What the pull and the push class do differently beyond their kind.
    struct Row {
        Kind kind;
        // The distance limit: the maximum (pull) or the minimum (push) distance for the move.
        std::int32_t distanceLimitCode;
        const wchar_t* percentDropText;
        // The load-rate kind: CoefRate in place of CoefSpeed, 1058 in place of 1006, no open move.
        bool atRate = false;
    };

    bool doRunAction(KvRunStatus& status) override;
    void handleNotify(std::int32_t status, std::int32_t io) override;
    void renameReference(const std::wstring& oldName, const std::wstring& newName) override;
    bool isCompression() const override { return m_compression; }
    std::wstring targetLoadText() const override;

    // The target as the last set-up evaluated it; 1e12 while unset.
    double evaluatedTarget() const { return m_evaluatedTarget; }

protected:
    explicit LoadMotionStep(const Row& row);

private:
    const Row& m_row;
    double m_evaluatedTarget = 1e12;
    bool m_compression = false;
};
