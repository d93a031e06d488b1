/*
 * Checks how the load and speed limits travel from field text to the controller as commands 1035
 * and 1051. The two treat bad text differently: a load limit that is no number above 0 is refused
 * and logged, while the speed limit falls back to 1524 and is still sent. Further cases cover the
 * correction of a stored velocity on loading, missing records and fields, and the layout of the
 * limit fields. The fixture lends its own managers and sink to the code under test through the
 * instance seams.
 */
#include "../app/SettingsFileFixture.h"

#include "ControllerCommandSink.h"
#include "LoadsManager.h"
#include "MotionManager.h"
#include "StandLimitCommands.h"
#include "ZendalInstanceSeam.h"
#include "ZendiTextConversion.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Fresh load and motion settings, a recording command sink and a main log to read.
class StandLimitCommandsTest : public SettingsFileTest {
protected:
    LoadsManager m_loads;
    MotionManager m_motion;
    ControllerCommandSink m_sink;

    // Writes the texts straight into the fields, past the check made on loading, so the send
    // functions meet the bad values themselves.
    void setLimits(const wchar_t* maxLoad, const wchar_t* maxVelocity) {
        m_loads.at(0)->setFieldText(L"MaxLoadAllowed", maxLoad);
        m_motion.at(0)->setFieldText(L"MaxVelocity", maxVelocity);
    }

private:
    // The seams come after the objects they point to, so they are released first on destruction.
    ZendalInstanceSeam<LoadsManager>::Scoped m_useLoads{&m_loads};
    ZendalInstanceSeam<MotionManager>::Scoped m_useMotion{&m_motion};
    ZendalInstanceSeam<ControllerCommandSink>::Scoped m_useSink{&m_sink};
};

using Sent = ControllerCommandSink::SentCommand;

} // namespace

TEST_F(StandLimitCommandsTest, TheDefaultLimitsGoOutAsCommands1035And1051) {
    EXPECT_EQ(m_loads.maxLoadAllowed(), 100.0);
    EXPECT_EQ(m_motion.maxVelocity(), 1524.0);
    EXPECT_TRUE(SendMaxLoadAllowed());
    EXPECT_TRUE(SendMaxVelocity());
    EXPECT_EQ(m_sink.sent(), (std::vector<Sent>{{1035, 100.0f, 0, 0}, {1051, 1524.0f, 0, 0}}));
}

TEST_F(StandLimitCommandsTest, TypedLimitsAreSentAsTheyRead) {
    // The comma is read as a decimal sign, so 12,5 goes out as 12.5 and not as 12.
    setLimits(L"12,5", L"762.0");
    EXPECT_TRUE(SendMaxLoadAllowed());
    EXPECT_TRUE(SendMaxVelocity());
    EXPECT_EQ(m_sink.sent(), (std::vector<Sent>{{1035, 12.5f, 0, 0}, {1051, 762.0f, 0, 0}}));
}

TEST_F(StandLimitCommandsTest, ALimitThatIsNoNumberAbove0SendsNothingButTheSpeedLimitAlwaysHolds) {
    // The same text goes into both limits to show the difference. 1e999 is beyond the range of a
    // double and is refused like text that is no number.
    for (const wchar_t* text : {L"abc", L"", L"0", L"0.0", L"-5", L"1e999", L"nan"}) {
        setLimits(text, text);
        m_sink.clearSent();
        EXPECT_FALSE(SendMaxLoadAllowed()) << text;
        EXPECT_EQ(m_motion.maxVelocity(), 1524.0) << text;
        EXPECT_TRUE(SendMaxVelocity()) << text;
        // The list holds the speed command alone, which proves that the refused load limit sent
        // nothing, not even a 0.
        EXPECT_EQ(m_sink.sent(), (std::vector<Sent>{{1051, 1524.0f, 0, 0}})) << text;
    }
    const std::wstring log = mainLogText();
    EXPECT_NE(log.find(L"Stand limit MaxLoadAllowed \"abc\" is not a number above 0"), std::wstring::npos)
        << log;

    // One refused limit does not hold back the other; a velocity above the stand's is lowered to it.
    for (const auto& [text, sent] : {std::pair{L"300", 300.0f}, std::pair{L"2000", 1524.0f}}) {
        setLimits(L"abc", text);
        m_sink.clearSent();
        EXPECT_FALSE(SendMaxLoadAllowed());
        EXPECT_TRUE(SendMaxVelocity());
        EXPECT_EQ(m_sink.sent(), (std::vector<Sent>{{1051, sent, 0, 0}}));
    }
}

