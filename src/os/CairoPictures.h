#pragma once

#include "BitmapFileDecoder.h"

#include <cairo.h>
#include <string>

// Making Cairo surfaces for images and icons. Every function answers a new surface the caller owns, or
// null; a failed load never leaves an error surface behind.
namespace CairoPictures {

// An opaque surface of the decoded pixels; null for an empty bitmap.
cairo_surface_t* FromBitmap(const DecodedBitmap& bitmap);
// The source drawn into a new surface of the given size (same format); null for a bad size.
cairo_surface_t* Scaled(cairo_surface_t* source, int width, int height);
// A PNG file (with alpha); null when it cannot be read.
cairo_surface_t* FromPngFile(const std::string& path);

} // namespace CairoPictures
