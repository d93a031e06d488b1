#pragma once

#include <string_view>

// Where the emulated controller writes its debug-log lines (UTF-8, each ending in a newline). The
// default sends them to the shared-memory debug log; tests collect them instead.
class DemoStageLog {
public:
    virtual ~DemoStageLog() = default;
    virtual void write(std::string_view text);
};
