/*
 * Turns printf-style calls into finished strings and hands them to the derived class, which
 * supplies only write and pause.
 */
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace Vantrel::Loader {

// The console of the loader: printf-style texts (numbers in the "C" locale), and the key press wait.
class LoaderOutput {
public:
    virtual ~LoaderOutput() = default;
    virtual void write(const std::string& text) = 0;
    virtual void pause() = 0;

    template <typename... Args> void print(const char* format, Args... args) {
        write(Format(format, args...));
    }
    template <typename... Args> static std::string Format(const char* format, Args... args);

private:
    static std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));
};

template <typename... Args> std::string LoaderOutput::Format(const char* format, Args... args) {
    // A text without arguments is returned untouched, so a '%' in it is printed as it stands. With
    // arguments the values pass through a C variadic call: give const char*, not std::string, and
    // match each conversion.
    if constexpr (sizeof...(Args) == 0)
        return format;
    else {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        return FormatC(format, args...);
#pragma GCC diagnostic pop
    }
}

} // namespace Vantrel::Loader