TEST_F(StandLimitCommandsTest, AStoredVelocityOutsideTheStandsRangeLoadsAsTheDefault) {
    // Loading is stricter than sending: 2000 and 1524.5 are not merely lowered when used, their
    // field text is replaced by 1524.0 and the old text is logged.
    for (const wchar_t* stored : {L"nan", L"-1e308", L"letters", L"0", L"1e309", L"2000", L"1524.5"}) {
        SCOPED_TRACE(Vantrel::Text::ToUtf8(stored));
        m_motion.at(0)->setFieldText(L"MaxVelocity", stored);
        ASSERT_TRUE(Save(m_loads, m_motion));
        // Loads into a separate manager, so the bad text still held by the fixture's record cannot
        // be mistaken for the loaded one.
        MotionManager loaded;
        ASSERT_TRUE(Load(loaded));
        EXPECT_EQ(loaded.at(0)->fieldText(L"MaxVelocity"), L"1524.0");
        EXPECT_NE(mainLogText().find(L"The stored MaxVelocity \"" + std::wstring(stored) + L"\""),
                  std::wstring::npos);
    }
    // The upper end itself is allowed. An accepted text stays as it was stored, so 762,5 keeps its
    // comma and 1524 gains no decimal.
    for (const wchar_t* stored : {L"1524", L"0.5", L"762,5"}) {
        m_motion.at(0)->setFieldText(L"MaxVelocity", stored);
        ASSERT_TRUE(Save(m_loads, m_motion));
        MotionManager loaded;
        ASSERT_TRUE(Load(loaded));
        EXPECT_EQ(loaded.at(0)->fieldText(L"MaxVelocity"), stored);
    }
}

TEST_F(StandLimitCommandsTest, WithoutARecordOrFieldTheLimitIsAnError) {
    // One limit lacks its field and the other its whole record. Both throw, unlike unreadable
    // text, which gives a false result or the fallback.
    m_loads.at(0)->removeKey(L"MaxLoadAllowed");
    EXPECT_THROW(SendMaxLoadAllowed(), BaseException);
    m_motion.clear();
    EXPECT_THROW(SendMaxVelocity(), BaseException);
    EXPECT_NE(mainLogText().find(L"(MotionSettings)"), std::wstring::npos);
    // Both calls must throw before they reach the sink.
    EXPECT_TRUE(m_sink.sent().empty());
}

TEST_F(StandLimitCommandsTest, TheLimitRecordsHaveTheirStoredForms) {
    ASSERT_EQ(m_loads.size(), 1);
    EXPECT_EQ(m_loads.at(0)->fieldText(L"cId"), L"LoadSettings-zodi");
    const SettingsFieldPtr maxLoad = m_loads.at(0)->atKey(L"MaxLoadAllowed");
    EXPECT_EQ(maxLoad->controlType(), 1);
    EXPECT_EQ(maxLoad->maxLen(), 5);
    EXPECT_EQ(maxLoad->textType(), 14);

    ASSERT_EQ(m_motion.size(), 1);
    EXPECT_EQ(m_motion.record(L"MotionSettings").get(), m_motion.at(0).get());
    EXPECT_EQ(m_motion.at(0)->fieldText(L"cId"), L"MotionSettings");
    const SettingsFieldPtr velocity = m_motion.at(0)->atKey(L"MaxVelocity");
    EXPECT_EQ(velocity->maxLen(), 10);
    EXPECT_EQ(velocity->textType(), 16);
    EXPECT_EQ(m_motion.at(0)->fieldText(L"ContinuationZone"), L"0.005");
    EXPECT_EQ(m_motion.at(0)->atKey(L"ContinuationZone")->controlType(), 0);

    // A stored motion section replaces the record.
    m_motion.at(0)->setFieldText(L"MaxVelocity", L"762.0");
    ASSERT_TRUE(Save(m_loads, m_motion));
    MotionManager loaded;
    // A value that is valid but differs from the saved one, so reading 762 can only come from the
    // file.
    loaded.at(0)->setFieldText(L"MaxVelocity", L"1");
    ASSERT_TRUE(Load(loaded));
    EXPECT_EQ(loaded.maxVelocity(), 762.0);
}
