#pragma once

#include "PlainMotionStep.h"
#include "Timer.h"

// The hold command of a distance hold (1009) or a load hold: 1038 at the last load target sent while it
// is set, else 1008 at the present load.
void SendHoldCommand(bool holdsLoad);

// The timed holds of the crosshead position or of the load: the set-up group with the break watches
// (and for a load hold its travel limit) and the hold command, then the program's own timer, which
// stands still while the operator has the test paused. The hold ends when the timer has run out and
// sends nothing then: the controller holds until the next step's commands.
class HoldStep : public PlainMotionStep {
public:
    struct Row {
        Kind kind;
        bool holdsLoad;
    };

    bool doRunAction(KvRunStatus& status) override;
    void handleNotify(std::int32_t status, std::int32_t io) override;
    // A load hold read from a test stored before the travel limit shows its distance limit in its place.
    KvCoefficientPtr coefficientAt(std::int32_t section, std::int32_t row,
                                   std::int32_t column) const override;
    bool remainingTime(double& seconds) const override;
    bool hasSpeed() const override;
    // A load hold: the stand's present velocity.
    double getSpeed() const override;

protected:
    explicit HoldStep(const Row& row);

private:
    // The travel limit of a load hold; none in a distance hold or a stored one without it.
    bool holdsTravelLimit() const;
    // The timer follows the stand's pause state.
    void followPause() const;

    const Row& m_row;
    mutable Vantrel::CommonData::Timer m_holdTimer;
};
