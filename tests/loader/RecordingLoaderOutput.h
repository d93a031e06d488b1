#pragma once

#include "LoaderOutput.h"

#include <string>

// The loader's console kept as one text, its key press waits counted.
class RecordingLoaderOutput : public Vantrel::Loader::LoaderOutput {
public:
    void write(const std::string& text) override { m_text += text; }
    void pause() override { ++m_pauses; }
    bool holds(const std::string& part) const { return m_text.find(part) != std::string::npos; }
    std::string m_text;
    int m_pauses = 0;
};
