/*
 * Holds test graphics in a cairo image surface and compares them with a stored PNG.
 * CompareWithGolden reads the drawn side through TestSurface::rgb and the PNG side straight from
 * its bytes. An empty result means success, and any other text describes the failure. Setting
 * VANTREL_WRITE_GOLDEN to exactly "1" overwrites the PNG instead, so nothing is compared in that
 * run.
 */
#include "GoldenImage.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

TestSurface::TestSurface(int width, int height)
    : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), m_cr(cairo_create(m_surface)) {
    // A new ARGB32 surface is transparent black; without this fill, untouched pixels would read as
    // 0x000000, since rgb() drops alpha.
    cairo_set_source_rgb(m_cr, 1.0, 1.0, 1.0);
    cairo_paint(m_cr);
}

TestSurface::~TestSurface() {
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

std::uint32_t TestSurface::rgb(int x, int y) const {
    cairo_surface_flush(m_surface);
    // Rows are stride bytes apart, which may exceed 4 * width. x and y are not range-checked, so
    // callers must stay inside the surface.
    const unsigned char* row = cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, row + 4 * x, sizeof pixel);
    return pixel & 0xFFFFFFu;
}

std::string CompareWithGolden(const TestSurface& drawn, const std::string& name, int tolerance) {
    const std::string path = std::string(VANTREL_GOLDEN_DIR) + "/" + name + ".png";
    cairo_surface_flush(drawn.surface());
    const char* write = std::getenv("VANTREL_WRITE_GOLDEN");
    if (write != nullptr && std::string(write) == "1") {
        if (cairo_surface_write_to_png(drawn.surface(), path.c_str()) != CAIRO_STATUS_SUCCESS)
            return "cannot write " + path;
        return {};
    }
    cairo_surface_t* golden = cairo_image_surface_create_from_png(path.c_str());
    std::ostringstream fault;
    // On failure cairo returns an error surface rather than null, so the status tells, and the
    // destroy below suits every branch.
    if (cairo_surface_status(golden) != CAIRO_STATUS_SUCCESS) {
        fault << "no golden image " << path;
    } else if (cairo_image_surface_get_width(golden) != cairo_image_surface_get_width(drawn.surface()) ||
               cairo_image_surface_get_height(golden) != cairo_image_surface_get_height(drawn.surface())) {
        fault << "size differs from " << path;
    } else {
        const int width = cairo_image_surface_get_width(golden);
        const int height = cairo_image_surface_get_height(golden);
        const int stride = cairo_image_surface_get_stride(golden);
        const unsigned char* want = cairo_image_surface_get_data(golden);
        int differing = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t got = drawn.rgb(x, y);
                std::uint32_t expected = 0;
                std::memcpy(&expected, want + y * stride + 4 * x, sizeof expected);
                // Shifts 0, 8 and 16 select blue, green and red. With tolerance 2, 0x80 against
                // 0x83 gives -3 and counts as differing.
                for (int shift = 0; shift < 24; shift += 8) {
                    const int delta = static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF);
                    if (std::abs(delta) > tolerance) {
                        if (differing++ == 0)
                            fault << "first difference at (" << x << ", " << y << ")";
                        // Leaves the channel loop so a pixel counts once, however many channels
                        // are off.
                        break;
                    }
                }
            }
        }
        if (differing > 0)
            fault << ", " << differing << " pixels differ from " << path;
    }
    cairo_surface_destroy(golden);
    return fault.str();
}
