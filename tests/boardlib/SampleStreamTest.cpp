/*
 * Feeds scripted stream (249) and datum (248) datagrams from the simulated board through the link
 * and checks the records that reach the callback, the getters behind them and the sample sequence
 * across rates and resynchronisations. The fixture installs the board's answers, then initialises
 * the link with StreamRecorder's callback. The recorder is one shared instance, so it is cleared
 * for each test and stream() counts from what it already holds. Tests move time with run() and
 * runUntil(), which is why waits are conditions on the recorder or the log.
 */
#include "BoardLinkFixture.h"
#include "CommandRecordBytes.h"
#include "StreamRecorder.h"
#include "TestBytes.h"
#include "VntAxis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

using namespace Vantrel::Board;

namespace {

// Step, controller time, raw position and force, input word and status: the 18 bytes every sample has.
TestBytes Sample(std::uint16_t step, std::uint32_t time, float position, float force, std::uint16_t io = 0,
                 std::uint16_t status = 0) {
    TestBytes bytes;
    // Big-endian, 2 + 4 + 4 + 4 + 2 + 2 = 18 bytes. Tests append the extensometer fields as
    // further floats: 22 bytes with extensometer 1, 26 with both. Extensometer 2 has no place
    // without a field for 1 before it.
    bytes.be16(step).be32(time).beFloat(position).beFloat(force).be16(io).be16(status);
    return bytes;
}

// What a stream record holds, written out as its 64 little-endian bytes (the host tick as 0).
struct RecordFields {
    std::int32_t step;
    std::int32_t time;
    float positionRaw, forceRaw, extensometer1Raw, extensometer1, extensometer2Raw, extensometer2;
    float position, force;
    std::int32_t io;
    std::uint16_t status;
    std::uint8_t valid1, valid2;
};

// The layout adds up to 64: 12 bytes of step, time and tick, nine floats (36), the input word (4),
// status and two zero bytes (4), a zero word (4), then the two validity bytes and two more zeros
// (4).
std::vector<std::uint8_t> RecordBytes(const RecordFields& f) {
    TestBytes bytes;
    // The third word, bytes 8 to 11, is the host tick. It depends on when the record was made, so
    // the comparing test blanks it on its side too.
    bytes.le32(static_cast<std::uint32_t>(f.step)).le32(static_cast<std::uint32_t>(f.time)).le32(0);
    for (const float value : {f.positionRaw, f.forceRaw, f.extensometer1Raw, f.extensometer1,
                              f.extensometer2Raw, f.extensometer2, f.position, f.force, 0.0f})
        bytes.leFloat(value);
    bytes.le32(static_cast<std::uint32_t>(f.io))
        .le16(f.status)
        .zeros(2)
        .le32(0)
        .u8(f.valid1)
        .u8(f.valid2)
        .zeros(2);
    return bytes;
}

// Copies the record's memory as it lies, so a comparison with RecordBytes checks field offsets and
// total size as well as values.
std::vector<std::uint8_t> BytesOf(const AxisStreamRecord& record) {
    std::vector<std::uint8_t> bytes(sizeof record);
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

} // namespace

class SampleStreamTest : public BoardLinkFixture {
protected:
    void SetUp() override {
        BoardLinkFixture::SetUp();
        // Records left by an earlier test would otherwise be counted here.
        StreamRecorder::instance().clear();
        // The board answers a gauge-length request with the length it keeps for that extensometer.
        m_board.setResponder(
            [this](std::uint8_t type,
                   const std::vector<std::uint8_t>& payload) -> std::optional<std::vector<std::uint8_t>> {
                // The reply repeats the extensometer number, then a zero byte and the length as a
                // big-endian float. A number other than 1 gets m_gauge2.
                if (type == 93 && !payload.empty())
                    return TestBytes().u8(payload[0]).u8(0).beFloat(payload[0] == 1 ? m_gauge1 : m_gauge2);
                // Other requests are echoed, which is what lets the commands sent by these tests
                // succeed.
                return payload;
            });
        AxisInitParams params{&StreamRecorder::Callback, 103};
        ASSERT_TRUE(m_link->init(&params));
        // Drops what the opening logged, so that tests count only lines they caused.
        m_log.clear();
    }

