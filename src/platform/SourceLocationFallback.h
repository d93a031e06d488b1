#pragma once

// std::source_location for a compiler whose standard library header leaves it out (clang 14 with
// libstdc++ 12 lacks the builtin that header needs). The build force-includes this file only where a
// check found std::source_location missing, so everywhere else the library's own is used. The defaults
// of `current` are evaluated where `current` is called, and so name the caller, as the standard says.
#include <source_location>

#if !defined(__cpp_lib_source_location)

#include <cstdint>

namespace std {

struct source_location {
    static constexpr source_location current(const char* file = __builtin_FILE(),
                                             const char* function = __builtin_FUNCTION(),
                                             std::uint_least32_t line = __builtin_LINE(),
                                             std::uint_least32_t column = __builtin_COLUMN()) noexcept {
        source_location location;
        location.m_file = file;
        location.m_function = function;
        location.m_line = line;
        location.m_column = column;
        return location;
    }

    constexpr source_location() noexcept = default;
    constexpr std::uint_least32_t line() const noexcept { return m_line; }
    constexpr std::uint_least32_t column() const noexcept { return m_column; }
    constexpr const char* file_name() const noexcept { return m_file; }
    constexpr const char* function_name() const noexcept { return m_function; }

private:
    const char* m_file = "";
    const char* m_function = "";
    std::uint_least32_t m_line = 0;
    std::uint_least32_t m_column = 0;
};

} // namespace std

#endif
