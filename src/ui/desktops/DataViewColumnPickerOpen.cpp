/*
 * Keeps one flag for the whole program behind a getter and a setter.
 */
#include "DataViewColumnPickerOpen.h"

namespace {
bool gOpen = false;
}

bool DataViewColumnPickerOpen() {
    return gOpen;
}

void SetDataViewColumnPickerOpen(bool open) {
    gOpen = open;
}
