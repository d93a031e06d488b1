/*
 * Gives a new object its value from the display-format settings at construction; later setting
 * changes do not pass through here.
 */
#include "KvHeightModeCoefficient.h"

#include "DisplayFormatManager.h"

KvHeightModeCoefficient::KvHeightModeCoefficient() {
    // Either flag is enough for "Yes"; the second is asked only when the first is false.
    const bool heightMode =
        DisplayFormatManager::isHeightModeButton() || DisplayFormatManager::isHeightModeButtonActive();
    valueHolder()->fromWideString(heightMode ? L"Yes" : L"No");
}
