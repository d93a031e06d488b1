#pragma once

#include "DesktopManager.h"
#include "ZendalDataGuid.h"
#include "ZendalDataUnicodeString.h"

// The current desktop's field of the item, read as an integer.
inline int DesktopInteger(const wchar_t* item) {
    return ZendalDataUnicodeString(DesktopManager::instance().desktop()->fieldText(ZendalDataGuid(item)))
        .toInt();
}
