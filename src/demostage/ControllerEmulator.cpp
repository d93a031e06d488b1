/*
 * Steps a simulated load frame through time and turns its state into sample records. All methods
 * work on the single record, which outside code can also change through record(). init() fills it
 * from the settings and profile files, doPeriodActions() advances distance and load by the ticks
 * elapsed, and takeSample() either builds a message or, during a pause, adds up the paused time.
 * The stored load stays free of noise; noise is added only when a load is read, so it never builds
 * up in the motion.
 */
#include "ControllerEmulator.h"

#include "DemoStageLog.h"
#include "DemoStageNumbers.h"
#include "DemoStageRandom.h"
#include "MonotonicClock.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kNoiseScale = 23405.0f;
constexpr float kClampOvershoot = 0.0005f; // leaves the stage just past a limit so the checks see it
// A hold drifts by 0.05 mm per minute, spread evenly over the milliseconds.
constexpr double kHoldCreepPerMs = 0.05 / 60000.0;
constexpr int kMinStreamingRate = 1;
constexpr int kMaxStreamingRate = 1000;

} // namespace

ControllerEmulator::ControllerEmulator(const DemoStageEnvironment& environment)
    : m_environment(environment) {}

std::uint32_t ControllerEmulator::now() const {
    return m_environment.m_clock.milliseconds();
}

void ControllerEmulator::init() {
    // Replacing the whole record also drops zeros, limits, pause times and any pending error. The
    // settings must be read before the two slopes are copied from them.
    m_record = ControllerEmulatorRecord{};
    m_record.m_settings = DemoStageSettings::read(m_environment.m_settingsFile);
    m_record.m_configuredSlope = m_record.m_settings.m_slope;
    m_record.m_workingSlope = m_record.m_settings.m_slope;
    const std::filesystem::path& folder = m_environment.m_profileFolder;
    m_record.m_loadProfile = LoadProfile::readFile(folder / LoadProfile::kFileName, log());
    m_record.m_fullProfile = FullProfile::readFile(folder / FullProfile::kFileName, log());
    log().write("loadcellpercentnoise: " + FormatNumberG12(m_record.m_settings.m_percentNoise) + "\n");
}

// Multiplies two draws for the size and uses a third for the sign, negative when r3 is below
// 16384. With r1 and r2 both 23405 and 1 percent noise the result is 10 or -10. The draws sit in
// separate statements because their order inside one expression would be unspecified, and a seeded
// generator could then give other readings.
float ControllerEmulator::noise() {
    const float r1 = static_cast<float>(m_environment.m_random.next());
    const float r2 = static_cast<float>(m_environment.m_random.next());
    const float r3 = static_cast<float>(m_environment.m_random.next());
    const float value =
        (r1 / kNoiseScale) * (r2 / kNoiseScale) * 1000.0f * (m_record.m_settings.m_percentNoise / 100.0f);
    return r3 / 32768.0f < 0.5f ? -value : value;
}

float ControllerEmulator::loadReading() {
    return m_record.m_load + noise();
}

float ControllerEmulator::relativeLoadReading() {
    return m_record.m_load + noise() - loadZero();
}

float ControllerEmulator::relativeDistance() const {
    return m_record.m_distance - distanceZero();
}

float ControllerEmulator::extensometer1() const {
    return m_record.m_extensometerSwitch ? m_record.m_distance - m_record.m_extensometer1Zero : 0.0f;
}

float ControllerEmulator::loadZero() const {
    return datumInRange() ? m_record.m_loadZero[static_cast<std::size_t>(m_record.m_datumNo)] : 0.0f;
}

float ControllerEmulator::distanceZero() const {
    return datumInRange() ? m_record.m_distanceZero[static_cast<std::size_t>(m_record.m_datumNo)] : 0.0f;
}

double ControllerEmulator::slopeAhead(int direction) const {
    if (!m_record.m_loadProfile.empty())
        return m_record.m_loadProfile.slopeAt(m_record.m_distance, direction);
    return m_record.m_workingSlope;
}

void ControllerEmulator::doPeriodActions(std::uint32_t last, std::uint32_t now, bool holdLoad,
                                         bool holdDistance) {
    ControllerEmulatorRecord& r = m_record;
    const double elapsed = Vantrel::Platform::ElapsedTicks(last, now);
    if (holdLoad || holdDistance) {
        const double creep = elapsed * kHoldCreepPerMs;
        if (r.m_pause)
            return;
        // Holding the distance lets the load relax towards zero: at 100 N and a working slope of
        // 500 N/mm, one minute takes off 0.05 * 500 = 25 N.
        if (holdDistance)
            r.m_load = static_cast<float>(r.m_load > 0 ? r.m_load - creep * r.m_workingSlope
                                                       : r.m_load + creep * r.m_workingSlope);
        // Holding the load lets the distance creep in the direction of the load's sign; a load of
        // exactly 0 counts as negative here.
        if (holdLoad)
            r.m_distance = static_cast<float>(r.m_load > 0 ? r.m_distance + creep : r.m_distance - creep);
    }
    // Speeds below 0.01 mm/min count as standing still, so the profile lookup and the limit clamps
    // below run only for a moving frame.
    if (r.m_pause || r.m_velocity < 0.01f)
        return;
    // Multiplied before dividing, so a whole number of mm per period stays exact.
    const double step = elapsed * r.m_velocity / 60000.0;
    // At 60 mm/min a period of 50 ms gives a step of 0.05 mm; with a slope of 1000 N/mm and a
    // multiplier of 1 the load changes by 50 N.
    const double loadStep = step * r.m_loadMultiplier * r.m_workingSlope;
    if (r.m_direction == 0) {
        if (!r.m_upAllowed)
            return;
        if (!holdDistance)
            r.m_distance = static_cast<float>(r.m_distance + step);
        if (!holdLoad)
            r.m_load = static_cast<float>(r.m_load + loadStep);
    } else {
        if (!r.m_downAllowed)
            return;
        if (!holdDistance)
            r.m_distance = static_cast<float>(r.m_distance - step);
        if (!holdLoad)
            r.m_load = static_cast<float>(r.m_load - loadStep);
    }
    // A loaded profile overrides the load worked out from the slope. It is looked up after the
    // distance has moved, so load and distance stay on the same point of the curve.
    if (!r.m_loadProfile.empty())
        r.m_load = r.m_loadProfile.loadAt(r.m_distance);
    clampAtLimits();
}

