/*
 * Sends numbered commands to an emulated stage and checks the samples, record fields and log lines
 * that result. Settings and profile files are written first; commands then carry up to three float
 * arguments, and periods are run where motion matters. The record is writable, so tests plant
 * loads, distances and error numbers in it directly. The expected values fit a period of 50 ms:
 * 600 mm/min is 10 mm/s, or 0.5 mm a period.
 */
#include "DemoStageFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using EmulatedControllerTest = DemoStageFixture;

// Three scripted draws make one noise value. The third gives the sign: 16383 is still negative,
// while 16384, half of the 15-bit range, is positive. The first scales the size: 32767 in place of
// 23405 turns 0.1 into about 0.14.
TEST_F(EmulatedControllerTest, NoiseFollowsTheFifteenBitFormula) {
    setSetting(L"ControllerEmulator", L"PercentNoise", L"0.01");
    struct Case {
        int m_r1, m_r2, m_r3;
        float m_noise;
    };
    const Case cases[] = {
        {23405, 23405, 0, -0.1f},     {23405, 23405, 16384, 0.1f},
        {23405, 23405, 16383, -0.1f}, {32767, 23405, 32767, 0.1f * 32767 / 23405},
        {0, 32767, 32767, 0},
    };
    stage();
    for (const Case& c : cases) {
        m_random.set({c.m_r1, c.m_r2, c.m_r3});
        EXPECT_NEAR(stage().emulator().noise(), c.m_noise, 1e-6) << c.m_r1 << " " << c.m_r2 << " " << c.m_r3;
    }
}

TEST_F(EmulatedControllerTest, InitLogsTheNoiseAmplitude) {
    setSetting(L"ControllerEmulator", L"PercentNoise", L"0.25");
    stage();
    EXPECT_TRUE(m_log.has("loadcellpercentnoise: 0.25\n")) << m_log.m_text;
}

// Zeros are taken from what the record holds when the command runs, so each planted value must
// come before its zero command. The sample then carries raw and relative values: load 35 with zero
// 30 gives m_wl 35 and m_l 5.
TEST_F(EmulatedControllerTest, SampleCarriesTheRecordAndSendsAnErrorNumberOnce) {
    command(1023, 4);
    command(1024, 12);
    record().m_load = 30;
    record().m_distance = 8;
    command(1025); // load zero 0 = 30
    command(1026); // distance zero 0 = 8
    record().m_load = 35;
    record().m_distance = 10;
    record().m_extensometerSwitch = true;
    command(1056); // extensometer 1 zero = 10
    record().m_distance = 11;
    record().m_massValue = 300;
    command(1059); // mass zero = 300
    // Scales the mass reading taken from its zero: (310 - 300) * 2 gives m_e2 = 20.
    command(1060, 2);
    record().m_massValue = 310;
    command(1005, 1, -60);
    m_clock.m_now = 123456;

    const StreamMessage sample = this->sample();
    EXPECT_EQ(sample.m_mv, 2);
    EXPECT_EQ(sample.m_tn, 4);
    EXPECT_EQ(sample.m_sn, 12);
    EXPECT_EQ(sample.m_ts, 123456);
    EXPECT_FLOAT_EQ(sample.m_wl, 35);
    EXPECT_FLOAT_EQ(sample.m_l, 5);
    EXPECT_FLOAT_EQ(sample.m_wd, 11);
    EXPECT_FLOAT_EQ(sample.m_d, 3);
    EXPECT_FLOAT_EQ(sample.m_v, 60);
    EXPECT_EQ(sample.m_i, 0x2F00) << "the lines 0x100 to 0x800 and the load cell present";
    EXPECT_FLOAT_EQ(sample.m_e1, 1);
    EXPECT_FLOAT_EQ(sample.m_e2, 20);
    EXPECT_EQ(sample.m_ex, 1);

    command(1027, 5); // no zero set: zeros read as 0
    EXPECT_FLOAT_EQ(this->sample().m_l, 35);
    EXPECT_FLOAT_EQ(this->sample().m_d, 11);

    // An error number takes over one sample: the load field carries 14 and the status field
    // 0x2040. Taking that sample consumes the error, so the next one is back to load 35 and status
    // 0.
    record().m_errorNumber = 14;
    record().m_status = 0x2040;
    const StreamMessage error = this->sample();
    EXPECT_FLOAT_EQ(error.m_l, 14);
    EXPECT_EQ(error.m_s, 0x2040);
    EXPECT_TRUE(m_log.has("errorNumber_ = 14\n"));
    const StreamMessage after = this->sample();
    EXPECT_FLOAT_EQ(after.m_l, 35);
    EXPECT_EQ(after.m_s, 0);
}

