#pragma once

#include "BoardClock.h"
#include "BoardLog.h"
#include "VntAxis.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace Vantrel::Board {

// The board's unasked sample stream: each stream datagram (249) fills the one stream record, with the
// datum offsets (248) and the extensometer references (93 and the zero requests) applied; the caller
// then hands the record to the stream callback.
//
// The record, the last raw readings and the valid flags belong to the reader thread. What the getters
// read from other threads (the last values, the datum, the references, the zero requests) is published
// field by field, so a getter may see one field of a newer sample than another, never a torn field.
class SampleStream {
public:
    static constexpr std::size_t kMinimumSample = 18; // step to status, no extensometer
    static constexpr float kNoReading = 10001.0f;
    static constexpr float kValidLimit = 10000.0f;
    static constexpr std::uint16_t kRawForceStatus = 0x2000;

    // Asks the board for an extensometer's gauge length without waiting (type 93).
    using GaugeLengthRequest = std::function<void(std::uint8_t extensometer)>;

    SampleStream(BoardClock& clock, BoardLog& log, GaugeLengthRequest requestGaugeLength);

    // Reader thread. onStream() answers false (logged) for a payload too short to hold a sample; the
    // record is then left as it was.
    bool onStream(const std::uint8_t* payload, std::size_t length);
    void onDatum(const std::uint8_t* payload, std::size_t length);
    void onGaugeLength(const std::uint8_t* payload, std::size_t length);
    AxisStreamRecord& record() { return m_record; }

    // Any thread.
    // Opening clears the datum, both references and the stream count.
    void resetForOpen();
    // The next sample that carries the extensometer's field takes its reference from it.
    void requestZero(std::uint8_t extensometer);
    void setBalanceMass(float mass) { m_balanceMass = mass; }

    std::int32_t ioWord() const { return m_ioWord.load(); }
    float forceRaw() const { return m_forceRaw.load(); }
    float extensometer1Raw() const { return m_extensometerRaw[0].load(); }
    float extensometer2Raw() const { return m_extensometerRaw[1].load(); }
    float positionRaw() const { return m_positionRaw.load(); }
    std::int32_t streamCount() const { return m_streamCount.load(); }
    // The reference of extensometer 1 or 2; false for any other number.
    bool reference(std::uint8_t extensometer, float& value) const;
    void forceDatum(float& offset0, float& offset1, std::uint8_t& number) const;

private:
    struct Extensometer {
        std::atomic<float> reference{0.0f};
        std::atomic<bool> zeroRequested{false};
        float lastRaw = kNoReading;
        std::uint8_t previousValid = 0;
    };
    // Applies the zero request, the difference and the valid byte of one extensometer whose field came.
    std::uint8_t settle(std::uint8_t number, float value, float recorded, float& difference,
                        float zeroReference);

    BoardClock& m_clock;
    BoardLog& m_log;
    GaugeLengthRequest m_requestGaugeLength;
    AxisStreamRecord m_record{};
    std::array<Extensometer, 2> m_extensometers;

    std::atomic<std::int32_t> m_datumNumber{0};
    std::array<std::atomic<float>, 2> m_positionOffset{};
    std::array<std::atomic<float>, 2> m_forceOffset{};
    std::atomic<float> m_balanceMass{0.0f};
    std::atomic<std::int32_t> m_streamCount{0};

    std::atomic<std::int32_t> m_ioWord{0};
    std::atomic<float> m_forceRaw{0.0f};
    std::atomic<float> m_positionRaw{0.0f};
    std::array<std::atomic<float>, 2> m_extensometerRaw{};
};

} // namespace Vantrel::Board
