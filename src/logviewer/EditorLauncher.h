#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace Vantrel::LogViewer {

// Opens a text file in the user's editor: $VISUAL, else $EDITOR, else xdg-open. The variable is split
// on blanks into an argument vector and the file is added as the last argument; nothing goes through
// a shell, so no file name or variable can change what runs beyond naming the program.
class EditorLauncher {
public:
    virtual ~EditorLauncher() = default;

    // The argument vector for `path` under the current environment.
    static std::vector<std::string> editorArguments(const std::string& path);

    // Starts the editor; answers its process id, or -1 when it could not be started.
    virtual pid_t open(const std::string& path);
    // Collects editors that have ended, so none is left a zombie.
    void reapFinished();

private:
    std::vector<pid_t> m_children;
};

} // namespace Vantrel::LogViewer
