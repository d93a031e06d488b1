#include "EditorLauncher.h"

#include <cerrno>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace Vantrel::LogViewer {

namespace {

std::vector<std::string> SplitOnBlanks(const char* text) {
    std::vector<std::string> words;
    if (!text)
        return words;
    std::string word;
    for (const char* at = text; *at; ++at) {
        if (*at == ' ' || *at == '\t') {
            if (!word.empty())
                words.push_back(std::move(word));
            word.clear();
            continue;
        }
        word += *at;
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

} // namespace

std::vector<std::string> EditorLauncher::editorArguments(const std::string& path) {
    std::vector<std::string> arguments = SplitOnBlanks(std::getenv("VISUAL"));
    if (arguments.empty())
        arguments = SplitOnBlanks(std::getenv("EDITOR"));
    if (arguments.empty())
        arguments.push_back("xdg-open");
    arguments.push_back(path);
    return arguments;
}

pid_t EditorLauncher::open(const std::string& path) {
    reapFinished();
    const std::vector<std::string> arguments = editorArguments(path);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // The editor gets none of our descriptors (the display connection, the log's sockets and locks).
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t child = -1;
    const int failed = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return -1;
    m_children.push_back(child);
    return child;
}

void EditorLauncher::reapFinished() {
    std::erase_if(m_children, [](pid_t child) {
        int status = 0;
        const pid_t answer = ::waitpid(child, &status, WNOHANG);
        return answer == child || (answer < 0 && errno == ECHILD);
    });
}

} // namespace Vantrel::LogViewer
