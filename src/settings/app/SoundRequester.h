#pragma once

#include <string>

// Where the sound players hand a sound file: by default the sound thread of the shell (RequestSound),
// which plays it from the "sounds" folder and returns at once. Tests put a double in its place
// (ZendalInstanceSeam), so nothing here needs an audio device. GUI thread only.
class SoundRequester {
public:
    SoundRequester() = default;
    SoundRequester(const SoundRequester&) = delete;
    SoundRequester& operator=(const SoundRequester&) = delete;
    virtual ~SoundRequester() = default;

    // A test double, else the one that passes every file to the sound thread.
    static SoundRequester& instance();

    virtual void requestSound(const std::wstring& fileName);
};