// Checks only the limits that lie in the direction of travel, so a frame standing beyond a limit
// can still move back. Limits are relative to the zeros: a maximum distance of 100 with a zero of
// 5 turns 106 into 105.0005.
void ControllerEmulator::clampAtLimits() {
    ControllerEmulatorRecord& r = m_record;
    // Any datum number other than 0 selects set 1 here, which keeps the index inside the array,
    // whereas loadZero() and distanceZero() return 0 for numbers other than 0 and 1.
    const float loadZero = r.m_loadZero[clampZeroSet()];
    const float distanceZero = r.m_distanceZero[clampZeroSet()];
    if (r.m_direction == 0) {
        if (r.m_maxDistanceOn && r.m_distance > r.m_maxDistance + distanceZero)
            r.m_distance = r.m_maxDistance + distanceZero + kClampOvershoot;
        if (r.m_maxLoadOn && r.m_load > r.m_maxLoad + loadZero)
            r.m_load = r.m_maxLoad + loadZero + kClampOvershoot;
        return;
    }
    if (r.m_minDistanceOn && r.m_distance < r.m_minDistance + distanceZero)
        r.m_distance = r.m_minDistance + distanceZero - kClampOvershoot;
    if (r.m_minLoadOn && r.m_load < r.m_minLoad + loadZero)
        r.m_load = r.m_minLoad + loadZero - kClampOvershoot;
}

// Sets only the start of a pause; takeSample() derives the total from it. If a first pause ended
// with a total of 480 ms and the next begins at tick 3000, the start becomes 2520, so at tick 3100
// the total is 580. A start of 0 means no pause has been recorded yet.
void ControllerEmulator::setPauseState(int paused, std::uint32_t now) {
    m_record.m_pause = paused;
    if (!paused)
        return;
    // A second pause starts back by the time already paused, so the total keeps growing across pauses.
    m_record.m_pauseStart = m_record.m_pauseStart == 0 ? now : now - m_record.m_pausedTotal;
}

StreamMessage ControllerEmulator::makeSample(std::uint32_t now) {
    ControllerEmulatorRecord& r = m_record;
    StreamMessage sample;
    sample.m_tn = r.m_testNo;
    sample.m_sn = r.m_stepNo;
    sample.m_ts = static_cast<std::int32_t>(now - r.m_pausedTotal);
    sample.m_wl = loadReading();
    const bool sendsError = r.m_errorNumber != 0;
    // This reading draws its own noise, so m_wl and m_l of one sample differ by more than the load
    // zero. With an error pending no second reading is drawn.
    sample.m_l = sendsError ? r.m_errorNumber : loadReading() - loadZero();
    sample.m_wd = r.m_distance;
    sample.m_d = relativeDistance();
    sample.m_v = std::fabs(r.m_velocity);
    sample.m_i = static_cast<std::int32_t>(r.m_ioWord);
    sample.m_e1 = extensometer1();
    sample.m_e2 = (r.m_massValue - r.m_massZero) * r.m_massScale;
    sample.m_s = static_cast<std::int32_t>(r.m_status);
    sample.m_cc = 0;
    sample.m_fd = 0;
    sample.m_ex = r.m_extensometerSwitch ? 1 : 0;
    // Cleared only after the fields are filled, so this sample still carries the status word that
    // belongs to the error and the next one starts from 0.
    if (sendsError) {
        log().write("errorNumber_ = " + FormatNumberG12(r.m_errorNumber) + "\n");
        r.m_errorNumber = 0;
        r.m_status = 0;
    }
    return sample;
}

std::optional<StreamMessage> ControllerEmulator::takeSample(std::uint32_t now) {
    if (m_record.m_pause && m_record.m_errorNumber == 0) {
        // Refreshed on every silent call, so after a resume the time stamps continue from the last
        // call made during the pause.
        m_record.m_pausedTotal = now - m_record.m_pauseStart;
        return std::nullopt;
    }
    return makeSample(now);
}

int ControllerEmulator::streamingRate() const {
    return std::clamp(m_record.m_streamingRate, kMinStreamingRate, kMaxStreamingRate);
}
