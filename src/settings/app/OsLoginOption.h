#pragma once

// [Options] OsLogin of the settings INI file (default 0), read at the first call and kept for the run:
// above 0 the operators log in through the system's accounts and may sign digitally.
int OsLoginOption();
// The next call reads the INI file again; for tests.
void ForgetOsLoginOption();
