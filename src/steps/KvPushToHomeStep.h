#pragma once

#include "PlainMotionStep.h"

// Drives the crosshead back to the home position the test recorded; refuses to run without one. Records
// no data unless the operator asks for it.
class KvPushToHomeStep final : public PlainMotionStep {
public:
    KvPushToHomeStep();

    bool doRunAction(KvRunStatus& status) override;
    void handleNotify(std::int32_t status, std::int32_t io) override;
};
