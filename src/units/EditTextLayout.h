#pragma once

#include "SmartCountedPtr.h"

#include <optional>
#include <string>
#include <vector>

class NimbralOSDeviceContext;
class NimbralOSTextStyle;

// Where an edit text's characters and caret positions lie in its box, laid out exactly as the device
// context draws it: word-wrapped as the edit-text drawing does (words between blanks, one blank width
// between words, a word that reaches the right edge starts a new line one font size lower), or on one
// line from the left edge. Drawing and caret placement use the same rules, so a press finds the
// character that is shown under it. Measured with the device context in the given text style.
class EditTextLayout {
public:
    using Style = SmartCountedPtr<NimbralOSTextStyle>;

    // The word-wrapped layout inside (left, top) to (right, ...), lines as high as the style's font size.
    static EditTextLayout wrapped(NimbralOSDeviceContext& dc, const Style& style, const std::wstring& text,
                                  int left, int top, int right);
    // One line starting at left; every press between top and bottom (inclusive) falls on it.
    static EditTextLayout singleLine(NimbralOSDeviceContext& dc, const Style& style, const std::wstring& text,
                                     int left, int top, int bottom);

    // The caret position before the character at the index (0 to the text length): its column and the
    // top of its line, in box coordinates.
    int caretX(int index) const;
    int caretTop(int index) const;
    int lineHeight() const { return m_lineHeight; }

    // The caret index for a press: the index of the character whose cell holds the point, or the index
    // after the last character of a line when the point lies within one cell beyond it. A point left of
    // the text or above the first line counts as on its edge; nothing below the last line or further
    // right is found.
    std::optional<int> indexAt(int x, int y) const;

private:
    struct Position {
        int x = 0;
        int line = 0;
    };

    EditTextLayout(int left, int top, int lineHeight) : m_left(left), m_top(top), m_lineHeight(lineHeight) {}

    int m_left;
    int m_top;
    int m_lineHeight;
    // The caret positions, one more than there are characters.
    std::vector<Position> m_carets;
    // The width each character covers on its line (a blank: the width of a blank).
    std::vector<int> m_widths;
    int m_lineCount = 1;
};
