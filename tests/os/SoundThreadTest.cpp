/*
 * Checks the thread that plays sounds in the background, and the SDL player behind it. A fake
 * player holds its first sound until it is released, so a test can place further requests exactly
 * while that sound is playing. The thread owns the player; the tests keep a reference to it and
 * use that only while the thread object exists.
 */
#include "SoundThread.h"
#include "SdlSoundPlayer.h"
#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <vector>

namespace {

// An upper limit for a broken run; a passing test goes on as soon as the expected sound has
// started.
constexpr auto kPatience = std::chrono::seconds(20);

// Records what it plays; the first sound lasts until the test lets it end.
class FakeSoundPlayer final : public SoundPlayer {
public:
    // Notes the path and wakes the test first, then blocks. Waiting gives up the lock, so the test
    // can look at the list meanwhile. A second sound satisfies the condition by itself and returns
    // at once.
    bool play(const std::string& path) override {
        std::unique_lock<std::mutex> hold(m_lock);
        m_played.push_back(path);
        m_changed.notify_all();
        m_changed.wait(hold, [this] { return m_released || m_played.size() > 1; });
        return true;
    }
    bool waitForPlays(std::size_t count) {
        std::unique_lock<std::mutex> hold(m_lock);
        return m_changed.wait_for(hold, kPatience, [&] { return m_played.size() >= count; });
    }
    void releaseFirst() {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_released = true;
        // The playing thread and the test wait on the same condition variable, so all waiters are
        // woken and each checks its own condition.
        m_changed.notify_all();
    }
    std::vector<std::string> played() {
        // Returns a copy made under the lock, because the sound thread may still be adding to the
        // list.
        const std::lock_guard<std::mutex> hold(m_lock);
        return m_played;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::string> m_played;
    bool m_released = false;
};

// Low byte first, as WAV files need it: 0x1234 is written as 34 12.
void Put16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void Put32(std::string& out, std::uint32_t value) {
    Put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(value >> 16));
}

// A mono 16-bit PCM file of `frames` samples of a square wave.
std::string MakeWav(std::uint32_t rate, std::uint32_t frames) {
    std::string samples;
    // The level changes every 20 samples, so one full wave takes 40; at 8000 samples a second that
    // is 200 Hz.
    for (std::uint32_t i = 0; i < frames; ++i)
        Put16(samples, (i / 20) % 2 ? 0x2000 : 0xE000);
    std::string file = "RIFF";
    // The size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for
    // the data header, then the samples. With 160 frames that is 36 + 320 = 356.
    Put32(file, 36 + static_cast<std::uint32_t>(samples.size()));
    file += "WAVEfmt ";
    Put32(file, 16);
    Put16(file, 1);
    Put16(file, 1);
    Put32(file, rate);
    Put32(file, rate * 2);
    Put16(file, 2);
    Put16(file, 16);
    file += "data";
    Put32(file, static_cast<std::uint32_t>(samples.size()));
    return file + samples;
}

} // namespace

TEST(SoundThreadTest, RequestsDuringAPlaybackPlayTheLatestOnceAfterIt) {
    auto owned = std::make_unique<FakeSoundPlayer>();
    FakeSoundPlayer& player = *owned;
    SoundThread thread(std::move(owned));
    thread.start();

    ASSERT_TRUE(thread.request(L"Press.wav"));
    // The first sound must have begun before the next two requests; otherwise they could replace
    // it in the slot.
    ASSERT_TRUE(player.waitForPlays(1));
    thread.request(L"TestComplete.wav");
    thread.request(L"TestFail.wav");
    player.releaseFirst();
    // TestFail has overwritten TestComplete in the single slot, so just one more sound follows.
    // Waiting for it before join() keeps the end of the thread from overtaking it.
    ASSERT_TRUE(player.waitForPlays(2));
    thread.join();

    EXPECT_EQ(player.played(), (std::vector<std::string>{"sounds/Press.wav", "sounds/TestFail.wav"}));
}

// The case with the emoji has 7 + 247 + 1 = 255 characters but 256 UTF-16 units, so it is refused
// only if units are counted.
TEST(SoundThreadTest, NameTooLongForTheSlotIsRefusedNotCut) {
    auto owned = std::make_unique<FakeSoundPlayer>();
    FakeSoundPlayer& player = *owned;
    SoundThread thread(std::move(owned));
    thread.start();

    // "sounds/" is 7 units: 248 more fill the 255 the slot holds; one more does not fit.
    EXPECT_FALSE(thread.request(std::wstring(249, L'a')));
    // A character beyond the basic plane takes two UTF-16 units.
    EXPECT_FALSE(thread.request(std::wstring(247, L'a') + L"\U0001F50A"));
    EXPECT_TRUE(thread.request(std::wstring(248, L'a')));
    ASSERT_TRUE(player.waitForPlays(1));
    player.releaseFirst();
    thread.join();
    // A single entry also shows that the refused names left nothing behind to be played.
    EXPECT_EQ(player.played(), std::vector<std::string>{"sounds/" + std::string(248, 'a')});
}

TEST(SoundThreadTest, StopEndsAWaitingThreadWithoutPlaying) {
    auto owned = std::make_unique<FakeSoundPlayer>();
    FakeSoundPlayer& player = *owned;
    SoundThread thread(std::move(owned));
    thread.start();
    // The thread has no request and is waiting, so stop() has to wake it, or join() would never
    // return.
    thread.stop();
    thread.join();
    EXPECT_FALSE(thread.isRunning());
    EXPECT_TRUE(player.played().empty());
}

class SdlSoundPlayerTest : public TempDataFolder {};

TEST_F(SdlSoundPlayerTest, PlaysAWavFileThroughTheDummyDriverAndRefusesAMissingOne) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string path = dataDir() + "/beep.wav";
    // 160 samples at 8000 a second last only 20 ms.
    writeDataFile("beep.wav", MakeWav(8000, 160));
    writeDataFile("broken.wav", "RIFF\x04\0\0\0WAVE");

    SdlSoundPlayer player;
    EXPECT_TRUE(player.play(path));
    EXPECT_FALSE(player.play(dataDir() + "/missing.wav"));
    EXPECT_FALSE(player.play(dataDir() + "/broken.wav"));
    // The same player must still work after the two refusals.
    EXPECT_TRUE(player.play(path));
}
