/*
 * Builds Cairo image surfaces from decoded pixels, from another surface or from a PNG file. Cairo
 * reports a failed creation through an error surface rather than a null pointer, so each function
 * tests the status, destroys the failed surface and answers null.
 */
#include "CairoPictures.h"

namespace CairoPictures {

cairo_surface_t* FromBitmap(const DecodedBitmap& bitmap) {
    if (bitmap.empty())
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, bitmap.width, bitmap.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Cairo requires a flush before its pixels are touched directly, and the matching mark_dirty
    // after the writes so that it drops anything it cached.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < bitmap.height; ++y) {
        // The stride is in bytes and chosen by Cairo, so rows are found by byte offset and not by
        // the width.
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        const std::uint32_t* from =
            &bitmap.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.width)];
        for (int x = 0; x < bitmap.width; ++x)
            row[x] = 0xFF000000u | from[x];
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

cairo_surface_t* Scaled(cairo_surface_t* source, int width, int height) {
    if (!source || width <= 0 || height <= 0 || width > BitmapFileDecoder::kMaxSide ||
        height > BitmapFileDecoder::kMaxSide)
        return nullptr;
    const int sourceWidth = cairo_image_surface_get_width(source);
    const int sourceHeight = cairo_image_surface_get_height(source);
    if (sourceWidth <= 0 || sourceHeight <= 0)
        return nullptr;
    cairo_surface_t* surface =
        cairo_image_surface_create(cairo_image_surface_get_format(source), width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    // The scale must be in force before the source is set, because Cairo fixes the pattern to the
    // matrix current at that moment. Going from 32 to 16 pixels wide gives a factor of 0.5.
    cairo_scale(cr, static_cast<double>(width) / sourceWidth, static_cast<double>(height) / sourceHeight);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Padding repeats the border pixels, so filtering at the edges does not mix in transparency
    // from outside the source.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    // The source operator copies alpha as it is instead of blending with the new surface.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return surface;
}

cairo_surface_t* FromPngFile(const std::string& path) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

} // namespace CairoPictures
