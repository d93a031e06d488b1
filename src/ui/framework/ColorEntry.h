#pragma once

#include "NimbralOSColor.h"

// One named colour of the colour catalogue, as a window binds its text, border or background colour to
// it. The catalogue's records implement it; the window reads the colour each time it paints, so an
// edited colour shows at the next repaint.
class ColorEntry {
public:
    ColorEntry() = default;
    ColorEntry(const ColorEntry&) = delete;
    ColorEntry& operator=(const ColorEntry&) = delete;
    virtual ~ColorEntry();

    // Red, green and blue of the record; transparency 0 and the none flag clear.
    virtual NimbralOSColor colour() const = 0;
    // Stores red, green and blue; the transparency and none flag are not kept.
    virtual void setColour(NimbralOSColor colour) = 0;
};
