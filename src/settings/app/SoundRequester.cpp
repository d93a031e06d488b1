/*
 * Passes requested sound files on to RequestSound through one object that is made at the first
 * request, unless a test double is installed.
 */
#include "SoundRequester.h"

#include "SoundThread.h"
#include "ZendalInstanceSeam.h"

SoundRequester& SoundRequester::instance() {
    if (SoundRequester* const fake = ZendalInstanceSeam<SoundRequester>::override())
        return *fake;
    // Made with new and not deleted, so a request during program exit still finds a live object.
    static SoundRequester* const toSoundThread = new SoundRequester();
    return *toSoundThread;
}

void SoundRequester::requestSound(const std::wstring& fileName) {
    RequestSound(fileName);
}