    // Sends scripted stream payloads and gives back the records the callback got for them.
    std::vector<AxisStreamRecord> stream(const std::vector<std::vector<std::uint8_t>>& payloads) {
        StreamRecorder& recorder = StreamRecorder::instance();
        // Taken before sending, so that records of earlier calls are left out of the result.
        const std::size_t before = recorder.count();
        for (const auto& payload : payloads)
            m_board.send(249, payload);
        // The result of the wait is not checked here: after 2000 ms the list is simply shorter,
        // and callers that index into it must check its size first.
        runUntil(2000, [&] { return recorder.count() >= before + payloads.size(); });
        const std::vector<AxisStreamRecord> all = recorder.records();
        return {all.begin() + static_cast<long>(before), all.end()};
    }
    AxisStreamRecord one(const std::vector<std::uint8_t>& payload) {
        const std::vector<AxisStreamRecord> records = stream({payload});
        EXPECT_EQ(records.size(), 1u);
        // With no record the failure is already noted, and an empty record lets the test go on
        // without touching an empty vector.
        return records.empty() ? AxisStreamRecord{} : records.back();
    }
    void send(std::uint8_t type, const std::vector<std::uint8_t>& payload) {
        m_board.send(type, payload);
        // The reader takes it up on its next pass; a stream record behind it shows that it has.
        one(Sample(0xFFFF, 0, 0, 0));
    }
    // Payloads of the type 93 requests in the order the board received them; the first byte is the
    // extensometer number.
    std::vector<std::vector<std::uint8_t>> gaugeRequests() const {
        std::vector<std::vector<std::uint8_t>> requests;
        for (const auto& datagram : m_board.received()) {
            if (datagram.type == 93)
                requests.push_back(datagram.payload);
        }
        return requests;
    }

