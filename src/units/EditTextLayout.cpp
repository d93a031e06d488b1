#include "EditTextLayout.h"

#include "NimbralOSDeviceContext.h"
#include "NimbralOSTextStyle.h"

#include <algorithm>

namespace {

int CharacterWidth(NimbralOSDeviceContext& dc, const EditTextLayout::Style& style, wchar_t character) {
    return dc.textWidth(style, std::wstring(1, character), 1);
}

} // namespace

// Follows the edit-text drawing step by step: a word runs to the next blank; past a trailing blank it
// reaches one beyond the end, so that a caret after that blank belongs to a word. Each word after the
// first is one blank width further on; a word that would reach the right edge (the first one included)
// starts the next line. A caret inside a word sits after the word's characters measured one by one.
EditTextLayout EditTextLayout::wrapped(NimbralOSDeviceContext& dc, const Style& style,
                                       const std::wstring& text, int left, int top, int right) {
    EditTextLayout layout(left, top, std::max(style->fontSize(), 1));
    const std::size_t length = text.size();
    layout.m_carets.resize(length + 1);
    layout.m_widths.resize(length);
    const int space = dc.textWidth(style, L" ", 1);
    int x = 0;
    int line = 0;
    std::size_t start = 0;
    while (start <= length) {
        std::size_t end = start;
        while (end < length && text[end] != L' ')
            ++end;
        if (end == length && end > 0 && text[end - 1] == L' ')
            ++end;
        const std::size_t wordStart = std::min(start, length);
        const std::size_t wordEnd = std::min(end, length);
        const std::wstring word = text.substr(wordStart, wordEnd - wordStart);
        const int wordWidth = word.empty() ? 0 : dc.textWidth(style, word, static_cast<int>(word.size()));
        if (x >= 1)
            x += space;
        if (left + x + wordWidth >= right) {
            x = 0;
            ++line;
        }
        int caret = x;
        for (std::size_t index = start; index <= end && index <= length; ++index) {
            layout.m_carets[index] = {caret, line};
            if (index < wordEnd) {
                layout.m_widths[index] = CharacterWidth(dc, style, text[index]);
                caret += layout.m_widths[index];
            }
        }
        if (end < length)
            layout.m_widths[end] = space;
        x += wordWidth;
        start = end + 1;
    }
    layout.m_lineCount = line + 1;
    return layout;
}

EditTextLayout EditTextLayout::singleLine(NimbralOSDeviceContext& dc, const Style& style,
                                          const std::wstring& text, int left, int top, int bottom) {
    EditTextLayout layout(left, top, std::max(bottom - top + 1, 1));
    const std::size_t length = text.size();
    layout.m_carets.resize(length + 1);
    layout.m_widths.resize(length);
    for (std::size_t index = 1; index <= length; ++index)
        layout.m_carets[index].x = dc.textWidth(style, text, static_cast<int>(index));
    for (std::size_t index = 0; index < length; ++index)
        layout.m_widths[index] = std::max(layout.m_carets[index + 1].x - layout.m_carets[index].x, 0);
    return layout;
}

int EditTextLayout::caretX(int index) const {
    const std::size_t at = std::min(static_cast<std::size_t>(std::max(index, 0)), m_carets.size() - 1);
    return m_left + m_carets[at].x;
}

int EditTextLayout::caretTop(int index) const {
    const std::size_t at = std::min(static_cast<std::size_t>(std::max(index, 0)), m_carets.size() - 1);
    return m_top + m_carets[at].line * m_lineHeight;
}

std::optional<int> EditTextLayout::indexAt(int x, int y) const {
    const int line = (std::max(y, m_top) - m_top) / m_lineHeight;
    if (line >= m_lineCount)
        return std::nullopt;
    const int pointX = std::max(x, m_left);
    std::optional<std::size_t> lastOnLine;
    for (std::size_t index = 0; index < m_widths.size(); ++index) {
        if (m_carets[index].line != line)
            continue;
        const int cellLeft = m_left + m_carets[index].x;
        if (cellLeft <= pointX && pointX < cellLeft + m_widths[index])
            return static_cast<int>(index);
        lastOnLine = index;
    }
    if (!lastOnLine)
        return std::nullopt;
    const std::size_t last = *lastOnLine;
    const int lineEnd = m_left + m_carets[last].x + m_widths[last];
    if (pointX < lineEnd || pointX > lineEnd + m_widths[last])
        return std::nullopt;
    // Past a line that wrapped at a blank the caret stays on this line, before that blank.
    const std::size_t next = last + 1;
    return static_cast<int>(m_carets[next].line == line ? next : last);
}
