#pragma once

#include "FileChooser.h"

#include <string>

// The desktop's file chooser, the program "zenity" looked up on PATH and started with an argument
// vector (never through a shell), so no title, folder or file name can change what runs. Its exit
// status tells the answer: 0 chosen (the paths on its output), 1 cancelled, anything else, or a
// chooser that cannot be started, failed.
class ZenityFileChooser : public FileChooser {
public:
    static constexpr const char* kProgram = "zenity";
    // Between the paths of a multiple selection; a unit no file name holds in practice.
    static constexpr const char* kSeparator = "\x1f";

    explicit ZenityFileChooser(std::string program = kProgram) : m_program(std::move(program)) {}

    Answer choose(const Request& request) override;

    // The argument vector for the request, the program name first.
    std::vector<std::string> arguments(const Request& request) const;

private:
    std::string m_program;
};
