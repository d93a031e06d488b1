/*
 * Blocks the calling thread for the length of one sound: load, open a device, queue, start, wait,
 * close. The audio subsystem is held in m_audioOpen across plays, while samples and device belong
 * to a single call and are released before it returns.
 */
#include "SdlSoundPlayer.h"

#include "SharedMemoryLog.h"

#include <SDL.h>

namespace {

constexpr Uint32 kPollMilliseconds = 5;

// A device buffer of about 25 ms: short sounds start and end on time, without a long tail.
Uint16 BufferFrames(int frequency) {
    // Doubles from 256 until the buffer lasts at least 1/40 s or reaches 4096 frames. 8000 Hz
    // stays at 256; 44100 Hz passes 1024 (1024 * 40 = 40960) and ends at 2048.
    Uint16 frames = 256;
    while (frames < 4096 && frames * 40 < frequency)
        frames = static_cast<Uint16>(frames * 2);
    return frames;
}

} // namespace

SdlSoundPlayer::~SdlSoundPlayer() {
    if (m_audioOpen)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSoundPlayer::threadEnds() {
    SDL_TLSCleanup();
}

bool SdlSoundPlayer::play(const std::string& path) {
    if (!m_audioOpen) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            SharedMemoryLog::instance().printf("sound: no audio (%s)\n", SDL_GetError());
            return false;
        }
        // Set only after success, so a failed start is tried again on the next play.
        m_audioOpen = true;
    }
    SDL_AudioSpec format{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &format, &samples, &length)) {
        SharedMemoryLog::instance().printf("sound: cannot load %s (%s)\n", path.c_str(), SDL_GetError());
        return false;
    }
    format.samples = BufferFrames(format.freq);
    // SDL_QueueAudio works only on a device without a callback.
    format.callback = nullptr;
    format.userdata = nullptr;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &format, nullptr, 0);
    if (device == 0) {
        SDL_FreeWAV(samples);
        return false;
    }
    const bool queued = SDL_QueueAudio(device, samples, length) == 0;
    SDL_FreeWAV(samples);
    if (queued) {
        // SDL opens a device paused; starting it after queueing means the samples are already
        // there.
        SDL_PauseAudioDevice(device, 0);
        // The status test ends the wait if the device stops, when the queue would no longer drain.
        while (SDL_GetQueuedAudioSize(device) > 0 && SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_PLAYING)
            SDL_Delay(kPollMilliseconds);
        // The device still holds the last buffer it took from the queue.
        if (format.freq > 0)
            SDL_Delay(static_cast<Uint32>(format.samples) * 1000 / static_cast<Uint32>(format.freq) + 1);
    }
    SDL_CloseAudioDevice(device);
    return queued;
}
