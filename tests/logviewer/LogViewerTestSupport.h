#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace LogViewerTest {

// Generous bounds for work done by other threads and processes; reaching one is a failure.
constexpr auto kPatience = std::chrono::seconds(120);

// Collects what the reader delivers, from its thread, and lets the test wait for a number of lines.
class LineCollector {
public:
    void add(std::vector<std::wstring>&& lines) {
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            for (std::wstring& line : lines)
                m_lines.push_back(std::move(line));
            ++m_batches;
        }
        m_arrived.notify_all();
    }
    bool waitFor(std::size_t count) {
        std::unique_lock<std::mutex> hold(m_lock);
        return m_arrived.wait_for(hold, kPatience, [&] { return m_lines.size() >= count; });
    }
    std::vector<std::wstring> lines() const {
        const std::lock_guard<std::mutex> hold(m_lock);
        return m_lines;
    }

private:
    mutable std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<std::wstring> m_lines;
    std::size_t m_batches = 0;
};

// A program of the build (bin/<name>), found through the folder ctest passes in.
inline std::string BuiltProgram(const std::string& name) {
    const char* folder = std::getenv("VANTREL_TEST_BINARY_DIR");
    return std::string(folder ? folder : "(VANTREL_TEST_BINARY_DIR is not set)") + "/bin/" + name;
}

// Starts a program with extra environment entries ("NAME=value") on top of ours; -1 on failure.
inline pid_t StartProgram(const std::vector<std::string>& arguments,
                          const std::vector<std::string>& extraEnv = {}) {
    std::vector<std::string> environment(extraEnv);
    for (char** entry = environ; *entry; ++entry)
        environment.emplace_back(*entry);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    pid_t child = -1;
    if (::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    return child;
}

// Waits for the child to end; its exit code, or -1 when it did not end in time (it is killed then)
// or ended by a signal.
inline int WaitForExit(pid_t child, std::chrono::milliseconds patience = kPatience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    int status = 0;
    for (;;) {
        const pid_t answer = ::waitpid(child, &status, WNOHANG);
        if (answer == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (answer < 0)
            return -1;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace LogViewerTest
