#pragma once

// Whether the TTL extensometer is in use: INI "Settings\Vantrel.ini" [Hardware] TTLExtEnable equal to 1
// (default "0"). Read on the first call and kept for the rest of the run; the sample intake, the
// extensometer channel and the board's stream callback all read this one answer. Never fails.
bool IsTtlExtensometerEnabled();

// Reads the key again and keeps the new answer (the board's extensometer set-up does so).
bool RefreshTtlExtensometerSetting();

// Drops the kept answer, so the next call reads the INI file again. For tests.
void ForgetTtlExtensometerSetting();
