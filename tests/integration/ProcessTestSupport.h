#pragma once

// Starting the built programs as child processes, waiting for them and cleaning up after them.

#include "MonotonicClock.h"
#include "TempDataFolder.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace ProcessTest {

// Generous: sanitizer builds on a loaded machine start slowly. Nothing here measures speed.
inline constexpr int kPatience = 60000;

inline bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

// The child's environment: ours (the test's private data and runtime folders included), headless unless
// `extra` names a video driver, with `extra` ("NAME=value" entries) in place of any inherited entry of
// the same name.
inline std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> replaced = {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="};
    for (const std::string& entry : extra)
        replaced.push_back(entry.substr(0, entry.find('=') + 1));
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (std::any_of(replaced.begin(), replaced.end(),
                        [&text](const std::string& name) { return StartsWith(text, name); }))
            continue;
        environment.push_back(text);
    }
    if (std::none_of(extra.begin(), extra.end(),
                     [](const std::string& entry) { return StartsWith(entry, "SDL_VIDEODRIVER="); }))
        environment.push_back("SDL_VIDEODRIVER=offscreen");
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
}

// Starts the program in `folder` with stderr to `errorFile`, stdout to nothing and the environment above; 0
// when it could not be started. The program is killed when the test process ends, however it ends: a
// crashed test leaves nothing running.
inline pid_t Start(const std::string& program, const std::string& folder, const std::string& errorFile,
                   const std::vector<std::string>& extraEnvironment = {}) {
    std::vector<std::string> environment = ChildEnvironment(extraEnvironment);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string name = program;
    char* argv[] = {name.data(), nullptr};
    // The child reports a failed start through the pipe; a successful exec closes it unwritten.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return 0;
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        int failure = 0;
        if (::getppid() != parent)
            failure = ESRCH;
        else if (::chdir(folder.c_str()) != 0)
            failure = errno;
        const int errors = failure ? -1 : ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Not the test's own output: a child left behind would keep ctest waiting on it.
        const int nothing = failure ? -1 : ::open("/dev/null", O_WRONLY);
        if (!failure && (errors < 0 || nothing < 0 || ::dup2(errors, STDERR_FILENO) < 0 ||
                         ::dup2(nothing, STDOUT_FILENO) < 0))
            failure = errno;
        if (!failure) {
            ::execve(program.c_str(), argv, envp.data());
            failure = errno;
        }
        [[maybe_unused]] const ssize_t written = ::write(report[1], &failure, sizeof failure);
        ::_exit(127);
    }
    ::close(report[1]);
    if (pid < 0) {
        ::close(report[0]);
        return 0;
    }
    int failure = 0;
    ssize_t got = 0;
    do
        got = ::read(report[0], &failure, sizeof failure);
    while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got == 0)
        return pid;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return 0;
}

// The exit code, 128 + signal when killed, or nothing when it is still running after the time-out.
inline std::optional<int> WaitForExit(pid_t pid, int timeoutMs) {
    const int handle = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (handle >= 0) {
        pollfd exited{handle, POLLIN, 0};
        const int ready = ::poll(&exited, 1, timeoutMs);
        ::close(handle);
        if (ready <= 0)
            return std::nullopt;
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return std::nullopt;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}

// True once the process has its handler for the signal in place (SDL turns SIGTERM into a quit).
inline bool WaitForHandler(pid_t pid, int signal, int timeoutMs) {
    const std::uint32_t start = Vantrel::Platform::MonotonicMilliseconds();
    while (Vantrel::Platform::ElapsedTicks(start, Vantrel::Platform::MonotonicMilliseconds()) <
           static_cast<std::uint32_t>(timeoutMs)) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (!StartsWith(line, "SigCgt:"))
                continue;
            const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
            if ((caught >> (signal - 1)) & 1)
                return true;
        }
        ::usleep(10000);
    }
    return false;
}

// The whole file, or "" when it cannot be read.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace ProcessTest

// A fresh data folder per test and the processes the test started, killed at its end when still running.
class ProcessTestSupport : public TempDataFolder {
protected:
    void TearDown() override {
        for (pid_t pid : m_started) {
            ::kill(pid, SIGKILL);
            ProcessTest::WaitForExit(pid, ProcessTest::kPatience);
        }
        TempDataFolder::TearDown();
    }

    // Starts the program as ProcessTest::Start does and keeps it for the clean-up.
    pid_t start(const std::string& program, const std::string& folder, const std::string& errorFile,
                const std::vector<std::string>& extraEnvironment = {}) {
        const pid_t pid = ProcessTest::Start(program, folder, errorFile, extraEnvironment);
        if (pid > 0)
            m_started.push_back(pid);
        return pid;
    }

    // As ProcessTest::WaitForExit with the patience; a process that ended needs no clean-up.
    std::optional<int> waitForExit(pid_t pid) {
        const std::optional<int> code = ProcessTest::WaitForExit(pid, ProcessTest::kPatience);
        if (code)
            std::erase(m_started, pid);
        return code;
    }

private:
    std::vector<pid_t> m_started;
};
