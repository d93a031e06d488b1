/*
 * Holds one flag, private to these functions, without any locking.
 */
#include "KeypadOpen.h"

namespace {
bool gOpen = false;
}

bool KeypadOpen() {
    return gOpen;
}

void SetKeypadOpen(bool open) {
    gOpen = open;
}
