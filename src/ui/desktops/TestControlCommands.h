#pragma once

#include <functional>
#include <source_location>

// The test-control operations the desktop's commands call beside the pause services of the engine.
// GUI thread only.

// A pause step halts the running test: the paused-by-step flag is set, the run so far is saved and the
// desktop parts are refreshed. Without a test BaseException "operator->() NULL PTR" naming KvTest.
void PauseTestByStep();
// A test held by a pause step goes on: the paused-by-step flag is cleared and, with a test loaded, the
// run that the pause saved is taken back. Without a hold there is no such run, so none is taken.
void ResumeTestByStep();
// Command 1057 with 0, 0, 0: the controller carries on without the extensometer.
void RemoveExtensometerCommand();

// The return of the crosshead to where the last height-mode move began; the height mode popup's owner
// installs it at start-up, until then nothing moves. An empty function removes it.
void InstallHeightModeRetract(std::function<void()> retract,
                              std::source_location where = std::source_location::current());
void RetractToStartOfHeightModeMove();
