#pragma once

#include <cstdlib>
#include <string>
#include <unistd.h>

// A runtime folder of the benchmark's own, so that programs the user runs (a viewer, a stage) see
// nothing of it and cannot change what is measured.
inline void UsePrivateRuntimeFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/vantrel-bench-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made ? made : "/tmp/vantrel-bench");
    }();
    ::setenv("VANTREL_RUNTIME_DIR", folder.c_str(), 1);
}
