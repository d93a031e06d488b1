/*
 * Starts child programs and keeps their ids in a list that is swept of ended children before each
 * start and each question about a child; a separate function splits a parameter text into
 * arguments.
 */
#include "ProgramLauncher.h"

#include "SharedMemoryLog.h"
#include "SpawnProgram.h"
#include "ZendalInstanceSeam.h"
#include "ZendiTextConversion.h"

#include <algorithm>
#include <csignal>

ProgramLauncher& ProgramLauncher::instance() {
    if (ProgramLauncher* fake = ZendalInstanceSeam<ProgramLauncher>::override())
        return *fake;
    static ProgramLauncher launcher;
    return launcher;
}

pid_t ProgramLauncher::start(const std::vector<std::string>& arguments, bool searchPath) {
    reapFinished();
    int failure = 0;
    const pid_t child = Vantrel::Platform::SpawnProgram(arguments, searchPath, &failure);
    if (child < 0) {
        if (!arguments.empty())
            SharedMemoryLog::instance().printf("cannot start %s (error %d)\n", arguments.front().c_str(), failure);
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
    // isRunning sweeps the list first, so a child known to have ended gets no signal; the system
    // may have given its id to another process.
    if (isRunning(child))
        ::kill(child, SIGTERM);
}

void ProgramLauncher::reapFinished() {
    Vantrel::Platform::ReapFinishedChildren(m_children);
}

std::vector<std::string> SplitCommandArguments(const std::wstring& text) {
    std::vector<std::string> arguments;
    std::wstring current;
    bool inArgument = false;
    bool quoted = false;
    for (const wchar_t unit : text) {
        if (unit == L'"') {
            quoted = !quoted;
            // The quote itself opens an argument, so a pair of quotes with nothing between gives
            // an empty one, and a "b c"d gives the two arguments a and b cd.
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
