/*
 * Decodes the board's big-endian samples into one reused record and corrects them with stored
 * offsets. onDatum and onGaugeLength store the offsets and references that onStream later
 * subtracts from the raw readings. onStream reads a fixed part and then up to two optional
 * extensometer fields, passing each one present through settle, which applies a waiting zero
 * request and judges validity. When a reading turns valid, settle asks for the gauge length, and
 * the answer comes back through onGaugeLength as a new reference.
 */
#include "SampleStream.h"

#include "ByteOrder.h"
#include "LogFormat.h"

#include <bit>
#include <string>

namespace Vantrel::Board {

static_assert(std::endian::native == std::endian::little, "the stream record is little-endian in memory");

namespace {

// Compares bytes, not the float: a reading of exactly +0.0 is four zero bytes and so counts as no
// reading, while -0.0 has its sign bit set and does not.
bool AllZero(const std::uint8_t* at) {
    return at[0] == 0 && at[1] == 0 && at[2] == 0 && at[3] == 0;
}

} // namespace

SampleStream::SampleStream(BoardClock& clock, BoardLog& log, GaugeLengthRequest requestGaugeLength)
    : m_clock(clock), m_log(log), m_requestGaugeLength(std::move(requestGaugeLength)) {}

void SampleStream::resetForOpen() {
    m_datumNumber = 0;
    for (std::size_t index = 0; index < 2; ++index) {
        m_positionOffset[index] = 0.0f;
        m_forceOffset[index] = 0.0f;
        m_extensometers[index].reference = 0.0f;
    }
    m_streamCount = 0;
}

void SampleStream::requestZero(std::uint8_t extensometer) {
    // The flag only waits here; the reader thread acts on it in settle. Several requests before
    // that sample act as one, and other numbers are ignored.
    if (extensometer == 1 || extensometer == 2)
        m_extensometers[extensometer - 1u].zeroRequested = true;
}

bool SampleStream::reference(std::uint8_t extensometer, float& value) const {
    if (extensometer != 1 && extensometer != 2)
        return false;
    value = m_extensometers[extensometer - 1u].reference.load();
    return true;
}

void SampleStream::forceDatum(float& offset0, float& offset1, std::uint8_t& number) const {
    offset0 = m_forceOffset[0].load();
    offset1 = m_forceOffset[1].load();
    number = static_cast<std::uint8_t>(m_datumNumber.load());
}

std::uint8_t SampleStream::settle(std::uint8_t number, float value, float recorded, float& difference,
                                  float zeroReference) {
    Extensometer& extensometer = m_extensometers[number - 1u];
    // Testing and clearing in one step means a request made by another thread at this moment is
    // either taken now or kept for the next sample, never lost.
    if (extensometer.zeroRequested.exchange(false))
        extensometer.reference = zeroReference;
    difference = recorded - extensometer.reference.load();
    // The limit itself is still valid: 10000 gives 1, while kNoReading (10001) gives 0.
    const std::uint8_t valid = value > kValidLimit ? 0 : 1;
    // The board is asked for the gauge length each time the extensometer becomes valid.
    if (valid && !extensometer.previousValid && m_requestGaugeLength)
        m_requestGaugeLength(number);
    // A sample too short for the field does not come through settle, so this flag survives the
    // gap, and a reading that returns valid does not trigger another request.
    extensometer.previousValid = valid;
    return valid;
}

bool SampleStream::onStream(const std::uint8_t* payload, std::size_t length) {
    if (length < kMinimumSample) {
        m_log.write("Stream datagram of " + std::to_string(length) + " bytes dropped\n");
        return false;
    }
    AxisStreamRecord& record = m_record;
    // The fixed fields take 2 + 4 + 4 + 4 + 2 + 2 = 18 bytes, exactly kMinimumSample, so the
    // length check above covers all these reads.
    record.stepNumber = ReadBigEndian16(payload);
    record.controllerTimeMs = static_cast<std::int32_t>(ReadBigEndian32(payload + 2));
    record.hostTickMs = m_clock.milliseconds();
    record.positionRaw = ReadBigEndianFloat(payload + 6);
    record.forceRaw = ReadBigEndianFloat(payload + 10);
    record.ioWord = ReadBigEndian16(payload + 14);
    record.status = ReadBigEndian16(payload + 16);

    // An extensometer field of four zero bytes carries no reading and takes no room: the next field is
    // then looked for at the same offset. A field cut short by the payload's end is not there at all.
    std::size_t next = kMinimumSample;
    // With 22 bytes and a non-zero field at 18, extensometer 1 is read and next becomes 22;
    // extensometer 2 would need 26 bytes and is marked invalid.
    if (next + 4 <= length) {
        if (!AllZero(payload + next)) {
            record.extensometer1Raw = ReadBigEndianFloat(payload + next);
            next += 4;
        }
        Extensometer& first = m_extensometers[0];
        // Saved before it is overwritten, because a zero request for extensometer 1 takes the
        // preceding reading as its reference: 2.0 followed by 2.5 gives reference 2.0 and
        // difference 0.5.
        const float previous = first.lastRaw;
        first.lastRaw = record.extensometer1Raw;
        record.extensometer1Valid =
            settle(1, record.extensometer1Raw, record.extensometer1Raw, record.extensometer1, previous);
    } else {
        record.extensometer1Valid = 0;
    }
    if (next + 4 <= length) {
        Extensometer& second = m_extensometers[1];
        if (!AllZero(payload + next)) {
            record.extensometer2Raw = ReadBigEndianFloat(payload + next);
            second.lastRaw = record.extensometer2Raw;
        }
        // Until a first non-zero field has come this is still kNoReading, so extensometer 2 is
        // judged invalid whatever the record holds.
        const float value = second.lastRaw;
        record.extensometer2Valid = settle(2, value, record.extensometer2Raw, record.extensometer2, value);
    } else {
        record.extensometer2Valid = 0;
    }

    // Safe as an index without a check, since onDatum stores only 0 or 1 and resetForOpen stores
    // 0.
    const auto datum = static_cast<std::size_t>(m_datumNumber.load());
    // With an offset of 5 and a raw force of 105, the record gets 100, or 105 when the status word
    // has the kRawForceStatus bit.
    record.force =
        (record.status & kRawForceStatus) ? record.forceRaw : record.forceRaw - m_forceOffset[datum].load();
    record.position = record.positionRaw - m_positionOffset[datum].load();
    record.balanceMass = m_balanceMass.load();
    record.streamCount = m_streamCount.load();

    m_ioWord = record.ioWord;
    m_forceRaw = record.forceRaw;
    m_positionRaw = record.positionRaw;
    m_extensometerRaw[0] = record.extensometer1Raw;
    m_extensometerRaw[1] = record.extensometer2Raw;
    return true;
}

void SampleStream::onDatum(const std::uint8_t* payload, std::size_t length) {
    // One number byte and four 4-byte floats make 17.
    if (length < 17) {
        m_log.write("Datum datagram of " + std::to_string(length) + " bytes ignored\n");
        return;
    }
    // The number indexes the two datums; any other number would reach past them.
    const std::uint8_t number = payload[0];
    if (number > 1) {
        m_log.write("g_datum.datum_number " + std::to_string(number) + " refused\n");
        return;
    }
    // The offsets are interleaved by datum: position and force of datum 0 at bytes 1 and 5, those
    // of datum 1 at 9 and 13. Both pairs are replaced, whichever datum the number selects.
    const float values[4] = {ReadBigEndianFloat(payload + 1), ReadBigEndianFloat(payload + 5),
                             ReadBigEndianFloat(payload + 9), ReadBigEndianFloat(payload + 13)};
    m_positionOffset[0] = values[0];
    m_forceOffset[0] = values[1];
    m_positionOffset[1] = values[2];
    m_forceOffset[1] = values[3];
    m_datumNumber = number;
    m_log.write("g_datum.datum_number " + std::to_string(number) + "\n");
    m_log.write("g_datum.position_offset[0] " + FormatG12(values[0]) + "\n");
    m_log.write("g_datum.force_offset[0] " + FormatG12(values[1]) + "\n");
    m_log.write("g_datum.position_offset[1] " + FormatG12(values[2]) + "\n");
    m_log.write("g_datum.force_offset[1] " + FormatG12(values[3]) + "\n");
    m_log.write("Datum Change command received\n");
}

void SampleStream::onGaugeLength(const std::uint8_t* payload, std::size_t length) {
    if (length < 6) {
        m_log.write("Gauge length reply of " + std::to_string(length) + " bytes ignored\n");
        return;
    }
    const std::uint8_t number = payload[0];
    const float value = ReadBigEndianFloat(payload + 2);
    // This is the same reference a zero request sets, so whichever of the two comes later decides
    // the difference in the following samples.
    m_extensometers[number == 1 ? 0 : 1].reference = value;
    m_log.write("axis " + std::to_string(number) + " Gauge Length " + FormatG12(value) + "\n");
}

} // namespace Vantrel::Board
