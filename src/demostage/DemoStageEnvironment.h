#pragma once

#include <filesystem>
#include <string>

class DemoStageLog;
class DemoStageRandom;

namespace Vantrel::Platform {
class TickSource;
}

// What the emulated controller takes from outside: the tick clock, the noise source, the debug log,
// and where its settings and profiles live. The referenced objects outlive the controller.
struct DemoStageEnvironment {
    const Vantrel::Platform::TickSource& m_clock;
    DemoStageRandom& m_random;
    DemoStageLog& m_log;
    std::wstring m_settingsFile;           // the INI file, resolved in the data folder
    std::filesystem::path m_profileFolder; // the folder of the two profile files; empty: the current one
};
