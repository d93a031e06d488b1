/*
 * Runs the desktop's chooser as a child process and turns its output and exit status into an
 * Answer. choose() gets the command line from arguments(), spawns the program with its standard
 * output on a pipe, reads that to the end, reaps the child and lets Paths() split the text.
 * Reading has to come before waiting, because a child blocked on a full pipe would never exit.
 * Failures fill m_error and leave the outcome at the value a new Answer has.
 */
#include "ZenityFileChooser.h"

#include "ZendiTextConversion.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kCancelled = 1;

std::string Narrow(const std::wstring& text) {
    return Vantrel::Text::ToUtf8(text);
}

// The output split at the separator (or, for one path, at the line end), empty parts dropped.
std::vector<std::wstring> Paths(std::string output, bool multiple) {
    // The chooser ends its output with a line end, which would otherwise become part of the last
    // path.
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    std::vector<std::wstring> paths;
    // A single path is kept whole, even if it contains the separator.
    if (!multiple) {
        if (!output.empty())
            paths.push_back(Vantrel::Text::FromUtf8(output));
        return paths;
    }
    std::size_t start = 0;
    // For /a, separator, /b the first pass takes 2 characters and moves start to 3; the second
    // finds no separator, takes the rest and leaves the loop.
    while (start <= output.size()) {
        const std::size_t end = output.find(ZenityFileChooser::kSeparator, start);
        const std::string part =
            output.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!part.empty())
            paths.push_back(Vantrel::Text::FromUtf8(part));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return paths;
}

// Closes both ends of a pipe when it goes.
struct Pipe {
    int fds[2] = {-1, -1};
    ~Pipe() {
        for (const int fd : fds) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    // Resetting the entry keeps the destructor from closing the same number again, which might by
    // then belong to another file.
    void closeEnd(int index) {
        ::close(fds[index]);
        fds[index] = -1;
    }
};

} // namespace

std::vector<std::string> ZenityFileChooser::arguments(const Request& request) const {
    // Each element reaches the program as one argument, so spaces and quotes in it need no
    // escaping.
    std::vector<std::string> arguments{m_program, "--file-selection"};
    if (!request.m_title.empty())
        arguments.push_back("--title=" + Narrow(request.m_title));
    if (request.m_kind == Kind::Folder)
        arguments.emplace_back("--directory");
    if (request.m_kind == Kind::Save) {
        arguments.emplace_back("--save");
        if (request.m_confirmOverwrite)
            arguments.emplace_back("--confirm-overwrite");
    }
    if (request.m_multiple) {
        arguments.emplace_back("--multiple");
        arguments.push_back(std::string("--separator=") + kSeparator);
    }
    // An absolute initial name wins over the folder. Folder /tmp with name a.png gives /tmp/a.png,
    // and with no name /tmp/, which points at the folder itself. A relative name without a folder
    // is dropped.
    std::string start;
    if (!request.m_initialName.empty() && request.m_initialName.front() == L'/')
        start = Narrow(request.m_initialName);
    else if (!request.m_initialFolder.empty())
        start = Narrow(request.m_initialFolder) + "/" + Narrow(request.m_initialName);
    if (!start.empty())
        arguments.push_back("--filename=" + start);
    // Zenity expects a label, a bar and then patterns parted by spaces, as in Images | *.png
    // *.jpg.
    for (const Filter& filter : request.m_filters)
        arguments.push_back("--file-filter=" + Narrow(filter.m_text) + " | " + Narrow(filter.m_pattern));
    return arguments;
}

FileChooser::Answer ZenityFileChooser::choose(const Request& request) {
    Answer answer;
    // argv points into these strings, so they must live unchanged until the spawn call returns.
    std::vector<std::string> vector = arguments(request);
    std::vector<char*> argv;
    for (std::string& argument : vector)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    Pipe output;
    // The close-on-exec flag keeps both pipe ends from leaking into the child; the copy made on
    // its standard output does not inherit the flag and stays open.
    if (::pipe2(output.fds, O_CLOEXEC) != 0) {
        answer.m_error = L"No pipe for the file chooser";
        return answer;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output.fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t child = 0;
    // The call returns the error number instead of setting errno, which is why strerror() gets its
    // result.
    const int spawned = ::posix_spawnp(&child, m_program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        answer.m_error = L"No file chooser could be started (" + Vantrel::Text::FromUtf8(m_program) + L": " +
                         Vantrel::Text::FromUtf8(std::strerror(spawned)) + L")";
        return answer;
    }
    // While the parent holds a write end, the read loop would never see the end of the output.
    output.closeEnd(1);

    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(output.fds[0], buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(count));
    }
    int status = 0;
    pid_t waited = -1;
    do {
        waited = ::waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    // A child killed by a signal has no exit status to interpret.
    if (waited < 0 || !WIFEXITED(status)) {
        answer.m_error = L"The file chooser ended abnormally";
        return answer;
    }
    const int code = WEXITSTATUS(status);
    if (code == kCancelled) {
        answer.m_outcome = Outcome::Cancelled;
        return answer;
    }
    answer.m_paths = Paths(text, request.m_multiple);
    // Exit status 0 without a path counts as a failure too, and any paths printed before a failing
    // exit are discarded, so Chosen comes with at least one path.
    if (code != 0 || answer.m_paths.empty()) {
        answer.m_error = L"The file chooser failed (exit status " + std::to_wstring(code) + L")";
        answer.m_paths.clear();
        return answer;
    }
    answer.m_outcome = Outcome::Chosen;
    return answer;
}
