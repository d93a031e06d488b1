#pragma once

#include <string>

// The largest font size from `size` down to `smallest` whose measured width (`widthAt(size)`) is at most
// `room`; `smallest` when none is. Texts that must show whole (values, summaries) shrink by it rather than
// being cut at their cell's edge.
template <class WidthAt> int LargestFittingSize(int size, int smallest, int room, WidthAt widthAt) {
    while (size > smallest && widthAt(size) > room)
        --size;
    return size;
}

// The longest start of `text` that with an ellipsis after it measures (`widthOf(cut)`) at most `room`;
// empty when not even one character does. The last resort of a label that gives its room to a whole value.
template <class WidthOf> std::wstring CutWithEllipsis(const std::wstring& text, int room, WidthOf widthOf) {
    for (std::size_t length = text.empty() ? 0 : text.size() - 1; length > 0; --length) {
        std::wstring cut = text.substr(0, length) + L"\u2026";
        if (widthOf(cut) <= room)
            return cut;
    }
    return {};
}

// A label that gives its room to a value: shrunk to the largest size from `size` down to `smallest` at which
// it measures (`widthOf(text, size)`) at most `room`, and cut with an ellipsis at that size when even the
// smallest is too wide.
struct ShrunkText {
    std::wstring text;
    int size = 0;
};
template <class WidthOf>
ShrunkText ShrinkThenCut(const std::wstring& text, int size, int smallest, int room, WidthOf widthOf) {
    const int fitting =
        LargestFittingSize(size, smallest, room, [&](int candidate) { return widthOf(text, candidate); });
    if (text.empty() || widthOf(text, fitting) <= room)
        return {text, fitting};
    return {CutWithEllipsis(text, room, [&](const std::wstring& cut) { return widthOf(cut, fitting); }), fitting};
}
