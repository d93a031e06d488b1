#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// Starts outside programs from an argument vector, never through a shell, and keeps track of the
// children it started so none is left a zombie. The base class is the real launcher; tests put a double
// in its place through ZendalInstanceSeam<ProgramLauncher>.
class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;

    static ProgramLauncher& instance();

    // Starts `arguments[0]` (a path, or a name looked up in PATH when `searchPath` is set) with the
    // arguments. The child inherits no descriptor above standard error. Answers the process id, or -1.
    virtual pid_t start(const std::vector<std::string>& arguments, bool searchPath);
    // Whether a child started here is still running.
    virtual bool isRunning(pid_t child);
    // Asks a child started here to close (SIGTERM).
    virtual void requestClose(pid_t child);

private:
    void reapFinished();

    std::vector<pid_t> m_children;
};

// Splits a parameter text into arguments: blanks separate, double quotes group blanks into one argument
// and are removed. Nothing else is interpreted.
std::vector<std::string> SplitCommandArguments(const std::wstring& text);
