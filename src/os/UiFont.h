#pragma once

#include "NimbralOSTextStyle.h"
#include "OSMainAccess.h"
#include "SmartCountedPtr.h"

// The screens' text face at a size, from the current main object (none set throws, as OSMainAccess does).
inline SmartCountedPtr<NimbralOSTextStyle> UiFont(int size) {
    return OSMainAccess::current()->newTextStyle(L"Segoe UI Semibold", size, 0);
}
