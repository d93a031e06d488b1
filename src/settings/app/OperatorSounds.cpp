/*
 * Maps each operator event to a switch key and a sound file, and lets one helper decide whether
 * the file is requested.
 */
#include "OperatorSounds.h"

#include "QuorbitSoundManager.h"
#include "SoundRequester.h"

namespace {

void PlayWhenEnabled(const wchar_t* key, const wchar_t* fileName) {
    // The switch is asked at each call, so a changed setting counts from the next sound on.
    if (!QuorbitSoundManager::instance().isSoundEnabled(ZendalDataGuid(key)))
        return;
    SoundRequester::instance().requestSound(fileName);
}

} // namespace

void PlayEnabledButtonPressSound() {
    PlayWhenEnabled(QuorbitSoundManager::kButtonPressKey, L"Press.wav");
}

void PlayTestPassSound() {
    PlayWhenEnabled(QuorbitSoundManager::kTestPassKey, L"TestComplete.wav");
}

void PlayTestFailSound() {
    PlayWhenEnabled(QuorbitSoundManager::kTestFailKey, L"TestFail.wav");
}

void PlayTestStopSound(bool withError) {
    if (withError) {
        PlayTestFailSound();
        return;
    }
    PlayTestPassSound();
}
