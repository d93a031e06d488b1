#pragma once

#include <string>

// Where the stored form of a formula is written: plain text (tags), element text that the writer
// escapes, and line ends. The file writer of the operating-system layer is one; tests use others.
class FormulaStoredFormSink {
public:
    virtual ~FormulaStoredFormSink();

    virtual void writeText(const std::wstring& text) = 0;
    virtual void writeEscapedText(const std::wstring& text) = 0;
    virtual void writeLineEnd() = 0;
};
