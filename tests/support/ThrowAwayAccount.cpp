/*
 * Creates and deletes a local account by running the system's account tools as child processes,
 * without a shell. The constructor adds the account and then sets its password, each step only if
 * the one before succeeded. The destructor deletes whatever was added, even when the password step
 * failed.
 */
#include "ThrowAwayAccount.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace {

// Runs a program by path with its arguments, optionally feeding it one line; true when it exits 0.
bool Run(const std::vector<std::string>& arguments, const std::string& input = std::string()) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    // The child must not keep the write end, or it would never see the end of its input.
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[0]);
    if (spawned == 0 && !input.empty())
        (void)!::write(pipeEnds[1], input.data(), input.size());
    ::close(pipeEnds[1]);
    if (spawned != 0)
        return false;
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return false;
    // A child ended by a signal counts as failed, as does a non-zero exit code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

ThrowAwayAccount::ThrowAwayAccount(const std::string& name, const std::string& password) : m_name(name) {
    m_added = canMake() && Run({"/usr/sbin/useradd", "-M", "-N", "-s", "/usr/sbin/nologin", m_name});
    // chpasswd reads "name:password" lines from its input, which keeps the password out of the
    // argument list.
    m_made = m_added && Run({"/usr/sbin/chpasswd"}, m_name + ":" + password + "\n");
}

ThrowAwayAccount::~ThrowAwayAccount() {
    if (m_added)
        Run({"/usr/sbin/userdel", m_name});
}

bool ThrowAwayAccount::canMake() {
    return ::geteuid() == 0;
}
