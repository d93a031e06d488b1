#pragma once

#include <cstddef>

// A line reader over a whole text file held in memory, narrow (char) or wide (wchar_t). Each line it
// hands out is ended by 0 in place: the reader overwrites the line ends after it, so the buffer is
// changed; it belongs to the caller and must outlive the lines. Runs of carriage returns and line feeds
// count as one separator, so no empty line is ever handed out. The reader never reads or writes at or
// beyond `length`: a last line that runs up to the end of the buffer is handed out whole, and is
// ended by the character the caller keeps at buffer[length] (std::string and std::wstring hold a 0
// there).
template <class Char> class AsciiParser {
public:
    AsciiParser(Char* buffer, std::size_t length) : m_buffer(buffer), m_length(length) {}
    virtual ~AsciiParser() = default;

    // The next non-empty line, or null when none is left.
    virtual Char* nextLine() {
        if (!m_buffer || m_position >= m_length)
            return nullptr;
        while (m_position < m_length && IsLineEnd(m_buffer[m_position]))
            ++m_position;
        if (m_position >= m_length)
            return nullptr;
        Char* const line = m_buffer + m_position;
        while (m_position < m_length && !IsLineEnd(m_buffer[m_position]))
            ++m_position;
        while (m_position < m_length && IsLineEnd(m_buffer[m_position]))
            m_buffer[m_position++] = 0;
        return line;
    }

private:
    static bool IsLineEnd(Char c) { return c == Char(10) || c == Char(13); }

    Char* m_buffer;
    std::size_t m_length;
    std::size_t m_position = 0;
};
