/*
 * Drives the stage window's logic with mouse coordinates and paints, without a real window, and
 * checks what reaches the controller. Presses alter the controller's record through
 * DemoStageWindowLogic, while queued commands reach it when the runtime loop takes a turn.
 * preparePaint does more than describe a picture: it also issues jog moves and brings output marks
 * up to date, so where a test paints matters. The last tests render a picture into a cairo image
 * and check the control layout.
 */
#include "DemoStageWindowLogic.h"
#include "DemoStageControl.h"
#include "DemoStagePainter.h"
#include "SanitizerBuild.h"
#include "StageRuntimeFixture.h"

#include <gtest/gtest.h>

#include <cairo.h>

#if defined(VANTREL_ADDRESS_SANITIZER)
// Fontconfig frees none of its font patterns at exit; the leak checker passes over them.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif

namespace {

constexpr std::uint32_t kPeriod = 50;

class DemoStageWindowLogicTest : public StageRuntimeFixture {
protected:
    void SetUp() override {
        StageRuntimeFixture::SetUp();
        // Needs the controller that the base SetUp makes.
        m_logic = std::make_unique<DemoStageWindowLogic>(*m_controller);
    }

    // A press and release in the middle of the control, as the mouse gives them.
    void press(int id) {
        // The id must be in the control table, as the result of find is used unchecked.
        const DemoStageRect& r = DemoStageControl::find(id)->m_rect;
        const int x = (r.m_left + r.m_right) / 2;
        const int y = (r.m_top + r.m_bottom) / 2;
        m_logic->leftButtonDown(x, y);
        m_logic->leftButtonUp(x, y);
    }

    // Answers a copy, so the value outlives the call to with(). The record is fetched anew each
    // time, which matters after a reset has replaced the controller.
    template <typename Read> auto read(Read read) {
        return m_controller->with([&](EmulatedController& c) { return read(c.record()); });
    }
    template <typename Change> void change(Change change) {
        m_controller->with([&](EmulatedController& c) { change(c.record()); });
    }

    // Samples sent by the next `periods` streaming periods.
    std::vector<StreamMessage> stream(int periods) {
        // Drops earlier samples, so the result counts just the periods run here.
        m_sink.m_samples.clear();
        for (int period = 0; period < periods; ++period)
            turnAt(m_clock.m_now + kPeriod);
        return m_sink.m_samples;
    }

    std::unique_ptr<DemoStageWindowLogic> m_logic;
};

} // namespace

TEST_F(DemoStageWindowLogicTest, PauseButtonSendsOneMarkedSampleAndNothingUntilTheResume) {
    ASSERT_EQ(stream(3).size(), 3u);
    press(DemoStageControl::kPauseResume);
    // The 100 periods stand for 5 s of pause, far more than the 50 ms by which the time stamps may
    // differ below.
    const std::vector<StreamMessage> paused = stream(100);
    ASSERT_EQ(paused.size(), 1u);
    EXPECT_FLOAT_EQ(paused[0].m_l, 14);
    EXPECT_EQ(paused[0].m_s, 0x2000);
    const std::int32_t pausedTs = paused[0].m_ts;

    press(DemoStageControl::kPauseResume);
    const std::vector<StreamMessage> resumed = stream(3);
    ASSERT_EQ(resumed.size(), 3u);
    EXPECT_FLOAT_EQ(resumed[0].m_l, 15);
    EXPECT_EQ(resumed[0].m_s, 0x2000);
    EXPECT_FLOAT_EQ(resumed[1].m_l, 0);
    EXPECT_EQ(resumed[1].m_s, 0);
    // The paused time stays out of the time stamps: they go on from where the pause began.
    EXPECT_GE(resumed[0].m_ts, pausedTs);
    EXPECT_LE(resumed[0].m_ts, pausedTs + static_cast<std::int32_t>(kPeriod));
    EXPECT_EQ(resumed[1].m_ts - resumed[0].m_ts, static_cast<std::int32_t>(kPeriod));
}

