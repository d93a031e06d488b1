#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

// A line reader over a buffer it may change: each line it hands out is ended by 0 in place, its line
// feeds and carriage returns overwritten. A last line without a line end is handed out whole.
template <class Char> class AsciiParser {
public:
    AsciiParser(Char* buffer, std::size_t count) : m_buffer(buffer), m_count(count) {}

    // The next non-empty line, or null when none is left.
    Char* nextLine() {
        if (!m_buffer || m_position >= m_count)
            return nullptr;
        while (m_position < m_count && IsLineEnd(m_buffer[m_position]))
            ++m_position;
        if (m_position >= m_count)
            return nullptr;
        Char* const line = m_buffer + m_position;
        while (m_position < m_count && !IsLineEnd(m_buffer[m_position]) && m_buffer[m_position] != 0)
            ++m_position;
        if (m_position >= m_count || m_buffer[m_position] == 0) {
            // Ended by the buffer: the line keeps its last character, and the reader is done.
            if (m_position < m_count)
                m_buffer[m_position] = 0;
            m_position = m_count;
            return line;
        }
        while (m_position < m_count && IsLineEnd(m_buffer[m_position]))
            m_buffer[m_position++] = 0;
        return line;
    }

private:
    static bool IsLineEnd(Char c) { return c == Char(10) || c == Char(13); }

    Char* m_buffer;
    std::size_t m_count;
    std::size_t m_position = 0;
};

// One value field of a raw-data import line (the fields come one per line of the stream) and, with
// `withUnit`, the unit field after it: "N", "kgf", "lbf", "mm", "cm" and "in" convert the value into the
// base unit of its kind, any other unit text leaves it as read. An empty field throws BaseException
// "missing".
float ReadImportValue(std::wistream& fields, bool withUnit);

// The same over the two fields held apart (unit null for none), without a stream, where the number is a
// plain decimal (a sign, digits and at most one point); false, the value untouched, otherwise.
bool ReadPlainImportValue(std::wstring_view number, const std::wstring* unit, float& value);