// Paused time adds up over the pauses. The first lasts 5000, so the stamp after it is still start;
// the second lasts from start + 8000 to start + 10000, which makes 7000 in all and a stamp of
// start + 3000.
TEST_F(EmulatedControllerTest, PauseHoldsSamplesBackAndKeepsPausedTimeOutOfTimeStamps) {
    const std::uint32_t start = m_clock.m_now;
    command(1054, 1);
    m_clock.m_now = start + 5000;
    EXPECT_FALSE(stage().takeSample(m_clock.m_now).has_value());
    command(1054, 0);
    EXPECT_EQ(sample().m_ts, static_cast<std::int32_t>(start));

    m_clock.m_now = start + 8000;
    command(1054, 1);
    m_clock.m_now = start + 10000;
    EXPECT_FALSE(stage().takeSample(m_clock.m_now).has_value());
    record().m_errorNumber = 15;
    // Kept in a variable because taking the sample consumes the error number; a second call would
    // find the stage merely paused.
    const std::optional<StreamMessage> reported = stage().takeSample(m_clock.m_now);
    ASSERT_TRUE(reported.has_value()) << "an error number goes out even while paused";
    EXPECT_FLOAT_EQ(reported->m_l, 15);
    command(1054, 0);
    EXPECT_EQ(sample().m_ts, static_cast<std::int32_t>(start + 10000 - 7000));
}

TEST_F(EmulatedControllerTest, ShortCommandMessagesAreDroppedAndLongOnesUseTheirFirst28Bytes) {
    const ControllerCommand::Bytes bytes = ControllerCommand::make(1005, 0, 600).toBytes();
    stage().performCommandMessage(std::span(bytes.data(), 27));
    EXPECT_FLOAT_EQ(record().m_velocity, 0);
    EXPECT_TRUE(m_log.has("dropped a command message of 27 bytes")) << m_log.m_text;

    std::vector<std::uint8_t> longer(bytes.begin(), bytes.end());
    longer.resize(100, 0xFF);
    stage().performCommandMessage(longer);
    EXPECT_FLOAT_EQ(record().m_velocity, 600);
}

TEST_F(EmulatedControllerTest, OutputLinesOutsideTheWordAreRefused) {
    command(1036, 31, 1);
    EXPECT_EQ(record().m_ioWord, 0x80002F00u);
    EXPECT_EQ(record().m_outputMask, 0x80000000u);
    EXPECT_EQ(record().m_outputsChanged, 1);
    command(1036, 8, 0);
    EXPECT_EQ(record().m_ioWord, 0x80002E00u);

    record().m_outputsChanged = 0;
    for (const float line : {32.0f, -1.0f, 1e20f}) {
        command(1036, line, 1);
        EXPECT_EQ(record().m_ioWord, 0x80002E00u) << line;
        EXPECT_EQ(record().m_outputsChanged, 0) << line;
    }
    EXPECT_TRUE(m_log.has("CommandApi_setOutputLine refused line=32")) << m_log.m_text;
    EXPECT_TRUE(m_log.has("CommandApi_setOutputLine refused line=-1")) << m_log.m_text;
    // Converting 1e20 directly to int would be undefined in C++; the logged 2147483647 shows that
    // the value is held at the largest int before it is refused.
    EXPECT_TRUE(m_log.has("CommandApi_setOutputLine refused line=2147483647")) << m_log.m_text;
}