TEST_F(DemoStageWindowLogicTest, ButtonsChangeTheController) {
    struct Case {
        int m_id;
        std::uint32_t m_ioWord;
        std::uint32_t m_status;
        float m_mass;
        float m_slope;
    };
    // A start slope other than 1 makes it visible that the Break button sets the slope back to 1.
    change([](ControllerEmulatorRecord& r) { r.m_workingSlope = 3; });
    const Case cases[] = {
        {DemoStageControl::kWatchdog, 0x6F00, 0, 0, 3},
        {DemoStageControl::kMassUp, 0x6F00, 0, 100, 3},
        {DemoStageControl::kMassUp, 0x6F00, 0, 200, 3},
        {DemoStageControl::kMassDown, 0x6F00, 0, 100, 3},
        {DemoStageControl::kError, 0x6F00, 0x2000, 100, 3},
        {DemoStageControl::kSteeper, 0x6F00, 0x2000, 100, 6},
        {DemoStageControl::kBreak, 0x6F00, 0x2000, 100, 1},
    };
    // The rows share one controller and build on each other, so their order matters: mass goes
    // 100, 200, 100, and the 0x2000 set by the Error button stays in every later row.
    for (const Case& c : cases) {
        press(c.m_id);
        EXPECT_EQ(read([](auto& r) { return r.m_ioWord; }), c.m_ioWord) << c.m_id;
        EXPECT_EQ(read([](auto& r) { return r.m_status; }), c.m_status) << c.m_id;
        EXPECT_FLOAT_EQ(read([](auto& r) { return r.m_massValue; }), c.m_mass) << c.m_id;
        EXPECT_FLOAT_EQ(read([](auto& r) { return r.m_workingSlope; }), c.m_slope) << c.m_id;
    }
    EXPECT_FLOAT_EQ(read([](auto& r) { return r.m_loadMultiplier; }), -1) << "Break: the load now falls";
    // A release off the button, after pressing on it, clicks nothing.
    m_logic->leftButtonDown(430, 235);
    // The pointer is moved away before the release, so the button that took the press must not act
    // and the mass stays at 100.
    m_logic->mouseMove(200, 200);
    m_logic->leftButtonUp(200, 200);
    EXPECT_FLOAT_EQ(read([](auto& r) { return r.m_massValue; }), 100);
}

TEST_F(DemoStageWindowLogicTest, ResetBuildsAFreshControllerButKeepsTheExtensometer) {
    press(DemoStageControl::kExtensometer);
    EXPECT_TRUE(m_logic->isChecked(DemoStageControl::kExtensometer));
    change([](ControllerEmulatorRecord& r) {
        r.m_massValue = 300;
        r.m_status = 0x40;
    });
    // Written while the old controller is in use, so the 100 found below shows that the reset read
    // the file again.
    WriteIniString(DemoStageSettings::kFileName, L"ControllerEmulator", L"MaxVelocity", L"100");
    press(DemoStageControl::kReset);
    EXPECT_TRUE(read([](auto& r) { return r.m_extensometerSwitch; }));
    EXPECT_FLOAT_EQ(read([](auto& r) { return r.m_massValue; }), 0);
    EXPECT_EQ(read([](auto& r) { return r.m_status; }), 0u);
    EXPECT_FLOAT_EQ(read([](auto& r) { return r.m_settings.m_maxVelocity; }), 100) << "settings read again";
}

// Box 2001 + n stands for bit n of the I/O word: 2001 and 2008 set 0x01 and 0x80, which turns
// 0x2F00 into 0x2F81. A box's mark is kept apart from the line's level. For an output, a click
// changes the mark alone, and the next paint after an output command sets it to the real level
// again.
TEST_F(DemoStageWindowLogicTest, InputLineBoxesToggleTheirLineUnlessItIsAnOutput) {
    press(2001);
    press(2008);
    EXPECT_EQ(read([](auto& r) { return r.m_ioWord; }), 0x2F81u);
    EXPECT_TRUE(m_logic->isChecked(2001));
    queue(1036, 2, 1); // line 2 becomes an output, set high
    m_loop->turn(m_clock.m_now);
    m_logic->preparePaint(484, 361);
    EXPECT_TRUE(m_logic->isChecked(2003)) << "a paint after an output change shows the output";
    EXPECT_TRUE(m_logic->isChecked(2001)) << "an input line keeps its own mark";
    press(2003);
    EXPECT_EQ(read([](auto& r) { return r.m_ioWord; }), 0x2F85u) << "the output keeps its level";
    EXPECT_FALSE(m_logic->isChecked(2003)) << "only the mark changed";
    m_logic->preparePaint(484, 361);
    EXPECT_FALSE(m_logic->isChecked(2003)) << "no output change since: the mark stays as clicked";
    queue(1036, 2, 1);
    m_loop->turn(m_clock.m_now);
    m_logic->preparePaint(484, 361);
    EXPECT_TRUE(m_logic->isChecked(2003)) << "the next output change puts the mark back";
}

