#pragma once

#include "PlainMotionStep.h"

// The pull and push steps to a target crosshead position: the set-up group with the break watches and
// the load limit, a move to the target (a number or a name) or an open move without one, the watched
// bits, and the extensometer limit that the step checks itself on every call.
class DistanceMotionStep : public PlainMotionStep {
public:
    struct Row {
        Kind kind;
        // The load limit: the maximum (pull) or minimum (push) load for the move, and its status bit.
        std::int32_t loadLimitCode;
        std::int32_t loadLimitBit;
    };

    bool doRunAction(KvRunStatus& status) override;
    void handleNotify(std::int32_t status, std::int32_t io) override;
    // Section 1 shows the extensometer limit only while an extensometer is active.
    std::int32_t rowCount(std::int32_t section) const override;
    void renameReference(const std::wstring& oldName, const std::wstring& newName) override;
    bool isCompression() const override { return m_compression; }
    std::wstring targetDistanceText() const override;
    // A step stored before the extensometer limit existed gets it.
    void addMissingCoefficients() override;

    double evaluatedTarget() const { return m_evaluatedTarget; }

protected:
    explicit DistanceMotionStep(const Row& row);

private:
    const Row& m_row;
    double m_evaluatedTarget = 1e12;
    bool m_compression = false;
};
