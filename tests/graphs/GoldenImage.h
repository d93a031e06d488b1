#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

// A white ARGB surface of the given size for a drawing under test, destroyed with the object.
class TestSurface {
public:
    TestSurface(int width, int height);
    ~TestSurface();
    TestSurface(const TestSurface&) = delete;
    TestSurface& operator=(const TestSurface&) = delete;

    cairo_t* context() const { return m_cr; }
    cairo_surface_t* surface() const { return m_surface; }
    // Red, green and blue of one pixel as 0xRRGGBB, after the drawing is flushed.
    std::uint32_t rgb(int x, int y) const;
    // True where the pixel is no longer white.
    bool inked(int x, int y) const { return rgb(x, y) != 0xFFFFFF; }

private:
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

// Compares the drawing with tests/graphs/golden/<name>.png: empty when every channel of every pixel is
// within the tolerance, else what differs. With VANTREL_WRITE_GOLDEN=1 in the environment the drawing
// becomes the golden image instead (look at it before committing it).
std::string CompareWithGolden(const TestSurface& drawn, const std::string& name, int tolerance = 16);
