/*
 * Defines the closed flag that threads share; it starts false.
 */
#include "MainWindowClosed.h"

std::atomic<bool> gMainWindowClosed{false};
