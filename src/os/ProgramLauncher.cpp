#include "ProgramLauncher.h"

#include "SharedMemoryLog.h"
#include "ZendalInstanceSeam.h"
#include "ZendiTextConversion.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

ProgramLauncher& ProgramLauncher::instance() {
    if (ProgramLauncher* fake = ZendalInstanceSeam<ProgramLauncher>::override())
        return *fake;
    static ProgramLauncher launcher;
    return launcher;
}

pid_t ProgramLauncher::start(const std::vector<std::string>& arguments, bool searchPath) {
    reapFinished();
    if (arguments.empty() || arguments.front().empty())
        return -1;
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t child = -1;
    const int failure = searchPath ? posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ)
                                   : posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) {
        SharedMemoryLog::instance().printf("cannot start %s (error %d)\n", argv[0], failure);
        return -1;
    }
    m_children.push_back(child);
    return child;
}

bool ProgramLauncher::isRunning(pid_t child) {
    reapFinished();
    return std::find(m_children.begin(), m_children.end(), child) != m_children.end();
}

void ProgramLauncher::requestClose(pid_t child) {
    if (isRunning(child))
        ::kill(child, SIGTERM);
}

void ProgramLauncher::reapFinished() {
    std::erase_if(m_children, [](pid_t child) {
        int status = 0;
        const pid_t answer = ::waitpid(child, &status, WNOHANG);
        return answer == child || (answer < 0 && errno == ECHILD);
    });
}

std::vector<std::string> SplitCommandArguments(const std::wstring& text) {
    std::vector<std::string> arguments;
    std::wstring current;
    bool inArgument = false;
    bool quoted = false;
    for (const wchar_t unit : text) {
        if (unit == L'"') {
            quoted = !quoted;
            inArgument = true;
            continue;
        }
        if (!quoted && (unit == L' ' || unit == L'\t')) {
            if (inArgument)
                arguments.push_back(Vantrel::Text::ToUtf8(current));
            current.clear();
            inArgument = false;
            continue;
        }
        current += unit;
        inArgument = true;
    }
    if (inArgument)
        arguments.push_back(Vantrel::Text::ToUtf8(current));
    return arguments;
}