// The rate is cut to a whole number, 3.9 to 3, and held between 1 and 1000. The lower bound also
// matters to the period, 1000 ms divided by the rate, which a rate of 0 would break.
TEST_F(EmulatedControllerTest, StreamingRateIsClampedToOneToAThousand) {
    struct Case {
        float m_rate;
        int m_used;
    };
    const Case cases[] = {{20, 20},     {0, 1},       {-5, 1},       {3.9f, 3},
                          {1000, 1000}, {5000, 1000}, {1e30f, 1000}, {-1e30f, 1}};
    for (const Case& c : cases) {
        command(1010, c.m_rate);
        EXPECT_EQ(stage().emulator().streamingRate(), c.m_used) << c.m_rate;
    }
    command(1010, 1000);
    EXPECT_DOUBLE_EQ(stage().streamingPeriodMs(), 1.0);
}

TEST_F(EmulatedControllerTest, NonFiniteArgumentsAreRefusedWhereTheyAreUsed) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    command(1010, nan);
    command(1005, 0, infinity);
    command(1023, nan);
    EXPECT_EQ(stage().emulator().streamingRate(), 20);
    EXPECT_FLOAT_EQ(record().m_velocity, 0);
    EXPECT_EQ(record().m_testNo, 0);
    EXPECT_TRUE(m_log.has("refused commandId=1005: argument 2 is not a finite number")) << m_log.m_text;

    command(1005, 0, 600);
    command(1004, nan, nan, nan); // a stop reads no argument, so it still stops
    EXPECT_FLOAT_EQ(record().m_velocity, 0);
}

TEST_F(EmulatedControllerTest, UnknownCodesAreLoggedAndCodeZeroIsIgnored) {
    command(0);
    // Checked before the unknown codes are sent, because those put the same BUG text into the log.
    EXPECT_EQ(m_log.m_text.find("BUG"), std::string::npos);
    command(1062);
    command(999);
    EXPECT_TRUE(m_log.has("BUG: CommandApi_performCommandFromApplication unknown commandId=1062\n"));
    EXPECT_TRUE(m_log.has("BUG: CommandApi_performCommandFromApplication unknown commandId=999\n"));
}

// The selected datum is checked where it is used, so a load move, a load preset and a distance
// preset each log their own line.
TEST_F(EmulatedControllerTest, DatumOutOfRangeIsLoggedAndWritesNoZero) {
    command(1027, 2);
    command(1006, 10, 0, 600);
    command(1028, 5);
    command(1029, 5);
    EXPECT_TRUE(m_log.has("ControllerApi_loadToWorldLoad system datumNo is OUT OF RANGE=2\n"));
    EXPECT_TRUE(m_log.has("ControllerApi_presetLoad system datumNo is OUT OF RANGE=2\n"));
    EXPECT_TRUE(m_log.has("ControllerApi_presetDistance system datumNo is OUT OF RANGE=2\n"));
    EXPECT_FLOAT_EQ(record().m_loadZero[0], 0);
    EXPECT_FLOAT_EQ(record().m_distanceZero[1], 0);
}

