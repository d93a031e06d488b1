/*
 * Checks that the deflection compensation sends exactly one command 1049, carrying distance over
 * force while switched on and 0 otherwise, and that it logs which of the two happened. The cases
 * set the current record's texts through the fixture and read its sink and log. A last case checks
 * the command sink itself: how much it keeps and which instance is current.
 */
#include "DeflectionTestSupport.h"

#include "SetDeflectionCompensation.h"

#include <gtest/gtest.h>

#include <string>

TEST_F(DeflectionTest, Command1049CarriesDistancePerForceOnlyWhileSwitchedOn) {
    struct Case {
        const wchar_t* enabled;
        const wchar_t* distance;
        const wchar_t* force;
        float sent;
        bool on;
    };
    // The sent value and the logged state are separate: a force too near 0, or an unreadable one,
    // sends 0 but still logs ON. 0,5 over -250 sends -0.002, so the sign is kept. The switch must
    // be exactly Yes; a trailing space turns it off.
    const Case cases[] = {
        {L"Yes", L"0.2", L"1000", static_cast<float>(0.2 / 1000), true},
        {L"Yes", L"0,5", L"-250", static_cast<float>(0.5 / -250), true},
        {L"Yes", L"0.2", L"0.00000005", 0.0f, true},
        {L"Yes", L"0.2", L"-0.00000005", 0.0f, true},
        {L"Yes", L"0.2", L"0.00000006", static_cast<float>(0.2 / 0.00000006), true},
        {L"Yes", L"0.2", L"broken", 0.0f, true},
        {L"No", L"0.2", L"1000", 0.0f, false},
        {L"yes", L"0.2", L"1000", 0.0f, false},
        {L"Yes ", L"0.2", L"1000", 0.0f, false},
    };
    for (const Case& c : cases) {
        setCurrent(c.enabled, c.distance, c.force, L"1");
        m_sink.clearSent();
        SetDeflectionCompensation();
        ASSERT_EQ(m_sink.sent().size(), 1u);
        EXPECT_EQ(m_sink.sent()[0], (ControllerCommandSink::SentCommand{1049, c.sent, 0, 0}))
            << c.enabled << " " << c.distance << " " << c.force;
        EXPECT_EQ(m_log->takeText(),
                  c.on ? L"TURNING DEFLECTION COMP ON\n" : L"TURNING DEFLECTION COMP OFF\n");
    }
}

TEST_F(DeflectionTest, TurningTheCompensationOffIgnoresTheSwitch) {
    setCurrent(L"Yes", L"0.2", L"1000", L"1");
    TurnDeflectionCompensationOff();
    EXPECT_EQ(m_sink.sent(), (std::vector<ControllerCommandSink::SentCommand>{{1049, 0, 0, 0}}));
    EXPECT_EQ(m_log->takeText(), L"TURNING DEFLECTION COMP OFF\n");
}

TEST_F(DeflectionTest, ARatioBeyondTheFloatRangeHoldsAtItsLargestValue) {
    // 1e300 fits a double but not a float, whose largest value is about 3.4e38. C++ leaves such a
    // conversion undefined, so the ratio has to be limited first.
    setCurrent(L"Yes", L"1e300", L"1", L"1");
    SetDeflectionCompensation();
    ASSERT_EQ(m_sink.sent().size(), 1u);
    EXPECT_EQ(m_sink.sent()[0].m_data1, std::numeric_limits<float>::max());
}

TEST(ControllerCommandSink, TheBuiltInSinkKeepsOnlyTheLatestCommands) {
    ControllerCommandSink sink;
    for (std::int32_t i = 0; i < 300; ++i)
        sink.send(1000 + i % 62, static_cast<float>(i));
    ASSERT_EQ(sink.sent().size(), ControllerCommandSink::kKeptCommands);
    // The value sent equals the loop index. With 44 at the front and 299 at the back, the latest
    // 256 of 300 commands are left.
    EXPECT_EQ(sink.sent().front().m_data1, 44.0f);
    EXPECT_EQ(sink.sent().back().m_data1, 299.0f);

    ControllerCommandSink installed;
    ControllerCommandSink::install(&installed);
    EXPECT_EQ(&ControllerCommandSink::current(), &installed);
    {
        // A scoped sink takes precedence over the installed one while it lives.
        ZendalInstanceSeam<ControllerCommandSink>::Scoped use(&sink);
        EXPECT_EQ(&ControllerCommandSink::current(), &sink);
    }
    // Takes the pointer back before the local sink it refers to goes out of scope.
    ControllerCommandSink::install(nullptr);
    EXPECT_NE(&ControllerCommandSink::current(), &installed);
}
