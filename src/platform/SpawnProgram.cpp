/*
 * Starts programs through posix_spawn and later collects the ones that ended. The caller keeps the
 * returned process ids in a list and passes it to ReapFinishedChildren from time to time.
 */
#include "SpawnProgram.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace Vantrel::Platform {

pid_t SpawnProgram(const std::vector<std::string>& arguments, bool searchPath, int* error) {
    if (arguments.empty() || arguments.front().empty()) {
        if (error)
            *error = EINVAL;
        return -1;
    }
    std::vector<char*> argv;
    // The pointers refer to the caller's strings, which outlive the spawn call.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // Display connections, sockets and lock files of ours stay ours.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t child = -1;
    // posix_spawn returns the error number itself, so errno is not consulted.
    const int failure = searchPath ? ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ)
                                   : ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) {
        if (error)
            *error = failure;
        return -1;
    }
    return child;
}

void ReapFinishedChildren(std::vector<pid_t>& children) {
    std::erase_if(children, [](pid_t child) {
        int status = 0;
        const pid_t answer = ::waitpid(child, &status, WNOHANG);
        // waitpid answers 0 for a child still running, which stays listed. ECHILD means there is
        // nothing left to collect under that id, so it is dropped too.
        return answer == child || (answer < 0 && errno == ECHILD);
    });
}

} // namespace Vantrel::Platform
