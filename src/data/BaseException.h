#pragma once

#include <exception>

// The one exception type of the program. Constructing it writes its message, source file and line
// (and the extra text, when given) to the main log before it is thrown, so even a swallowed
// exception leaves its trace. The texts are not copied: throwers pass constant texts.
class BaseException : public std::exception {
public:
    BaseException(const char* message, const char* sourceFile, int line, const char* extraText = nullptr);
    BaseException(const BaseException& other) noexcept = default;

    const char* message() const noexcept { return m_message; }
    const char* sourceFile() const noexcept { return m_sourceFile; }
    int line() const noexcept { return m_line; }

private:
    const char* m_message;
    const char* m_sourceFile;
    int m_line;
};