TEST_F(DemoStageWindowLogicTest, HeldArrowJogsAtMaxVelocityAndStopsWhenThePointerLeaves) {
    // The press itself sets the jog state and raises 0x1000 in the I/O word. The move is issued by
    // the paint that follows, hence the preparePaint before the velocity is checked.
    m_logic->leftButtonDown(30, 70);
    EXPECT_EQ(m_logic->jogState(), DemoStageWindowLogic::kJogUp);
    EXPECT_EQ(read([](auto& r) { return r.m_ioWord; }), 0x3F00u);
    m_logic->preparePaint(484, 361);
    EXPECT_FLOAT_EQ(read([](auto& r) { return r.m_velocity; }), 254);
    EXPECT_EQ(read([](auto& r) { return r.m_direction; }), 0);

    // The button is still down, so leaving the arrow stops the move but doesn't end the jog:
    // coming back to the arrow starts it again without a new press.
    m_logic->mouseMove(100, 70);
    EXPECT_EQ(m_logic->jogState(), DemoStageWindowLogic::kJogUpLeft);
    EXPECT_FLOAT_EQ(read([](auto& r) { return r.m_velocity; }), 0);
    EXPECT_EQ(read([](auto& r) { return r.m_ioWord; }), 0x2F00u);
    m_logic->preparePaint(484, 361);
    EXPECT_FLOAT_EQ(read([](auto& r) { return r.m_velocity; }), 0) << "off the arrow, paints issue no move";

    m_logic->mouseMove(30, 75);
    EXPECT_EQ(m_logic->jogState(), DemoStageWindowLogic::kJogUp);
    m_logic->preparePaint(484, 361);
    EXPECT_FLOAT_EQ(read([](auto& r) { return r.m_velocity; }), 254);
    m_logic->leftButtonUp(30, 75);
    EXPECT_EQ(m_logic->jogState(), DemoStageWindowLogic::kJogIdle);
    EXPECT_FLOAT_EQ(read([](auto& r) { return r.m_velocity; }), 0);
    EXPECT_FALSE(m_logic->hasCapture());

    m_logic->leftButtonDown(30, 120);
    m_logic->preparePaint(484, 361);
    EXPECT_EQ(read([](auto& r) { return r.m_direction; }), 1);
    EXPECT_FLOAT_EQ(read([](auto& r) { return r.m_velocity; }), 254);
    // Far off the arrow and with no mouseMove before it: the release must stop the stage wherever
    // it happens.
    m_logic->leftButtonUp(300, 300);
    EXPECT_FLOAT_EQ(read([](auto& r) { return r.m_velocity; }), 0);
}

TEST_F(DemoStageWindowLogicTest, LampZoneHoldsItsLineLowWhilePressed) {
    // Clears 0x0400 in the I/O word, 0x2F00 becoming 0x2B00, until the button is released.
    m_logic->leftButtonDown(30, 30);
    EXPECT_EQ(read([](auto& r) { return r.m_ioWord; }), 0x2B00u);
    m_logic->leftButtonUp(15, 15);
    EXPECT_EQ(read([](auto& r) { return r.m_ioWord; }), 0x2F00u);
    m_logic->leftButtonDown(31, 15); // outside the zone: no capture, nothing changes
    EXPECT_FALSE(m_logic->hasCapture());
    m_logic->leftButtonUp(15, 15);
    EXPECT_EQ(read([](auto& r) { return r.m_ioWord; }), 0x2F00u);
}

TEST_F(DemoStageWindowLogicTest, LampShowsYellowWithoutHeartbeatsElseTheCommandedPattern) {
    // Sets the clock before painting, because the lamp's colour depends on the time of the paint.
    auto lampAt = [&](std::uint32_t now) {
        m_clock.m_now = now;
        return m_logic->preparePaint(484, 361).m_lamp;
    };
    const std::uint32_t start = m_clock.m_now;
    EXPECT_EQ(lampAt(start), LampColour::kYellow);
    queue(1032);
    // At 2 Hz a cycle lasts 500 ms, half green and half white. Counted from the turn at start + 2,
    // the lamp turns white at 252 and green again at 502.
    queue(1031, 1, 2, 0); // green, blinking at 2 Hz
    turnAt(start + 1);
    turnAt(start + 2);
    EXPECT_EQ(lampAt(start + 2), LampColour::kGreen);
    EXPECT_EQ(lampAt(start + 200), LampColour::kGreen);
    EXPECT_EQ(lampAt(start + 252), LampColour::kWhite);
    EXPECT_EQ(lampAt(start + 502), LampColour::kGreen);
    EXPECT_EQ(lampAt(start + 1100), LampColour::kYellow) << "heartbeats stopped";

    queue(1032);
    // Red is taken at about start + 1102, so its 3 s end near start + 4102. The green queued next
    // has to wait until then.
    queue(1031, 2, 0, 3); // red for at least 3 s
    turnAt(start + 1101);
    turnAt(start + 1102);
    EXPECT_EQ(lampAt(start + 1102), LampColour::kRed);
    queue(1031, 1, 0, 0);
    queue(1032);
    turnAt(start + 1500);
    turnAt(start + 1501);
    EXPECT_EQ(lampAt(start + 1502), LampColour::kRed) << "the hold time runs";
    // Heartbeats every 500 ms, the last at start + 4000, keep the lamp from going yellow while the
    // hold time runs out.
    for (std::uint32_t at = start + 2000; at < start + 4200; at += 500) {
        queue(1032);
        turnAt(at);
        lampAt(at);
    }
    EXPECT_EQ(lampAt(start + 4200), LampColour::kGreen) << "taken when the hold ended";
    press(DemoStageControl::kPauseResume);
    // The last heartbeat is only 201 ms old here, so it is the pause that turns the lamp yellow.
    EXPECT_EQ(lampAt(start + 4201), LampColour::kYellow) << "paused";
}

