/*
 * Turns each motion, force, clock and TEDS call into one big-endian datagram and decodes the
 * board's answer into the caller's outputs. A call fills a PayloadBuilder, wraps it with a type
 * and wait form in a Request and passes that to BoardLink::exchange; getters then read fixed
 * offsets of the reply. The constructor installs handlers that log incoming replies of certain
 * types before handing them to deliverReply. The object's own changing state is a pair of
 * velocities, taken from replies and guarded by a mutex. Two of the force-rate calls first check
 * the application firmware version through BoardInformation.
 */
#include "MotionControl.h"

#include "BoardInformation.h"
#include "BoardLink.h"
#include "ByteOrder.h"
#include "ControllerCommandRecord.h"
#include "LogFormat.h"
#include "OutputParameter.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

namespace Vantrel::Board {

namespace {

// Datagram types. Where a value can be both set and asked for, both directions share one type and
// differ in their payload: setPid sends 17 bytes under type 40, getPid just the axis byte.
constexpr std::uint8_t kResetCounter = 24;
constexpr std::uint8_t kGoto = 38;
constexpr std::uint8_t kVelocity = 39;
constexpr std::uint8_t kPid = 40;
constexpr std::uint8_t kJoystick = 54;
constexpr std::uint8_t kStreamSize = 63;
constexpr std::uint8_t kCommand = 64;
constexpr std::uint8_t kRawForce = 65;
constexpr std::uint8_t kForceResolution = 66;
constexpr std::uint8_t kAmplifier = 67;
constexpr std::uint8_t kMotorInfo = 68;
constexpr std::uint8_t kGotoForce = 69;
constexpr std::uint8_t kTedsPage = 70;
constexpr std::uint8_t kPwmOffset = 72;
constexpr std::uint8_t kRealTime = 74;
constexpr std::uint8_t kTedsPresent = 75;
constexpr std::uint8_t kTedsSerial = 76;
constexpr std::uint8_t kHoldForce = 77;
constexpr std::uint8_t kColumnInfo = 89;
constexpr std::uint8_t kTedsChannel = 90;
constexpr std::uint8_t kExtraChannel = 92;
constexpr std::uint8_t kForceRatePid = 97;
constexpr std::uint8_t kForceRate = 98;
constexpr std::uint8_t kForceRateSettings = 99;

// Added to the axis in setNextGotoVelocity, so axis 0 travels as 10; getVelocity expects the sum
// itself as its selector.
constexpr std::uint8_t kNextGotoSelector = 10;
// The board's average when it could form none.
constexpr float kNoAverageLow = 100000.0f;
constexpr float kNoAverageHigh = 100002.0f;
// Longer averages would wrap the millisecond tick the wait compares against.
constexpr float kLongestAverageSeconds = 86400.0f;

// The application firmware versions that know force-rate control.
constexpr std::uint32_t kForceRateSince1 = 65549;  // 1.0.13
constexpr std::uint32_t kForceRateUntil1 = 131071; // 1.255.255
constexpr std::uint32_t kForceRateAfter2 = 131075; // 2.0.3

using Request = BoardLink::Request;

std::int32_t Int32At(const ReplyBoard::Reply& reply, std::size_t offset) {
    return static_cast<std::int32_t>(ReadBigEndian32(reply.payload.data() + offset));
}

float FloatAt(const ReplyBoard::Reply& reply, std::size_t offset) {
    return ReadBigEndianFloat(reply.payload.data() + offset);
}

} // namespace

// The handlers registered here capture this, so the object must stay alive as long as the link can
// call them. Its address cannot change, because the mutex member rules out copying and moving.
MotionControl::MotionControl(BoardLink& link, BoardInformation& information)
    : m_link(link), m_information(information) {
    registerReplyLogs();
}

// Installs one handler per reply type. A handler added here has to end in deliverReply, as these
// do, since that call passes the reply on once the log line is written.
void MotionControl::registerReplyLogs() {
    // Every reply is logged as it comes, also one that no request waits for any more.
    struct ReplyLog {
        std::uint8_t type;
        const char* text;
        // Appends payload byte 0 to the text as a decimal number; for the axis settings the text
        // introduces it as the axis.
        bool withFirstByte;
    };
    // A type missing from this table, such as kGoto, gets no log line from this class. kRawForce
    // has its own handler below because its line shows a decoded 32-bit number instead of a byte.
    static constexpr ReplyLog kLogs[] = {
        {kResetCounter, "CMD_MAN_RESET_COUNTER responded", false},
        {kVelocity, "set velocity responded axis ", true},
        {kPid, "set pid responded axis ", true},
        {kContinuation, "set continuation responded axis ", true},
        {kJoystick, "CMD_CNC_SET_JOYSTICK_CONFIG responded axis ", true},
        {kFollowing, "set following responded axis ", true},
        {kAcceleration, "set accelertion responded axis ", true},
        {kStreamSize, "CMD_CNC_SET_STREAM_SIZE responded with", true},
        {kForceResolution, "CMD_CNC_SET_FORCE_RESOLUTION responded", false},
        {kAmplifier, "CMD_CNC_SET_ENABLE responded with", true},
        {kGotoForce, "goto force responded axis ", true},
        {kPwmOffset, "CMD_CNC_SET_FORCE_PWM_OFFSET responded", false},
        {kHoldForce, "CMD_CNC_CONFIG_HOLD_FORCE responded", false},
    };
    for (const ReplyLog& entry : kLogs) {
        m_link.setHandler(entry.type, [this, entry](const DatagramView& datagram) {
            std::string line = entry.text;
            // An empty reply is still logged and delivered, just without the number.
            if (entry.withFirstByte && datagram.length() >= 1)
                line += std::to_string(datagram.payload()[0]);
            m_link.log().write(line + "\n");
            m_link.deliverReply(datagram);
        });
    }
    m_link.setHandler(kRawForce, [this](const DatagramView& datagram) {
        if (datagram.length() >= 4)
            m_link.log().write(
                "CMD_CNC_GET_RAW_FORCE_AVERAGE responded with " +
                std::to_string(static_cast<std::int32_t>(ReadBigEndian32(datagram.payload()))) + "\n");
        // Outside the length test on purpose of delivery: a reply under 4 bytes skips the log line
        // but is still passed on.
        m_link.deliverReply(datagram);
    });
}

// ---- the controller command ----------------------------------------------------------------------------

bool MotionControl::sendCommand(const void* command) {
    static constexpr char kName[] = "VntAxis_CNCSendKVCommand";
    if (!command) {
        m_link.log().write(std::string(kName) + " without a command\n");
        return false;
    }
    // The bare pointer carries no length, so nothing here can detect a short record; the caller
    // must supply all 28 bytes.
    const ControllerCommandRecord record =
        ControllerCommandRecord::fromBytes(static_cast<const std::uint8_t*>(command));
    // A zero command has two effects: the stream is asked to zero that extensometer, and the
    // command then goes on to the board like the others. The stream is asked before the link test
    // below, so this happens even when the send is then refused.
    if (record.code == ControllerCommandRecord::kZeroExtensometer1) {
        m_link.log().write("received cControllerCommand_setZeroOnExtensometer1\n");
        m_link.stream().requestZero(1);
    } else if (record.code == ControllerCommandRecord::kZeroExtensometer2) {
        m_link.log().write("received cControllerCommand_setZeroOnExtensometer2\n");
        m_link.stream().requestZero(2);
    }
    const PayloadBuilder payload = record.payload();
    // Tested ahead of the log line below, so that "Sending Command" is written only while the link
    // is open.
    if (!m_link.linkOpen()) {
        m_link.log().write(std::string("Error!:") + kName + " Sending Command " +
                           std::to_string(record.code) + " before board initialized \n");
        return false;
    }
    // A record with the kNotLogged code is sent exactly like the rest; it merely leaves no line in
    // the log.
    if (record.code != ControllerCommandRecord::kNotLogged)
        m_link.log().write(std::string(kName) + " Sending Command " + std::to_string(record.code) +
                           " at TC= " + std::to_string(m_link.clock().milliseconds()) +
                           " data1=" + FormatG12(record.data[0]) + " data2=" + FormatG12(record.data[1]) +
                           " data3=" + FormatG12(record.data[2]) + " step=" + std::to_string(record.step) +
                           "\n");
    // Commands are fire-and-forget: one lost to the link's own housekeeping would go unnoticed.
    Request request = Request::of(kName, kCommand, payload, WaitForm::kResync);
    request.waitsForWire = true;
    return m_link.exchange(request);
}

bool MotionControl::setStreamSize(std::uint8_t size) {
    PayloadBuilder payload;
    payload.byte(size);
    return m_link.exchange(Request::of("VntAxis_CNCSetStreamSize", kStreamSize, payload, WaitForm::kPolled));
}

// ---- the axis control loop -----------------------------------------------------------------------------

bool MotionControl::resetCounter() {
    // A busy wait that logs its time-out as the polled one does.
    return m_link.exchange(Request::of("VntAxis_CNCResetCounter", kResetCounter, {}, WaitForm::kPolled));
}

bool MotionControl::setPid(std::uint8_t axis, float proportional, float integral, float derivative,
                           float integralLimit) {
    PayloadBuilder payload;
    // One axis byte and four floats make 17 bytes, in the same layout that getPid reads back.
    payload.byte(axis).f32(proportional).f32(integral).f32(derivative).f32(integralLimit);
    return m_link.exchange(Request::of("VntAxis_CNCSetPID", kPid, payload, WaitForm::kPolled));
}

bool MotionControl::getPid(std::uint8_t axis, float* proportional, float* integral, float* derivative,
                           float* integralLimit) {
    PayloadBuilder payload;
    payload.byte(axis);
    ReplyBoard::Reply reply;
    // The axis byte alone makes this a question. The 17 bytes asked for are 1 + 4 * 4, which
    // covers the last float at offsets 13 to 16.
    if (!m_link.exchange(Request::of("VntAxis_CNCGetPID", kPid, payload, WaitForm::kPolled, 17), &reply))
        return false;
    Put(proportional, FloatAt(reply, 1));
    Put(integral, FloatAt(reply, 5));
    Put(derivative, FloatAt(reply, 9));
    Put(integralLimit, FloatAt(reply, 13));
    return true;
}

// Files a velocity under the selector it belongs to: 0 is the plain velocity, 10 the one for the
// next goto, and other selectors are dropped. It takes m_lock itself, and std::mutex is not
// recursive, so a caller must not hold that lock already.
void MotionControl::storeVelocity(std::uint8_t selector, float velocity) {
    const std::lock_guard<std::mutex> hold(m_lock);
    if (selector == 0)
        m_velocity = velocity;
    else if (selector == kNextGotoSelector)
        m_nextGotoVelocity = velocity;
}

bool MotionControl::setVelocity(std::uint8_t axis, float velocity) {
    PayloadBuilder payload;
    payload.byte(axis).f32(velocity);
    ReplyBoard::Reply reply;
    if (!m_link.exchange(Request::of("VntAxis_CNCSetVelocity", kVelocity, payload, WaitForm::kPolled),
                         &reply))
        return false;
    // The stored velocity comes from the reply, not from the argument, so it is the value the
    // board reported. No reply length was given to Request::of above, hence this test: a reply
    // under 5 bytes still counts as success but leaves the stored value alone.
    if (reply.length >= 5)
        storeVelocity(reply.payload[0], FloatAt(reply, 1));
    return true;
}

bool MotionControl::setNextGotoVelocity(std::uint8_t axis, float velocity) {
    PayloadBuilder payload;
    // Axis 0 becomes selector 10, the one whose reply storeVelocity keeps. Axis 1 becomes 11,
    // which is sent as well but not stored. The sum is cut to one byte, so the axis has to stay at
    // 245 or below.
    payload.byte(static_cast<std::uint8_t>(axis + kNextGotoSelector)).f32(velocity);
    ReplyBoard::Reply reply;
    if (!m_link.exchange(Request::of("VntAxis_CNCSetNextGotoVelocity", kVelocity, payload, WaitForm::kPolled),
                         &reply))
        return false;
    if (reply.length >= 5)
        storeVelocity(reply.payload[0], FloatAt(reply, 1));
    return true;
}

bool MotionControl::getVelocity(std::uint8_t selector, float* velocity) {
    PayloadBuilder payload;
    payload.byte(selector);
    ReplyBoard::Reply reply;
    if (!m_link.exchange(Request::of("VntAxis_CNCGetVelocity", kVelocity, payload, WaitForm::kPolled, 5),
                         &reply))
        return false;
    // The answer passes through the stored fields: the selector echoed in the reply decides which
    // field is updated, while the selector asked for decides which one is returned.
    storeVelocity(reply.payload[0], FloatAt(reply, 1));
    // Taken only after storeVelocity has returned, because that method locks the same mutex and
    // would block against a lock held here. Another thread may store a newer velocity in between,
    // and the caller then gets that one.
    const std::lock_guard<std::mutex> hold(m_lock);
    // Only selectors 0 and 10 have a stored field, so only they write the output.
    if (selector == 0)
        Put(velocity, m_velocity);
    else if (selector == kNextGotoSelector)
        Put(velocity, m_nextGotoVelocity);
    return true;
}

bool MotionControl::setAxisValue(const char* exportName, std::uint8_t type, std::uint8_t axis, float value) {
    PayloadBuilder payload;
    // Five bytes, axis then float, for each of the three value types; getAxisValue finds the float
    // at the same offset 1.
    payload.byte(axis).f32(value);
    return m_link.exchange(Request::of(exportName, type, payload, WaitForm::kPolled));
}

bool MotionControl::getAxisValue(const char* exportName, std::uint8_t type, std::uint8_t axis, float* value) {
    PayloadBuilder payload;
    payload.byte(axis);
    ReplyBoard::Reply reply;
    // Byte 0 comes before the value, so 5 bytes are needed to read the float at offsets 1 to 4.
    if (!m_link.exchange(Request::of(exportName, type, payload, WaitForm::kPolled, 5), &reply))
        return false;
    Put(value, FloatAt(reply, 1));
    return true;
}

bool MotionControl::setJoystickConfig(std::uint8_t axis, std::uint16_t maximum, std::uint16_t center,
                                      std::uint16_t minimum, std::uint8_t reversed, float deadband) {
    PayloadBuilder payload;
    // Twelve bytes, with the maximum ahead of the center and the minimum. The reversed byte is
    // sent as passed, not reduced to 0 or 1.
    payload.byte(axis).u16(maximum).u16(center).u16(minimum).byte(reversed).f32(deadband);
    return m_link.exchange(
        Request::of("VntAxis_CNCSetJoystickConfig", kJoystick, payload, WaitForm::kPolled));
}

bool MotionControl::setAmplifierEnable(std::uint8_t on) {
    PayloadBuilder payload;
    // Sent as passed; a value other than 0 or 1 reaches the board unchanged.
    payload.byte(on);
    return m_link.exchange(
        Request::of("VntAxis_CNCSetAmplifierEnable", kAmplifier, payload, WaitForm::kPolled));
}

bool MotionControl::singleAxisGoto(std::uint8_t axis, std::uint8_t flag, float target) {
    PayloadBuilder payload;
    // Any nonzero flag travels as 1, whereas singleAxisGotoForce sends its mode byte unchanged.
    payload.byte(axis).byte(flag ? 1 : 0).f32(target);
    return m_link.exchange(Request::of("VntAxis_CNCSingleAxisGoto", kGoto, payload, WaitForm::kPolled));
}

bool MotionControl::getTarget(std::uint8_t axis, float* target) {
    PayloadBuilder payload;
    payload.byte(axis);
    ReplyBoard::Reply reply;
    // Two bytes precede the float, as in the payload of singleAxisGoto, so the target sits at
    // offset 2 and the reply needs 6 bytes.
    if (!m_link.exchange(Request::of("VntAxis_CNCGetTarget", kGoto, payload, WaitForm::kPolled, 6), &reply))
        return false;
    Put(target, FloatAt(reply, 2));
    return true;
}

bool MotionControl::singleAxisGotoForce(std::uint8_t axis, std::uint8_t mode, float force) {
    PayloadBuilder payload;
    payload.byte(axis).byte(mode).f32(force);
    return m_link.exchange(
        Request::of("VntAxis_CNCSingleAxisGotoForce", kGotoForce, payload, WaitForm::kPolled));
}

// ---- the force channel ---------------------------------------------------------------------------------

bool MotionControl::getRawForce(float seconds, std::int32_t* count, float* average, std::uint8_t mode) {
    PayloadBuilder payload;
    // The board gets the time as passed, with its fraction and without the one-day cap; only the
    // local wait below uses the cut value.
    payload.f32(seconds).byte(mode);
    Request request = Request::of("VntAxis_CNCGetRawForce", kRawForce, payload, WaitForm::kPolled, 8);
    // The board averages for the given time: the wait grows by its whole seconds.
    const float whole = std::isfinite(seconds) && seconds > 0.0f
                            ? std::min(std::trunc(seconds), kLongestAverageSeconds)
                            : 0.0f;
    // For 2.7 seconds the wait grows by 2000 ms. Zero, negative, infinite and NaN times add
    // nothing, which also keeps the cast defined, since converting NaN or infinity to an integer
    // is not. At the cap the product is 86,400,000, well within 32 bits.
    request.limitMs = BoardLink::kRequestTimeoutMs + static_cast<std::uint32_t>(whole) * 1000u;
    ReplyBoard::Reply reply;
    if (!m_link.exchange(request, &reply))
        return false;
    const float value = FloatAt(reply, 4);
    // Both bounds are exclusive: 100001 means no average, while exactly 100000 or 100002 passes as
    // a measurement. The test comes before the first Put, so a failed average leaves the count
    // untouched too.
    if (value > kNoAverageLow && value < kNoAverageHigh)
        return false;
    Put(count, Int32At(reply, 0));
    Put(average, value);
    return true;
}

bool MotionControl::getForceResolution(std::int32_t* value, float* resolution) {
    ReplyBoard::Reply reply;
    // The question has no payload; the 8 bytes of the answer are an integer at offset 0 and a
    // float at offset 4.
    if (!m_link.exchange(
            Request::of("VntAxis_CNCGetForceResolution", kForceResolution, {}, WaitForm::kPolled, 8), &reply))
        return false;
    Put(value, Int32At(reply, 0));
    Put(resolution, FloatAt(reply, 4));
    return true;
}

bool MotionControl::setHoldForceConfiguration(std::uint8_t axis, float moveMaxVelocityPercent,
                                              float holdMaxVelocity, std::uint8_t averagePoints,
                                              float moveMaxVelocityAtForce) {
    // The board reads them in this order, not in the order of the arguments.
    PayloadBuilder payload;
    // Fourteen bytes. The last argument, moveMaxVelocityAtForce, goes right after the axis and the
    // second one, moveMaxVelocityPercent, goes last. All three velocities are floats, so the
    // compiler would not notice if two of them changed places.
    payload.byte(axis)
        .f32(moveMaxVelocityAtForce)
        .f32(holdMaxVelocity)
        .byte(averagePoints)
        .f32(moveMaxVelocityPercent);
    return m_link.exchange(
        Request::of("VntAxis_CNCSetHoldForceConfiguration", kHoldForce, payload, WaitForm::kPolled));
}

bool MotionControl::setForcePwmOffset(std::uint8_t axis, float offset) {
    PayloadBuilder payload;
    payload.byte(axis).f32(offset);
    return m_link.exchange(
        Request::of("VntAxis_CNCSetForcePWMOffset", kPwmOffset, payload, WaitForm::kPolled));
}

// Works from the stored application version and asks for it only while that is still 0.0.0, so
// once a version is stored no further question is needed here.
bool MotionControl::firmwareSupportsForceRate() {
    BoardInformation::Version version = m_information.storedApplicationVersion();
    if (version.major == 0 && version.minor == 0 && version.build == 0) {
        // A failed question leaves 0.0.0, which knows no force rate.
        m_information.applicationVersion(&version.major, &version.minor, &version.build);
    }
    // Packs the version so that plain integer comparison orders it: 1.0.13 becomes 65536 + 0 + 13
    // = 65549. This relies on minor and build each staying within 0 to 255.
    const std::uint32_t value = (static_cast<std::uint32_t>(version.major) << 16) |
                                (static_cast<std::uint32_t>(version.minor) << 8) | version.build;
    // Accepts 1.0.13 through 1.255.255 and everything from 2.0.4 (131076) up. Versions 2.0.0 to
    // 2.0.3 (131072 to 131075) lie in the gap and are refused although they are newer than 1.0.13.
    return value > kForceRateAfter2 || (value >= kForceRateSince1 && value <= kForceRateUntil1);
}

bool MotionControl::configureForceRateSettings(float startingVelocity, float maxVelocityPercent,
                                               float ratchetUpPercent, float ratchetDownTime,
                                               std::uint8_t reversalCount) {
    static constexpr char kName[] = "VntAxis_CNCConfigureForceRateSettings";
    // Checked before the payload is built, so firmware without force rate is never sent this
    // datagram. False can therefore mean refused here or failed in the exchange; the log line
    // tells the first case.
    if (!firmwareSupportsForceRate()) {
        m_link.log().write(std::string(kName) + " needs a firmware with force rate\n");
        return false;
    }
    PayloadBuilder payload;
    payload.f32(startingVelocity)
        .f32(maxVelocityPercent)
        .f32(ratchetUpPercent)
        .f32(ratchetDownTime)
        .byte(reversalCount);
    return m_link.exchange(Request::of(kName, kForceRateSettings, payload, WaitForm::kResync));
}

bool MotionControl::configureForceRate(float forceRate) {
    static constexpr char kName[] = "VntAxis_CNCConfigureForceRate";
    // The same gate as in configureForceRateSettings, asked anew on each call because the result
    // is not kept in this class.
    if (!firmwareSupportsForceRate()) {
        m_link.log().write(std::string(kName) + " needs a firmware with force rate\n");
        return false;
    }
    PayloadBuilder payload;
    payload.f32(forceRate);
    return m_link.exchange(Request::of(kName, kForceRate, payload, WaitForm::kResync));
}

bool MotionControl::configureForceRatePid(float first, float second, float third, float fourth) {
    PayloadBuilder payload;
    // Four floats, 16 bytes, with no axis byte in front. Unlike the two calls above, this one does
    // not consult firmwareSupportsForceRate, which is public for callers that want the answer
    // first.
    payload.f32(first).f32(second).f32(third).f32(fourth);
    return m_link.exchange(
        Request::of("VntAxis_CNCConfigureForceRatePID", kForceRatePid, payload, WaitForm::kResync));
}

// ---- clock, extra channel, column and motor ------------------------------------------------------------

bool MotionControl::setRealTime(std::uint32_t seconds) {
    PayloadBuilder payload;
    payload.u32(seconds);
    // No reply is read here, so a true result does not confirm the clock value the board now
    // holds.
    return m_link.exchange(Request::of("VntAxis_CNCSetRealTime", kRealTime, payload, WaitForm::kNone));
}

bool MotionControl::setExtraChannelSource(std::uint8_t source) {
    PayloadBuilder payload;
    payload.byte(source);
    return m_link.exchange(
        Request::of("VntAxis_CNCSetExtraChannelSource", kExtraChannel, payload, WaitForm::kNone));
}

bool MotionControl::getMotorInfo(std::uint8_t axis, std::int32_t* value1, std::int32_t* value2,
                                 std::int32_t* value3, std::int32_t* value4, std::uint16_t* value5,
                                 std::uint16_t* value6, std::int32_t* value7, std::uint8_t* value8) {
    PayloadBuilder payload;
    payload.byte(axis);
    ReplyBoard::Reply reply;
    // The 26 bytes are one leading byte that is not read, four 32-bit values from offset 1, two
    // 16-bit values at 17 and 19, a 32-bit value at 21 and a final byte at 25. Changing the width
    // of one field shifts all offsets behind it.
    if (!m_link.exchange(Request::of("VntAxis_CNCGetMotorInfo", kMotorInfo, payload, WaitForm::kResync, 26),
                         &reply))
        return false;
    Put(value1, Int32At(reply, 1));
    Put(value2, Int32At(reply, 5));
    Put(value3, Int32At(reply, 9));
    Put(value4, Int32At(reply, 13));
    Put(value5, ReadBigEndian16(reply.payload.data() + 17));
    Put(value6, ReadBigEndian16(reply.payload.data() + 19));
    Put(value7, Int32At(reply, 21));
    Put(value8, reply.payload[25]);
    return true;
}

bool MotionControl::getColumnInfo(std::uint8_t* first, std::uint8_t* second) {
    ReplyBoard::Reply reply;
    if (!m_link.exchange(Request::of("VntAxis_CNCGetColumnInfo", kColumnInfo, {}, WaitForm::kPolled, 2),
                         &reply))
        return false;
    Put(first, reply.payload[0]);
    Put(second, reply.payload[1]);
    return true;
}

// ---- identification chips ------------------------------------------------------------------------------

bool MotionControl::setTedsChannel(std::uint8_t channel) {
    PayloadBuilder payload;
    payload.byte(channel);
    // No reply is read; getTedsChannel can ask for the channel afterwards.
    return m_link.exchange(Request::of("VNTAxis_CNCSetTEDSChannel", kTedsChannel, payload, WaitForm::kNone));
}

bool MotionControl::getTedsChannel(std::uint8_t* channel) {
    ReplyBoard::Reply reply;
    if (!m_link.exchange(Request::of("VNTAxis_CNCGetTEDSChannel", kTedsChannel, {}, WaitForm::kResync, 1),
                         &reply))
        return false;
    Put(channel, reply.payload[0]);
    return true;
}

bool MotionControl::getTedsPresent(std::uint8_t* present) {
    ReplyBoard::Reply reply;
    if (!m_link.exchange(Request::of("VntAxis_CNCGetTedsPresent", kTedsPresent, {}, WaitForm::kPolled, 1),
                         &reply))
        return false;
    // Any nonzero byte is reported as 1. The cast is needed because Put deduces its type from both
    // arguments, and the conditional alone would be an int.
    Put(present, static_cast<std::uint8_t>(reply.payload[0] != 0 ? 1 : 0));
    return true;
}

bool MotionControl::getTedsSerialNumber(std::int32_t* serialNumber) {
    ReplyBoard::Reply reply;
    if (!m_link.exchange(Request::of("VntAxis_CNCGetTedsSN", kTedsSerial, {}, WaitForm::kPolled, 4), &reply))
        return false;
    Put(serialNumber, Int32At(reply, 0));
    return true;
}

bool MotionControl::readTedsPage(std::uint8_t page, std::uint8_t* buffer) {
    static constexpr char kName[] = "VNTAxis_CNCReadTEDSChipInfo";
    if (!buffer)
        return false;
    // Page 0 holds 8 bytes and other pages 32; the caller's buffer must have room for that many.
    const std::uint8_t bytes = page == 0 ? kTedsShortPageBytes : kTedsPageBytes;
    PayloadBuilder payload;
    payload.byte(page);
    ReplyBoard::Reply reply;
    // One byte more than the page, for the page echo in front: 9 bytes for page 0, otherwise 33.
    if (!m_link.exchange(Request::of(kName, kTedsPage, payload, WaitForm::kPolled, 1u + bytes), &reply))
        return false;
    // The board echoes 0 for a short page: such a reply carries no full page.
    if (page != 0 && reply.payload[0] == 0) {
        m_link.log().write(std::string(kName) + " short reply to a read of page " + std::to_string(page) +
                           "\n");
        return false;
    }
    // Skips the echo byte, so the buffer receives page data only. It is first written here, after
    // both checks, and so keeps its old content on failure.
    std::copy_n(reply.payload.begin() + 1, bytes, buffer);
    return true;
}

bool MotionControl::writeTedsPage(std::uint8_t page, std::uint8_t* buffer) {
    if (!buffer)
        return false;
    // Adds up bytes 1 to 31; byte 0 is left out because the checksum replaces it. The buffer must
    // be 32 writable bytes for every page, page 0 included.
    const unsigned sum = std::accumulate(buffer + 1, buffer + kTedsPageBytes, 0u);
    // Makes all 32 bytes add up to a multiple of 256. A sum of 0x1234 has the low byte 0x34, so
    // 0xCC is stored and 0x34 + 0xCC = 0x100. With a low byte of 0 the result 0x100 is cut to 0,
    // which is right as well.
    buffer[0] = static_cast<std::uint8_t>(0x100u - (sum & 0xFFu));
    PayloadBuilder payload;
    payload.byte(page).bytes(buffer, kTedsPageBytes);
    return m_link.exchange(
        Request::of("VNTAxis_CNCWriteTEDSChipInfo", kTedsPage, payload, WaitForm::kPolled));
}

} // namespace Vantrel::Board
