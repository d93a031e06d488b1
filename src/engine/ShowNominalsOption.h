#pragma once

// [Tests] ShowNominals of the settings INI file is 1. Read on first use and kept for the rest of the run,
// so a later change of the file shows only after a restart. GUI thread only.
bool ShowNominalsOption();
// The next call reads the file again; for tests only.
void ForgetShowNominalsOption();