TEST_F(DemoStageWindowLogicTest, PaintDrawsLampArrowsAndCrosshead) {
    // With MinDistance at -200 the crosshead stands halfway down its travel of 361 - 180 = 181
    // pixels; whole-number division makes the offset 90.
    change([](ControllerEmulatorRecord& r) { r.m_distance = -100; }); // half of MinDistance
    m_logic->leftButtonDown(30, 120);
    const DemoStagePicture picture = m_logic->preparePaint(484, 361);
    EXPECT_EQ(picture.m_crossheadOffset, (361 - 180) / 2);
    EXPECT_TRUE(picture.m_downArrowFilled);
    EXPECT_FALSE(picture.m_upArrowFilled);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 485, 362);
    cairo_t* cr = cairo_create(surface);
    DemoStagePainter::paint(cr, picture);
    cairo_destroy(cr);
    // Cairo may hold back drawing, so it must be flushed before the pixels are read directly.
    cairo_surface_flush(surface);
    const auto pixel = [&](int x, int y) {
        // The stride is in bytes, so the row is found through a byte pointer before the cast to
        // 32-bit pixels. RGB24 leaves the top byte of a pixel undefined, and the mask removes it.
        const unsigned char* row =
            cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
    };
    EXPECT_EQ(pixel(20, 20), 0xFFFF00u) << "no heartbeat: yellow";
    EXPECT_EQ(pixel(30, 110), 0x8080FFu) << "the held down arrow";
    EXPECT_EQ(pixel(30, 70), 0xFFFFFFu) << "the up arrow is not filled";
    // At offset 90 this is y = 130. At offset 0 it would be 40, the row checked below to show that
    // the crosshead has moved away.
    const int crossheadY = 30 + picture.m_crossheadOffset + 10;
    EXPECT_EQ(pixel(484 - 230, crossheadY), 0x000000u);
    EXPECT_EQ(pixel(484 - 230, 40), 0xFFFFFFu) << "the crosshead has left the top";
    EXPECT_EQ(pixel(484 - 225, 60 + picture.m_crossheadOffset + 10), 0x808080u) << "the grip";
    // The pixel lambda reads this surface's memory, so no pixel may be checked after this.
    cairo_surface_destroy(surface);

    change([](ControllerEmulatorRecord& r) { r.m_settings.m_minDistance = 0; });
    EXPECT_EQ(m_logic->preparePaint(484, 361).m_crossheadOffset, 0) << "no scale: no division by zero";
}

// Guards the layout table in both directions: a control must fit the client area, edges included,
// unless its id lies in the input line range, and those must start at or below the bottom edge. A
// new control has to meet one of the two.
TEST(DemoStageControlTest, TheFirstClientAreaHoldsEveryControlButTheInputLines) {
    for (const DemoStageControl& control : DemoStageControl::table()) {
        const DemoStageRect& r = control.m_rect;
        const bool inputLine = control.m_id >= DemoStageControl::kFirstInputLine &&
                               control.m_id <= DemoStageControl::kLastInputLine;
        const bool inside = r.m_left >= 0 && r.m_top >= 0 && r.m_right <= DemoStageControl::kClientWidth &&
                            r.m_bottom <= DemoStageControl::kClientHeight;
        EXPECT_EQ(inside, !inputLine) << control.m_caption;
        if (inputLine)
            EXPECT_GE(r.m_top, DemoStageControl::kClientHeight) << control.m_caption << " lies below it";
    }
}
