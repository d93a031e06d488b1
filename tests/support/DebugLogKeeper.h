#pragma once

#include "NimbralOSDataServices.h"

#include <string>
#include <vector>

// The layer's services, with the debug log kept for the test to read.
class DebugLogKeeper : public NimbralOSDataServices {
public:
    void writeDebugLog(const std::wstring& text) override { lines.push_back(text); }
    std::vector<std::wstring> lines;
};
