#pragma once

// The largest font size from `size` down to `smallest` whose measured width (`widthAt(size)`) is at most
// `room`; `smallest` when none is. Texts that must show whole (values, summaries) shrink by it rather than
// being cut at their cell's edge.
template <class WidthAt> int LargestFittingSize(int size, int smallest, int room, WidthAt widthAt) {
    while (size > smallest && widthAt(size) > room)
        --size;
    return size;
}
