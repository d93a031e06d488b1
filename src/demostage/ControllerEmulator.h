#pragma once

#include "ControllerEmulatorRecord.h"
#include "DemoStageEnvironment.h"
#include "StreamMessage.h"

#include <cstdint>
#include <optional>

// The model of the load frame: its record, the noisy load readings, the motion of one streaming period
// and the sample record it streams.
class ControllerEmulator {
public:
    explicit ControllerEmulator(const DemoStageEnvironment& environment);

    // A fresh record with the settings and both profiles read again.
    void init();

    ControllerEmulatorRecord& record() { return m_record; }
    const ControllerEmulatorRecord& record() const { return m_record; }
    DemoStageLog& log() const { return m_environment.m_log; }
    std::uint32_t now() const;

    // Readings: each load reading draws fresh noise; the raw load stays noise-free.
    float noise();
    float loadReading();         // load + noise
    float relativeLoadReading(); // load + noise - load zero of the current datum
    float relativeDistance() const;
    float extensometer1() const; // distance from its zero while the extensometer is on, else 0
    bool datumInRange() const { return m_record.m_datumNo == 0 || m_record.m_datumNo == 1; }
    float loadZero() const;
    float distanceZero() const;

    // N/mm that a move in `direction` meets: the profile's local slope when a profile is loaded,
    // otherwise the working slope.
    double slopeAhead(int direction) const;

    // Adds status bits; they stay until a command clears the whole word.
    void notifyApplication(std::uint32_t bits) { m_record.m_status |= bits; }

    // Motion, holds, profile load and limit clamps of the period from `last` to `now`.
    void doPeriodActions(std::uint32_t last, std::uint32_t now, bool holdLoad, bool holdDistance);

    // The pause operation: paused time is kept out of the sample time stamps.
    void setPauseState(int paused, std::uint32_t now);

    // The sample of this moment; a pending error number goes out in place of the load, once.
    StreamMessage makeSample(std::uint32_t now);

    // The sample to send this period, or nothing while paused without an error number to report.
    std::optional<StreamMessage> takeSample(std::uint32_t now);

    // Samples per second, within 1..1000.
    int streamingRate() const;

private:
    // The zero set the limit clamps use: datum 0, else datum 1.
    std::size_t clampZeroSet() const { return m_record.m_datumNo == 0 ? 0 : 1; }
    void clampAtLimits();

    DemoStageEnvironment m_environment;
    ControllerEmulatorRecord m_record;
};
