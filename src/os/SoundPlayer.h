#pragma once

#include <string>

// Plays one sound file to its end before returning. The sound thread owns one; tests give it a fake.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // The path is UTF-8; false when the file could not be played.
    virtual bool play(const std::string& path) = 0;
    // The playing thread ends: what the player keeps for that thread is released.
    virtual void threadEnds() {}
};
