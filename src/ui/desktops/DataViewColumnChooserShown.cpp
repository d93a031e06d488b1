/*
 * Keeps the flag in one file-local variable behind a getter and setter.
 */
#include "DataViewColumnChooserShown.h"

namespace {
bool gOpen = false;
}

bool IsDataViewColumnChooserShown() {
    return gOpen;
}

void SetDataViewColumnChooserShown(bool open) {
    gOpen = open;
}
