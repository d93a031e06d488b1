#pragma once

#include "SmartCountedPtr.h"

class NimbralOSXPMain;

// The life of the main program on its main object, as the entry point drives it: the window procedure
// installed, the product's start-up, its main loop until the main window closes, and its shut-down.
// Throws what the start-up throws (no display, for one); the procedure is uninstalled then too.
// The in-process tests of the whole program run the same.
int RunMainProgram(const SmartCountedPtr<NimbralOSXPMain>& osMain);
