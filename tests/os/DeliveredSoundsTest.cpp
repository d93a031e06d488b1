/*
 * Asks a real sound thread for three sounds by name, with a recorder in place of the audible
 * player, and checks the files behind the paths it receives. The recorder hands each path from the
 * sound thread to the test under a lock and a condition variable. The test joins that path to the
 * folder of the running executable, loads the file with SDL and measures its length and loudness.
 * Requests go one at a time, so the path at an index belongs to the name at the same index.
 */
#include "SoundThread.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Records the paths the sound thread plays.
class PathRecorder final : public SoundPlayer {
public:
    bool play(const std::string& path) override {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_paths.push_back(path);
        m_played.notify_all();
        return true;
    }
    // Blocks until more than index paths have arrived, at most 20 seconds; a timeout gives an
    // empty string, which the test reports as nothing played.
    std::string waitForPath(std::size_t index) {
        std::unique_lock<std::mutex> hold(m_lock);
        m_played.wait_for(hold, std::chrono::seconds(20), [&] { return m_paths.size() > index; });
        return index < m_paths.size() ? m_paths[index] : std::string();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_played;
    std::vector<std::string> m_paths;
};

// The folder of the built programs, where the demonstration run starts the main program.
std::string ProgramFolder() {
    char buffer[PATH_MAX] = {};
    // The link's text comes without a terminating zero, so the string is built from the returned
    // length; a failure, -1, gives an empty one.
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    const std::string self(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
    return self.substr(0, self.rfind('/'));
}

} // namespace

// The three sounds the program plays are delivered where the sound thread looks for them from the folder
// the program runs in, and each is a short, quiet, readable WAV file.
TEST(DeliveredSoundsTest, EachSoundThePlayerAsksForLoadsFromTheProgramFolder) {
    auto recorder = std::make_unique<PathRecorder>();
    // The reference is taken before the move, which leaves recorder null.
    PathRecorder& paths = *recorder;
    SoundThread thread(std::move(recorder));
    thread.start();
    const std::vector<std::wstring> names = {L"Press.wav", L"TestComplete.wav", L"TestFail.wav"};
    for (std::size_t index = 0; index < names.size(); ++index) {
        ASSERT_TRUE(thread.request(names[index]));
        const std::string path = paths.waitForPath(index);
        ASSERT_FALSE(path.empty()) << "the thread played nothing";
        const std::string file = ProgramFolder() + "/" + path;
        SDL_AudioSpec format{};
        Uint8* samples = nullptr;
        Uint32 length = 0;
        ASSERT_TRUE(SDL_LoadWAV(file.c_str(), &format, &samples, &length)) << file << ": " << SDL_GetError();
        EXPECT_EQ(format.format, AUDIO_S16LSB) << file;
        // The length is in bytes and a sample takes two per channel: 11025 bytes of mono at 22050
        // a second last 0.25 seconds.
        const double seconds = static_cast<double>(length) / (2.0 * format.channels * format.freq);
        EXPECT_GT(seconds, 0.01) << file;
        EXPECT_LT(seconds, 1.0) << file << ": a sound at a press or a test's end is short";
        int peak = 0;
        // Joins two bytes, low one first, into a signed sample; the condition skips an odd last
        // byte. The absolute value is taken as int, where 32768 fits.
        for (Uint32 at = 0; at + 1 < length; at += 2)
            peak = std::max(peak, std::abs(static_cast<int>(
                                      static_cast<std::int16_t>(samples[at] | (samples[at + 1] << 8)))));
        EXPECT_GT(peak, 1000) << file << ": heard";
        EXPECT_LT(peak, 16384) << file << ": never louder than half of full scale";
        SDL_FreeWAV(samples);
    }
    thread.join();
}
