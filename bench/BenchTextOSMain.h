#pragma once

#include "NimbralOSMain.h"
#include "NimbralOSXPTextStyle.h"

#include <string>

// A main object with real text styles, for benchmarks that draw labels and titles.
class BenchTextOSMain : public NimbralOSMain {
public:
    SmartCountedPtr<NimbralOSTextStyle> newTextStyle(const std::wstring& name, int size, int flags) override {
        return SmartCountedPtr<NimbralOSTextStyle>(new NimbralOSXPTextStyle(name, size, flags));
    }
};
