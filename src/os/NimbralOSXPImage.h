#pragma once

#include "NimbralOSImage.h"

#include <cairo.h>

// A picture held as a Cairo image surface (the bitmap handle). Bitmap files are read by our own
// reader; a file that cannot be read or does not hold a valid bitmap leaves the image empty with its
// size unchanged.
class NimbralOSXPImage : public NimbralOSImage {
public:
    // Bitmap files beyond this size are refused before they are read.
    static constexpr std::size_t kMaxFileBytes = 256u << 20;

    NimbralOSXPImage() = default;
    ~NimbralOSXPImage() override;

    void loadFile(const std::wstring& path) override;
    // "bitmaps/<id>.bmp" of the resource folder at the given size; the image's size becomes the given one
    // even when the resource is missing (the handle stays 0 then).
    void loadResource(int id, int width, int height) override;
    std::uintptr_t handle() const override { return reinterpret_cast<std::uintptr_t>(m_surface); }

    cairo_surface_t* surface() const { return m_surface; }

private:
    void adopt(cairo_surface_t* surface);

    cairo_surface_t* m_surface = nullptr;
};
