#pragma once

// The players of the operator's sounds. Each asks its switch in the sound catalogue
// (QuorbitSoundManager, made on first use) and, when it is exactly "Yes", hands its file to the sound
// thread (SoundRequester), which plays it while the caller goes on. Otherwise nothing plays. GUI thread.

// "Press.wav" when "SoundButtonPress" is on. The window framework's press calls
// LayoutHost::playButtonPressSound; the product's host answers it with this.
void PlayEnabledButtonPressSound();
// "TestComplete.wav" when "TestPassSound" is on.
void PlayTestPassSound();
// "TestFail.wav" when "TestFailSound" is on.
void PlayTestFailSound();
// What a stopping test plays: the fail sound when it stops with an error, else the pass sound; never
// both.
void PlayTestStopSound(bool withError);
