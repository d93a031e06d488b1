#pragma once

#include "KvTest.h"
#include "SampleIntake.h"

#include <cstdint>

// The input bits of a quiet stand: a load cell present, the emergency button and the elevator released.
inline constexpr std::int32_t kQuietInput = SampleIntake::kInputLoadCellPresent |
                                            SampleIntake::kInputEmergencyReleased |
                                            SampleIntake::kInputElevatorReleased;

// A running test with a current run that keeps every sample.
inline KvRunPtr StartRunningTest() {
    gKvTestPtr = KvTestPtr(new KvTest);
    const KvRunPtr run(new KvRun);
    gKvTestPtr->setCurrentRun(run);
    gKvTestPtr->setCollect(true);
    gKvTestPtr->setRunning(true);
    return run;
}