    // Two different lengths, so that a reply credited to the wrong extensometer shows in the
    // values.
    float m_gauge1 = 25.0f;
    float m_gauge2 = 50.0f;
};

// The rows build on each other: the datum, the gauge lengths and the last extensometer values
// carry over, so their order matters. In the third row the datum's second pair of offsets applies:
// position 101.5 - 1.5 = 100, force 120 - 20 = 100. Extensometer 1 gives 30 - 25 = 5. In the last
// row the 70 sent for extensometer 2 is not taken, and 60 with 60 - 50 = 10 stays.
TEST_F(SampleStreamTest, ScriptedSamplesGiveTheseRecordBytes) {
    struct Row {
        const char* what;
        std::vector<std::uint8_t> datum; // sent before the sample when not empty
        std::vector<std::uint8_t> sample;
        RecordFields record;
    };
    // The references of both extensometers are 0 until their gauge lengths (25 and 50) come back.
    const std::vector<Row> rows = {
        {"both extensometers",
         {},
         Sample(0x1234, 0x01020304, 12.5f, 100.25f, 0x00A5, 0x0011).beFloat(3.5f).beFloat(-1.25f),
         {0x1234, 0x01020304, 12.5f, 100.25f, 3.5f, 3.5f, -1.25f, -1.25f, 12.5f, 100.25f, 0x00A5, 0x0011, 1,
          1}},
        {"no extensometer field: both invalid, their values kept",
         {},
         Sample(2, 0x10, 1.0f, 2.0f),
         {2, 0x10, 1.0f, 2.0f, 3.5f, 3.5f, -1.25f, -1.25f, 1.0f, 2.0f, 0, 0, 0, 0}},
        {"datum 1 offsets, extensometer 1 only",
         TestBytes().u8(1).beFloat(0.5f).beFloat(10.0f).beFloat(1.5f).beFloat(20.0f),
         Sample(3, 0x20, 101.5f, 120.0f).beFloat(30.0f),
         {3, 0x20, 101.5f, 120.0f, 30.0f, 5.0f, -1.25f, -1.25f, 100.0f, 100.0f, 0, 0, 1, 0}},
        {"status 0x2000 passes the raw force",
         {},
         Sample(4, 0x30, 101.5f, 120.0f, 0, 0x2000).beFloat(30.0f).beFloat(60.0f),
         {4, 0x30, 101.5f, 120.0f, 30.0f, 5.0f, 60.0f, 10.0f, 100.0f, 120.0f, 0, 0x2000, 1, 1}},
        {"a zero extensometer-1 field: extensometer 2 finds the same zeros and keeps its value",
         {},
         Sample(5, 0x40, 0.0f, 0.0f).zeros(4).beFloat(70.0f),
         {5, 0x40, 0.0f, 0.0f, 30.0f, 5.0f, 60.0f, 10.0f, -1.5f, -20.0f, 0, 0, 1, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (!row.datum.empty())
            send(248, row.datum);
        // The host tick cannot be known exactly, so it is bounded by the clock before sending and
        // after receiving, then blanked for the byte comparison.
        const std::uint32_t sent = m_clock.milliseconds();
        const AxisStreamRecord record = one(row.sample);
        EXPECT_GE(record.hostTickMs, sent);
        EXPECT_LE(record.hostTickMs, m_clock.milliseconds());
        std::vector<std::uint8_t> bytes = BytesOf(record);
        std::fill_n(bytes.begin() + 8, 4, 0);
        EXPECT_EQ(bytes, RecordBytes(row.record));
        // The gauge lengths asked for by the first record have come back before the next one.
        ASSERT_TRUE(runUntil(1000, [&] { return m_log.count("Gauge Length") == 2; }));
    }
    // The datum payload carries position and force offsets alternately, so 0.5, 10, 1.5, 20 fill
    // position[0], force[0], position[1], force[1].
    EXPECT_TRUE(m_log.contains("g_datum.datum_number 1\ng_datum.position_offset[0] 0.5\n"
                               "g_datum.force_offset[0] 10\ng_datum.position_offset[1] 1.5\n"
                               "g_datum.force_offset[1] 20\nDatum Change command received\n"));
}

// The limit is inclusive: 10000 is valid and 10000.5 is not. Extensometer 1 becomes valid at
// sample 1, stays so at 2, loses it at 3 and regains it at 4. Extensometer 2 becomes valid at 3.
// That makes three requests, for 1, 2 and 1 again.
TEST_F(SampleStreamTest, ValidityFollowsTheLimitAndAsksForTheGaugeLengthOncePerBecomingValid) {
    const std::vector<AxisStreamRecord> records = stream({
        Sample(1, 1, 0, 0).beFloat(10000.0f).beFloat(10000.5f),
        Sample(2, 2, 0, 0).beFloat(9999.0f).beFloat(10000.5f),
        Sample(3, 3, 0, 0).beFloat(10000.5f).beFloat(1.0f),
        Sample(4, 4, 0, 0).beFloat(5.0f).beFloat(2.0f),
    });
    // Must stop the test on a mismatch, because the loop below indexes four records.
    ASSERT_EQ(records.size(), 4u);
    const int valid[4][2] = {{1, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (std::size_t at = 0; at < 4; ++at) {
        EXPECT_EQ(records[at].extensometer1Valid, valid[at][0]) << at;
        EXPECT_EQ(records[at].extensometer2Valid, valid[at][1]) << at;
    }
    // Gives the request caused by the last sample time to reach the board before the requests are
    // compared.
    run(100);
    EXPECT_EQ(gaugeRequests(), (std::vector<std::vector<std::uint8_t>>{{1, 0}, {2, 0}, {1, 0}}));

    float length = -1.0f;
    EXPECT_TRUE(VntAxis_GetActualExtensometerLength(1, &length));
    EXPECT_FLOAT_EQ(length, 25.0f);
    EXPECT_TRUE(VntAxis_GetActualExtensometerLength(2, &length));
    EXPECT_FLOAT_EQ(length, 50.0f);
    // Reset to a value no gauge length has here, so that an untouched output can be told from a
    // written one.
    length = -1.0f;
    EXPECT_TRUE(VntAxis_GetActualExtensometerLength(3, &length));
    EXPECT_FLOAT_EQ(length, -1.0f) << "another number writes nothing";
    EXPECT_TRUE(m_log.contains("axis 1 Gauge Length 25\n"));
    // The length that came back now serves as the reference: 30 - 25 = 5.
    EXPECT_FLOAT_EQ(one(Sample(5, 5, 0, 0).beFloat(30.0f).beFloat(52.0f)).extensometer1, 5.0f);
}

// The two commands are expected to take different references. After 1056 the reference of
// extensometer 1 is the raw value before the new sample, 7, so 9.5 reads as 2.5. After 1059 the
// reference of extensometer 2 is the new sample itself, so 11 reads as 0; with the previous 8.5 it
// would read 2.5.
TEST_F(SampleStreamTest, ZeroingCommandsTakeTheReferenceFromTheNextSample) {
    one(Sample(1, 1, 0, 0).beFloat(7.0f).beFloat(8.0f));
    // The gauge lengths must be in before zeroing: a late reply would blur which reference the
    // next record used, and extensometer 2 is checked against 50 below.
    ASSERT_TRUE(runUntil(1000, [&] { return m_log.count("Gauge Length") == 2; }));

    const std::vector<std::uint8_t> zero1 = Command(1056);
    EXPECT_TRUE(VntAxis_CNCSendKVCommand(reinterpret_cast<const ControllerCommand*>(zero1.data())));
    EXPECT_TRUE(m_log.contains("received cControllerCommand_setZeroOnExtensometer1\n"));
    AxisStreamRecord record = one(Sample(2, 2, 0, 0).beFloat(9.5f).beFloat(8.5f));
    EXPECT_FLOAT_EQ(record.extensometer1, 9.5f - 7.0f) << "current minus previous raw value";
    EXPECT_FLOAT_EQ(record.extensometer2, 8.5f - 50.0f);

    const std::vector<std::uint8_t> zero2 = Command(1059);
    EXPECT_TRUE(VntAxis_CNCSendKVCommand(reinterpret_cast<const ControllerCommand*>(zero2.data())));
    record = one(Sample(3, 3, 0, 0).beFloat(10.0f).beFloat(11.0f));
    EXPECT_FLOAT_EQ(record.extensometer2, 0.0f);
    // Zeroing extensometer 2 leaves the reference of extensometer 1 at 7.
    EXPECT_FLOAT_EQ(record.extensometer1, 10.0f - 7.0f);
    EXPECT_EQ(countReceived(64), 2) << "the zeroing commands still go to the board";
}

TEST_F(SampleStreamTest, MalformedStreamAndDatumDatagramsChangeNothing) {
    one(Sample(1, 1, 2.0f, 3.0f).beFloat(4.0f));
    m_board.send(249, TestBytes().be16(9).zeros(8)); // 10 bytes: no sample
    // Full length, 1 + 4 * 4 = 17 bytes, but with a datum number other than 1.
    m_board.send(248, TestBytes().u8(2).beFloat(1).beFloat(2).beFloat(3).beFloat(4));
    // The right number, but only one of the four offsets.
    m_board.send(248, TestBytes().u8(1).beFloat(1));
    // Sent behind the three bad datagrams, so its record shows that the reader has passed them.
    const AxisStreamRecord record = one(Sample(2, 2, 2.0f, 3.0f).beFloat(4.0f));
    EXPECT_EQ(StreamRecorder::instance().count(), 2u) << "the short datagram reached no callback";
    EXPECT_TRUE(m_log.contains("Stream datagram of 10 bytes dropped\n"));
    EXPECT_TRUE(m_log.contains("g_datum.datum_number 2 refused\n"));
    EXPECT_TRUE(m_log.contains("Datum datagram of 5 bytes ignored\n"));
    // Had the refused datum been applied, its second force offset of 4 would give 3 - 4 = -1.
    EXPECT_FLOAT_EQ(record.force, 3.0f) << "no datum was taken";
    // Start values that differ from the expected zeros, so that the getter must have written them.
    float offsets[2] = {-1, -1};
    std::uint8_t number = 9;
    EXPECT_TRUE(VntAxis_CNCGetForceDatumInfo(&offsets[0], &offsets[1], &number));
    EXPECT_EQ(number, 0);
    EXPECT_EQ(offsets[1], 0.0f);
}

TEST_F(SampleStreamTest, GettersReadTheLastRecord) {
    send(248, TestBytes().u8(1).beFloat(0).beFloat(1.25f).beFloat(0).beFloat(2.5f));
    one(Sample(7, 70, 4.5f, 6.25f, 0x0102, 0).beFloat(8.0f).beFloat(9.0f));
    std::int32_t word = 0;
    float value = 0.0f;
    EXPECT_TRUE(VntAxis_CNCGetIOWord(&word));
    EXPECT_EQ(word, 0x0102);
    // The raw force comes back: with the datum's offset of 2.5 taken off it would be 3.75.
    EXPECT_TRUE(VntAxis_CNCGetAverageForce(&value));
    EXPECT_FLOAT_EQ(value, 6.25f);
    EXPECT_TRUE(VntAxis_CNCGetAverageADC2(&value));
    EXPECT_FLOAT_EQ(value, 8.0f);
    EXPECT_TRUE(VntAxis_CNCGetAverageADC3(&value));
    EXPECT_FLOAT_EQ(value, 9.0f);
    EXPECT_TRUE(VntAxis_CNCGetLastStreamPos(&value));
    EXPECT_FLOAT_EQ(value, 4.5f);
    std::uint16_t status = 0;
    EXPECT_TRUE(VntAxis_GetPos(0, &value, &status));
    EXPECT_FLOAT_EQ(value, 4.5f) << "the one-axis board's position is the stream's";
    // Expected to read 0 even though records have reached the callback by now.
    EXPECT_TRUE(VNTAxis_CNCGetStreamCount(&word));
    EXPECT_EQ(word, 0);
    float offsets[2] = {};
    std::uint8_t number = 0;
    // The two outputs are the datum's force offsets, 1.25 and 2.5; its position offsets are not
    // reported here.
    EXPECT_TRUE(VntAxis_CNCGetForceDatumInfo(&offsets[0], &offsets[1], &number));
    EXPECT_EQ(number, 1);
    EXPECT_FLOAT_EQ(offsets[0], 1.25f);
    EXPECT_FLOAT_EQ(offsets[1], 2.5f);

    // A new opening clears the datum and the references.
    ASSERT_TRUE(m_link->close());
    AxisInitParams params{&StreamRecorder::Callback, 103};
    ASSERT_TRUE(m_link->init(&params));
    EXPECT_TRUE(VntAxis_CNCGetForceDatumInfo(&offsets[0], &offsets[1], &number));
    EXPECT_EQ(number, 0);
    EXPECT_EQ(offsets[1], 0.0f);
    EXPECT_TRUE(VntAxis_GetActualExtensometerLength(1, &value));
    EXPECT_EQ(value, 0.0f);
}

// The 5000 row expects 1000 samples a second, the same as the 1000 row: a higher command is held
// at that rate.
TEST_F(SampleStreamTest, TheBoardStreamsAtTheCommandedRate) {
    struct Rate {
        float perSecond;
        std::size_t inOneSecond;
    };
    m_board.setStreaming(true, m_clock.milliseconds());
    for (const Rate rate : {Rate{1000.0f, 1000}, Rate{20.0f, 20}, Rate{5000.0f, 1000}}) {
        SCOPED_TRACE(rate.perSecond);
        const std::vector<std::uint8_t> command = Command(1010, rate.perSecond);
        ASSERT_TRUE(VntAxis_CNCSendKVCommand(reinterpret_cast<const ControllerCommand*>(command.data())));
        run(200); // the new rate settles
        // Cleared only after settling, since samples still spaced at the previous rate would break
        // the check of equal steps.
        StreamRecorder::instance().clear();
        // Longer than the second that is counted, so that the window starting at the first record
        // is filled completely. At 20 a second the step is 50 ms, and offsets 0 to 950 give the 20
        // samples.
        run(1200);
        const std::vector<AxisStreamRecord> records = StreamRecorder::instance().records();
        ASSERT_GE(records.size(), rate.inOneSecond);
        for (std::size_t at = 1; at < records.size(); ++at) {
            // The step number travels in 16 bits. The cast keeps the difference right across the
            // wrap: 0 after 65535 is -65535, which becomes 1.
            ASSERT_EQ(static_cast<std::uint16_t>(records[at].stepNumber - records[at - 1].stepNumber), 1)
                << "no sample lost or reordered at " << at;
            ASSERT_EQ(records[at].controllerTimeMs - records[at - 1].controllerTimeMs,
                      static_cast<std::int32_t>(1000 / rate.inOneSecond));
        }
        // Samples are stamped when they were due: one second of them, counted by their own time.
        const std::int32_t first = records.front().controllerTimeMs;
        EXPECT_EQ(
            std::count_if(records.begin(), records.end(),
                          [first](const AxisStreamRecord& r) { return r.controllerTimeMs - first < 1000; }),
            static_cast<std::ptrdiff_t>(rate.inOneSecond));
        // And they reach the host while due: none is older than a reader pass or two.
        EXPECT_LE(m_clock.milliseconds() - static_cast<std::uint32_t>(records.back().controllerTimeMs), 100u);
    }
}

TEST_F(SampleStreamTest, SetStreamSizeLogsTheBoardsAnswer) {
    EXPECT_TRUE(VntAxis_CNCSetStreamSize(26));
    // The number logged is the one in the board's reply, here the request echoed by the fixture's
    // responder.
    EXPECT_TRUE(m_log.contains("CMD_CNC_SET_STREAM_SIZE responded with26\n"));
    ASSERT_EQ(countReceived(63), 1);
    // Only replies of type 63 are dropped, so the call runs into its time-out and reports failure.
    m_board.setFaults({.dropPercent = 100, .types = {63}});
    EXPECT_FALSE(VntAxis_CNCSetStreamSize(22));
    EXPECT_TRUE(m_log.contains("VntAxis_CNCSetStreamSize timeout 3000\n"));
}

// The board streams at its fastest while the link resynchronises after a broken datagram: the echoes
// come among its samples, and the resynchronisation still ends on the fourth echo in a row.
TEST_F(SampleStreamTest, TheLinkResynchronisesWhileTheBoardStreams) {
    m_board.setStreaming(true, m_clock.milliseconds());
    const std::vector<std::uint8_t> command = Command(1010, 1000.0f);
    ASSERT_TRUE(VntAxis_CNCSendKVCommand(reinterpret_cast<const ControllerCommand*>(command.data())));
    run(200);
    // The wait below looks for "Resynch" anywhere in the log, so older lines have to go. The
    // search heeds case, and "Attempting to resynch" does not end it.
    m_log.clear();
    m_board.send(31, {9}, true);
    ASSERT_TRUE(runUntil(3000, [&] { return m_log.contains("Resynch"); })) << m_log.text();
    EXPECT_TRUE(m_log.contains("Resynch 2 successful after 3 attempts\n")) << m_log.text();
    StreamRecorder::instance().clear();
    run(500);
    const std::vector<AxisStreamRecord> records = StreamRecorder::instance().records();
    // 500 ms at 1000 a second makes about 500 samples; the lower floor leaves room for those still
    // under way.
    EXPECT_GE(records.size(), 400u) << "the stream goes on after the resynchronisation";
    for (std::size_t at = 1; at < records.size(); ++at)
        ASSERT_GT(records[at].controllerTimeMs, records[at - 1].controllerTimeMs) << "sample " << at;
}

// However the link comes to resynchronise while the board streams, every sample the board made reaches
// the callback once and in order: those that queued behind a late answer, those read in the same pass as
// a broken datagram, and those that waited on the chip when the resynchronisation began.
TEST_F(SampleStreamTest, NoSampleIsLostToAResynchronisation) {
    // Each row starts the resynchronisation in another way while the stream runs, then looks for a
    // gap between neighbouring records. Log and recorder are cleared per row, so the records
    // checked span the time before, during and after the fault.
    struct Row {
        const char* what;
        std::function<void()> fault;
        const char* logged; // what the fault leaves in the log before the resynchronisation
    };
    // Declared before the rows because the first fault refers to it when it is called later.
    const std::vector<std::uint8_t> stepNo = Command(1024, 7.0f);
    const std::vector<Row> rows = {
        {"an answer that comes after its request gave up",
         [&] {
             // The answer comes 4000 ms after the request, about a second after the 3000 ms
             // time-out, and samples queue up behind it.
             m_board.setFaults({.latePercent = 100, .lateMs = 4000, .types = {64}});
             EXPECT_FALSE(
                 VntAxis_CNCSendKVCommand(reinterpret_cast<const ControllerCommand*>(stepNo.data())));
             // Lifted so that only this one answer is late.
             m_board.setFaults({});
         },
         "VntAxis_CNCSendKVCommand timeout 3000\n"},
        {"a broken datagram among the samples", [&] { m_board.send(31, {9}, true); }, "Received->checksum"},
        {"a resynchronisation asked for", [] { EXPECT_TRUE(VNTAxis_ResynchCommunciation()); }, ""},
    };
    // Must divide 1000 evenly: the expected spacing is 1000 / 250 = 4 ms, computed in whole
    // numbers.
    constexpr int kRate = 250;
    m_board.setStreaming(true, m_clock.milliseconds());
    const std::vector<std::uint8_t> rate = Command(1010, static_cast<float>(kRate));
    ASSERT_TRUE(VntAxis_CNCSendKVCommand(reinterpret_cast<const ControllerCommand*>(rate.data())));
    run(200);
    StreamRecorder& recorder = StreamRecorder::instance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        m_log.clear();
        recorder.clear();
        // Just after a reader pass, so that samples are due and not yet read when the fault comes.
        ASSERT_TRUE(runUntil(1000, [&] { return recorder.count() > 0; }));
        // At one sample every 4 ms, about five come due in this time.
        run(20);
        row.fault();
        // Long enough for the 4000 ms late answer and the resynchronisation after it.
        ASSERT_TRUE(runUntil(8000, [&] { return m_log.contains("Resynch"); })) << m_log.text();
        EXPECT_TRUE(m_log.inOrder(row.logged, "Resynch 2 successful after ")) << m_log.text();
        run(500);
        const std::vector<AxisStreamRecord> records = recorder.records();
        EXPECT_GE(records.size(), static_cast<std::size_t>(kRate / 2)) << "the stream goes on";
        // The first gap is enough to tell; the rows after it still run.
        [&] {
            // ASSERT_ returns from the function it stands in. Inside this lambda that ends only
            // the scan of this row.
            for (std::size_t at = 1; at < records.size(); ++at) {
                ASSERT_EQ(static_cast<std::uint16_t>(records[at].stepNumber - records[at - 1].stepNumber), 1)
                    << "sample " << at << " of " << records.size();
                ASSERT_EQ(records[at].controllerTimeMs - records[at - 1].controllerTimeMs, 1000 / kRate)
                    << "sample " << at;
            }
        }();
    }
}
