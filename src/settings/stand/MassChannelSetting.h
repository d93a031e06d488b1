#pragma once

// Whether the stand has a mass channel: INI "Settings\Vantrel.ini" [MassChannel] Enabled equal to 1
// (default "0"). Read on the first call and kept for the rest of the run. Never fails.
//
// The display formats need the answer before the stand hardware layer exists, so it is read here.
bool IsMassChannelEnabled();

// Drops the kept answer, so that the next call reads the INI file again. For tests.
void ForgetMassChannelSetting();
