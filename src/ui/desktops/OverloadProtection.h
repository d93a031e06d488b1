#pragma once

#include "Timer.h"

#include <string>

// The load cell's overload protection as the operator switches it off with the installation's service
// code: once off it stays off for the rest of the run, and the readout blinks its load bar on the timer.
// GUI thread only.

// The INI key of the service code in [Security]; a clear code there is replaced by its hash when it is
// first read. Without a code nothing switches the protection off.
inline constexpr const wchar_t* kOverloadServiceCodeKey = L"OverloadServiceCode";

// Whether the typed text is the installation's service code (the whole text).
bool IsOverloadServiceCode(const std::wstring& typed);

bool OverloadProtectionDisabledFlag();
// Command 1052 with 0, 0, 0, the flag set and the blink timer started with 0.5 s.
void DisableOverloadProtection();
Vantrel::CommonData::Timer& OverloadBlinkTimer();

// Back to the start of a run. For tests.
void ResetOverloadProtectionState();
