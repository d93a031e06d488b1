#pragma once

#include <cstdio>
#include <string>

// The standard output of a command line; empty when it cannot run.
inline std::string CommandOutput(const std::string& command) {
    std::string text;
    if (FILE* const pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            text += buffer;
        ::pclose(pipe);
    }
    return text;
}
