#pragma once

#include "FileChooser.h"

#include <string>
#include <utility>
#include <vector>

// Answers every file dialog with the answer set beforehand (a failure until one is set) and keeps the
// requests, for the programs that link the file dialogs.
class ScriptedFileChooser : public FileChooser {
public:
    Answer choose(const Request& request) override {
        m_requests.push_back(request);
        return m_answer;
    }
    void answer(std::vector<std::wstring> paths) { m_answer = {Outcome::Chosen, std::move(paths), {}}; }
    void cancel() { m_answer = {Outcome::Cancelled, {}, {}}; }

    Answer m_answer;
    std::vector<Request> m_requests;
};
