#pragma once

#include "SoundPlayer.h"

// Plays WAV files through SDL's audio subsystem, which is opened on the first play and closed with the
// player. Each sound gets a device opened in the file's own format and is queued whole.
class SdlSoundPlayer final : public SoundPlayer {
public:
    SdlSoundPlayer() = default;
    ~SdlSoundPlayer() override;
    SdlSoundPlayer(const SdlSoundPlayer&) = delete;
    SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;

    bool play(const std::string& path) override;
    // SDL keeps an error text per thread that only the thread itself can free.
    void threadEnds() override;

private:
    bool m_audioOpen{false};
};
