/*
 * Keeps the width in one file-local variable, stored exactly as given.
 */
#include "CurrentLeftRowWidth.h"

namespace {
int gWidth = 0;
}

int CurrentLeftRowWidth() {
    return gWidth;
}

void SetCurrentLeftRowWidth(int width) {
    gWidth = width;
}