// The travel stop: a relative distance beyond +-1500 mm ends a move outward with its distance bit.
TEST_F(EmulatedControllerTest, StageTravelStopSetsTheDistanceBitAndLetsTheStageComeBack) {
    struct Case {
        float m_preset;
        float m_direction;
        std::int32_t m_bit;
    };
    for (const Case& c : {Case{1499, 0, 0x200}, Case{-1499, 1, 0x100}}) {
        command(1000);
        command(1026);
        command(1029, c.m_preset);
        command(1005, c.m_direction, 600);
        // At 0.5 mm a period the distance goes from 1499 to 1499.5, then to 1500, which is not yet
        // beyond the limit, then to 1500.5, where the stage stops.
        ASSERT_GT(runUntilStatusChanges(10), 0) << c.m_preset;
        EXPECT_EQ(sample().m_s, c.m_bit);
        EXPECT_FLOAT_EQ(record().m_velocity, 0);
        EXPECT_NEAR(std::fabs(sample().m_d), 1500.5, 1e-3);

        // The move back starts outside the limit, so the stop has to consider the direction as
        // well as the distance.
        command(1005, c.m_direction == 0 ? 1 : 0, 600);
        runPeriods(4);
        EXPECT_NEAR(std::fabs(sample().m_d), 1498.5, 1e-3) << "moving back inside is not stopped";
        EXPECT_FLOAT_EQ(record().m_velocity, 600);
        command(1004);
    }
}

TEST_F(EmulatedControllerTest, LoadRateMoveUsesTheLocalProfileSlope) {
    writeProfile("loadprofile.txt", "3\n-10 -100\n0 0\n10 50\n");
    command(1058, 1000000, 0, 10); // 10 N/s over 5 N/mm: 2 mm/s, 120 mm/min
    EXPECT_FLOAT_EQ(record().m_velocity, 120);
    EXPECT_EQ(record().m_direction, 0);
    // Ten periods at 2 mm/s cover 1 mm, which is 5 N on this segment; the target of 1000000 N
    // stays far out of reach.
    runPeriods(10);
    EXPECT_NEAR(record().m_load, 5, 1e-4) << "10 N/s for half a second";

    command(1004);
    // Back to the pair at distance 0, where the slope depends on the direction; from 1 mm, the
    // slope downward would still be 5 N/mm.
    record().m_distance = 0;
    record().m_load = 0;
    command(1058, -1000000, 1, 10); // from 0 down the segment is 10 N/mm: 60 mm/min
    EXPECT_EQ(record().m_direction, 1);
    EXPECT_FLOAT_EQ(record().m_velocity, 60);
}

TEST_F(EmulatedControllerTest, LoadRateMoveFollowsTheSteeperButton) {
    record().m_workingSlope = 4;
    command(1058, 100, 0, 10);
    EXPECT_FLOAT_EQ(record().m_velocity, 150);
    runPeriods(20);
    EXPECT_NEAR(record().m_load, 10, 1e-4);
}

// Without a slope the rate cannot be turned into a speed, as that would divide by zero. The
// command still replaces the running 600 mm/min move with speed 0.
TEST_F(EmulatedControllerTest, LoadRateMoveWithoutSlopeDoesNotMoveButArmsItsLimit) {
    setSetting(L"Data", L"Slope", L"0");
    command(1005, 0, 600);
    command(1058, 100, 0, 10);
    EXPECT_FLOAT_EQ(record().m_velocity, 0);
    EXPECT_TRUE(record().m_maxLoadOn);
    EXPECT_EQ(stage().commands().state().m_moveMode, 1);
    EXPECT_TRUE(m_log.has("CommandApi_gotoLoadAtRate does not move: the slope ahead is 0 N/mm"))
        << m_log.m_text;
    runPeriods(5);
    EXPECT_FLOAT_EQ(record().m_distance, 0);
}

// The limit is given as -2, yet the upward move stops at a reading of +2, four periods of 0.5 mm
// after the zero was taken.
TEST_F(EmulatedControllerTest, ExtensometerLimitStopsTheMove) {
    record().m_extensometerSwitch = true;
    command(1056);
    command(1061, -2);
    command(1005, 0, 600);
    ASSERT_GT(runUntilStatusChanges(10), 0);
    EXPECT_EQ(sample().m_s, 0x10000);
    EXPECT_FLOAT_EQ(sample().m_e1, 2);
}
