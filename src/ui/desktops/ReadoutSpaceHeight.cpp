/*
 * Keeps one process-wide height, stored unchecked and returned as last set.
 */
#include "ReadoutSpaceHeight.h"

namespace {
int gHeight = 0;
}

int ReadoutSpaceHeight() {
    return gHeight;
}

void SetReadoutSpaceHeight(int height) {
    gHeight = height;
}
