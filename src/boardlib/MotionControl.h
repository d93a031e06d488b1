#pragma once

#include <cstdint>
#include <mutex>

namespace Vantrel::Board {

class BoardInformation;
class BoardLink;

// The motion and force channel of the board: the generic controller command (datagram 64), the axis
// control loop settings, single-axis moves, the force channel and force-rate control, the real-time
// clock, the extra analog channel, the identification chips (TEDS) and the column and motor records.
// Each export is one datagram in its wait form; a Get export writes its outputs only on success, from
// the reply that answered it.
class MotionControl {
public:
    static constexpr std::uint8_t kTedsPageBytes = 32;
    static constexpr std::uint8_t kTedsShortPageBytes = 8;
    // The datagram types of the axis values that setAxisValue and getAxisValue carry.
    static constexpr std::uint8_t kContinuation = 41;
    static constexpr std::uint8_t kFollowing = 57;
    static constexpr std::uint8_t kAcceleration = 60;

    MotionControl(BoardLink& link, BoardInformation& information);

    // `command`: the caller's 28-byte controller command record.
    bool sendCommand(const void* command);
    bool setStreamSize(std::uint8_t size);

    bool resetCounter();
    bool setPid(std::uint8_t axis, float proportional, float integral, float derivative, float integralLimit);
    bool getPid(std::uint8_t axis, float* proportional, float* integral, float* derivative,
                float* integralLimit);
    bool setVelocity(std::uint8_t axis, float velocity);
    bool setNextGotoVelocity(std::uint8_t axis, float velocity);
    bool getVelocity(std::uint8_t selector, float* velocity);
    // Acceleration, continuation zone and following limit share one form.
    bool setAxisValue(const char* exportName, std::uint8_t type, std::uint8_t axis, float value);
    bool getAxisValue(const char* exportName, std::uint8_t type, std::uint8_t axis, float* value);
    bool setJoystickConfig(std::uint8_t axis, std::uint16_t maximum, std::uint16_t center,
                           std::uint16_t minimum, std::uint8_t reversed, float deadband);
    bool setAmplifierEnable(std::uint8_t on);
    bool singleAxisGoto(std::uint8_t axis, std::uint8_t flag, float target);
    bool getTarget(std::uint8_t axis, float* target);
    bool singleAxisGotoForce(std::uint8_t axis, std::uint8_t mode, float force);

    bool getRawForce(float seconds, std::int32_t* count, float* average, std::uint8_t mode);
    bool getForceResolution(std::int32_t* value, float* resolution);
    bool setHoldForceConfiguration(std::uint8_t axis, float moveMaxVelocityPercent, float holdMaxVelocity,
                                   std::uint8_t averagePoints, float moveMaxVelocityAtForce);
    bool setForcePwmOffset(std::uint8_t axis, float offset);
    bool configureForceRateSettings(float startingVelocity, float maxVelocityPercent, float ratchetUpPercent,
                                    float ratchetDownTime, std::uint8_t reversalCount);
    bool configureForceRate(float forceRate);
    bool configureForceRatePid(float first, float second, float third, float fourth);
    bool firmwareSupportsForceRate();

    bool setRealTime(std::uint32_t seconds);
    bool setExtraChannelSource(std::uint8_t source);
    bool getMotorInfo(std::uint8_t axis, std::int32_t* value1, std::int32_t* value2, std::int32_t* value3,
                      std::int32_t* value4, std::uint16_t* value5, std::uint16_t* value6,
                      std::int32_t* value7, std::uint8_t* value8);
    bool getColumnInfo(std::uint8_t* first, std::uint8_t* second);

    bool setTedsChannel(std::uint8_t channel);
    bool getTedsChannel(std::uint8_t* channel);
    bool getTedsPresent(std::uint8_t* present);
    bool getTedsSerialNumber(std::int32_t* serialNumber);
    bool readTedsPage(std::uint8_t page, std::uint8_t* buffer);
    // Replaces the first of the 32 bytes, in the caller's buffer too, by their checksum byte.
    bool writeTedsPage(std::uint8_t page, std::uint8_t* buffer);

private:
    void registerReplyLogs();
    void storeVelocity(std::uint8_t selector, float velocity);

    BoardLink& m_link;
    BoardInformation& m_information;
    std::mutex m_lock;
    float m_velocity = 0.0f;
    float m_nextGotoVelocity = 0.0f;
};

} // namespace Vantrel::Board
