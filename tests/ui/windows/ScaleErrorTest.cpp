/*
 * Follows a board's scale error from the hardware to the popup's text. A board double with four
 * channels raises error flags, one run of the frame poll collects them, and the message is put
 * together from a phrase and the names in the channel records. The fixture registers clock, board
 * manager and poll as current instances before a test body runs, so a test only sets flags, polls
 * and reads. The last test builds the popup itself and checks its two buttons.
 */
#include "FormScaleError.h"
#include "FramePoll.h"
#include "StandChannelPoll.h"
#include "WindowsTestSupport.h"
#include "ZendalLayoutFlatButton.h"
#include "ZendiTextManager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <tuple>

namespace {

// A board that reports a scale error on the channels the test names.
class ErringBoard : public Hardware {
public:
    bool isPresent() override { return true; }
    bool channelError(std::int32_t channel) override {
        // The range is tested before the cast, because a negative channel would turn into a huge
        // index. Channels outside 0 to 3 report no error.
        return channel >= 0 && channel < 4 && m_errors[static_cast<std::size_t>(channel)];
    }
    std::int32_t channelCount() override { return 4; }
    std::array<bool, 4> m_errors{};
};

class ScaleErrorTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        writeDataFile("Settings/Vantrel.ini", "[Communication]\nDemo=1\n");
        m_boardManager.emplace(SmartCountedPtr<Hardware>(m_board));
        m_useBoardManager.emplace(&*m_boardManager);
        SetStandReadoutDue(true);
        const wchar_t* const names[] = {L"W", L"X", L"Y", L"Z"};
        for (std::int32_t axis = 0; axis < 4; ++axis)
            m_channels.channelAt(axis)->atKey(ZendalDataGuid(L"ChannelName"))->fromWideString(names[axis]);
    }
    // The registration points into m_boardManager, so it has to go first; the other way round it
    // would refer to a destroyed manager.
    void TearDown() override {
        m_useBoardManager.reset();
        m_boardManager.reset();
        WindowsFixture::TearDown();
    }
    // The poll's frame with errors on these axes.
    void report(std::initializer_list<std::size_t> axes) {
        // Flags are only added here. An axis from an earlier call stays in error until the test
        // clears m_errors itself.
        for (const std::size_t axis : axes)
            m_board->m_errors[axis] = true;
        m_poll.run();
    }

    SmartCountedPtr<ClockOSMain> m_clock{new ClockOSMain};
    OSMainAccess::Scoped m_useClock{m_clock};
    // The fixture keeps its own counted pointer, so a test can change the flags after the manager
    // has been given the board.
    SmartCountedPtr<ErringBoard> m_board{new ErringBoard};
    std::optional<HardwareManager> m_boardManager;
    std::optional<ZendalInstanceSeam<HardwareManager>::Scoped> m_useBoardManager;
    ReadyPoll m_poll;
    // Declared after m_poll and therefore destroyed before it, so the poll is never registered
    // longer than it lives.
    ZendalInstanceSeam<FramePoll>::Scoped m_usePoll{&m_poll};
};

TEST_F(ScaleErrorTest, TheMessageNamesTheReportedChannelsAfterThePhrase) {
    const std::wstring phrase = ZendiTextManager::instance().phraseText(ZendalDataGuid(L"ScaleError"));
    EXPECT_EQ(FormScaleError::messageText(), phrase) << "no error: the phrase alone";
    report({1, 3});
    EXPECT_EQ(FormScaleError::messageText(), phrase + L"X, Z");
    m_poll.acknowledgeScaleErrors();
    // Acknowledging clears the poll's side only; with the flags still up, the next run would find
    // X and Z again besides W.
    m_board->m_errors = {};
    report({0});
    EXPECT_EQ(FormScaleError::messageText(), phrase + L"W");
}

TEST_F(ScaleErrorTest, AReportedChannelWithoutItsRecordThrows) {
    report({2});
    // The records go after the poll has reported channel 2, so the failure comes from looking up
    // the name and not from polling.
    m_channels.clear();
    EXPECT_THROW(FormScaleError::messageText(), BaseException);
}

TEST_F(ScaleErrorTest, TheTwoAnswersSitInTheBottomCorners) {
    const FormScaleError popup(0, 0, 400, 250, 20);
    ASSERT_EQ(popup.children().size(), 2u);
    const auto* disable = dynamic_cast<const ZendalLayoutFlatButton*>(popup.children()[0].get());
    const auto* ok = dynamic_cast<const ZendalLayoutFlatButton*>(popup.children()[1].get());
    ASSERT_TRUE(disable && ok);
    EXPECT_EQ(disable->id().text(), L"SEDisable");
    // With buttons of 128 by 64 and a margin of 10, this one starts at 262,176 and the other at
    // 10,176.
    EXPECT_EQ(std::pair(disable->x(), disable->y()), std::pair(400 - 10 - 128, 250 - 10 - 64));
    EXPECT_EQ(ok->id().text(), L"SEOk");
    EXPECT_EQ(std::pair(ok->x(), ok->y()), std::pair(10, 250 - 10 - 64));
    const NimbralOSColor text = popup.textColour();
    EXPECT_EQ(std::tuple(text.m_red, text.m_green, text.m_blue), std::tuple(255, 255, 255));
}

} // namespace
