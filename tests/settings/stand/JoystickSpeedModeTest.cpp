/*
 * Checks which joystick speed mode is in force and which speed goes to the controller as command
 * 1051. The cases write Vantrel.ini or put text into the MaxVelocity field, apply the mode, then
 * compare the mode name and the recorded commands. The fixture lends its own motion settings and
 * sink to the code under test through the instance seams, so nothing has to be passed in.
 */
#include "../app/SettingsFileFixture.h"

#include "ControllerCommandSink.h"
#include "JoystickSpeedMode.h"
#include "MotionManager.h"
#include "ZendalInstanceSeam.h"
#include "ZendiTextConversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Sent = ControllerCommandSink::SentCommand;

// Fresh motion settings and a recording command sink.
class JoystickSpeed : public SettingsFileTest {
protected:
    MotionManager m_motion;
    ControllerCommandSink m_sink;

private:
    // The seams hold pointers to the two members above. Members are destroyed in reverse order, so
    // declaring the seams last ends the redirection before its targets go.
    ZendalInstanceSeam<MotionManager>::Scoped m_useMotion{&m_motion};
    ZendalInstanceSeam<ControllerCommandSink>::Scoped m_useSink{&m_sink};
};

TEST_F(JoystickSpeed, TheStartUpModeFollowsLowSpeedAtStartup) {
    struct Case {
        const char* ini;
        const wchar_t* mode;
        float speed;
    };
    // Low mode needs exactly 1: the value 2 gives HighSpeed at 1524 even with a slow speed of 12.5
    // stored. Without a stored slow speed, low mode sends 30.
    const Case cases[] = {
        {"", L"HighSpeed", 1524.0f},
        {"[Options]\r\nLowSpeedAtStartup=1\r\n", L"LowSpeed", 30.0f},
        {"[Options]\r\nLowSpeedAtStartup=0\r\n", L"HighSpeed", 1524.0f},
        {"[Options]\r\nLowSpeedAtStartup=1\r\n[Motion]\r\nSlowJoystickSpeed=12.5\r\n", L"LowSpeed", 12.5f},
        {"[Options]\r\nLowSpeedAtStartup=2\r\n[Motion]\r\nSlowJoystickSpeed=12.5\r\n", L"HighSpeed", 1524.0f},
        {"[Options]\r\nLowSpeedAtStartup=x\r\n", L"HighSpeed", 1524.0f},
    };
    for (const Case& c : cases) {
        writeDataFile("Settings/Vantrel.ini", c.ini);
        m_sink.clearSent();
        ApplyStartupJoystickSpeedMode();
        EXPECT_EQ(CurrentSpeedModeName().text(), c.mode) << c.ini;
        EXPECT_EQ(m_sink.sent(), (std::vector<Sent>{{1051, c.speed, 0, 0}})) << c.ini;
    }
}

TEST_F(JoystickSpeed, ARefusedSpeedIsNotSentAndKeepsTheModeInForce) {
    // A negative speed would drive the stand the other way at its magnitude.
    for (const char* speed : {"slow", "-5000", "-1e300", "nan", "inf", "0"}) {
        writeDataFile("Settings/Vantrel.ini", std::string("[Motion]\r\nSlowJoystickSpeed=") + speed + "\r\n");
        m_sink.clearSent();
        // Low mode is asked for here, yet the name must still read HighSpeed below: the switch
        // takes effect only once its speed has been accepted.
        SetSpeedModeFlag(true);
        ApplyJoystickSpeedMode();
        EXPECT_EQ(CurrentSpeedModeName().text(), L"HighSpeed") << speed;
        EXPECT_TRUE(m_sink.sent().empty()) << speed;
        EXPECT_NE(mainLogText().find(L"Stand limit SlowJoystickSpeed \"" + Vantrel::Text::FromUtf8(speed) +
                                     L"\" is not a number above 0"),
                  std::wstring::npos)
            << speed;
    }
}

TEST_F(JoystickSpeed, NeitherSpeedGoesAboveTheSpeedLimitInForce) {
    struct Case {
        const char* ini;
        const wchar_t* maxVelocity;
        bool low;
        float sent;
    };
    // The lower of speed and limit wins: 5000 under 762 sends 762, and 25 under 10 sends 10. A
    // limit that is no number above 0, or one above 1524, counts as 1524.
    const Case cases[] = {
        {"[Motion]\r\nSlowJoystickSpeed=5000\r\n", L"762", true, 762.0f},
        {"[Motion]\r\nSlowJoystickSpeed=5000\r\n", L"nan", true, 1524.0f},
        {"[Motion]\r\nSlowJoystickSpeed=25\r\n", L"10", true, 10.0f},
        {"", L"0", false, 1524.0f},
        {"", L"-1e308", false, 1524.0f},
        {"", L"2000", false, 1524.0f},
        {"", L"letters", false, 1524.0f},
    };
    for (const Case& c : cases) {
        writeDataFile("Settings/Vantrel.ini", c.ini);
        m_motion.at(0)->setFieldText(L"MaxVelocity", c.maxVelocity);
        m_sink.clearSent();
        SetSpeedModeFlag(c.low);
        ApplyJoystickSpeedMode();
        EXPECT_EQ(CurrentSpeedModeName().text(), c.low ? L"LowSpeed" : L"HighSpeed") << c.ini;
        EXPECT_EQ(m_sink.sent(), (std::vector<Sent>{{1051, c.sent, 0, 0}})) << c.ini;
    }
}

} // namespace
