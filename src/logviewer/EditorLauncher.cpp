/*
 * Builds the editor's command line from the environment, starts it and remembers the process id,
 * so that a later call can collect the ended child.
 */
#include "EditorLauncher.h"

#include "SpawnProgram.h"

#include <cstdlib>

namespace Vantrel::LogViewer {

namespace {

// Runs of blanks make no empty words: "vim  -R" gives "vim" and "-R". Quotes have no special
// meaning, so a program path with a blank in it is split.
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
    // A variable that is unset, empty or only blanks yields no words and passes the choice on.
    if (arguments.empty())
        arguments = SplitOnBlanks(std::getenv("EDITOR"));
    if (arguments.empty())
        arguments.push_back("xdg-open");
    arguments.push_back(path);
    return arguments;
}

pid_t EditorLauncher::open(const std::string& path) {
    // Each new start also clears away editors that have ended since the last one.
    reapFinished();
    const pid_t child = Vantrel::Platform::SpawnProgram(editorArguments(path), true);
    if (child < 0)
        return -1;
    m_children.push_back(child);
    return child;
}

void EditorLauncher::reapFinished() {
    Vantrel::Platform::ReapFinishedChildren(m_children);
}

} // namespace Vantrel::LogViewer
