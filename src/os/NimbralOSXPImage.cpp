/*
 * Reads bitmap files into Cairo surfaces, with each image owning its own. Both loaders decode
 * through ReadBitmapFile and hand the surface to adopt, the one place that lets go of the old
 * surface and counts a load.
 */
#include "NimbralOSXPImage.h"

#include "BitmapFileDecoder.h"
#include "CairoPictures.h"
#include "MissingPictures.h"
#include "ReadWholeFile.h"
#include "ResourceFiles.h"
#include "ZendiTextConversion.h"

#include <algorithm>

namespace {

DecodedBitmap ReadBitmapFile(const std::string& path) {
    std::string bytes;
    if (Vantrel::Platform::ReadWholeFile(path, bytes, NimbralOSXPImage::kMaxFileBytes) != 0)
        return {};
    return BitmapFileDecoder::decode(bytes);
}

} // namespace

NimbralOSXPImage::~NimbralOSXPImage() {
    adopt(nullptr);
}

void NimbralOSXPImage::adopt(cairo_surface_t* surface) {
    if (m_surface)
        cairo_surface_destroy(m_surface);
    m_surface = surface;
    countLoad();
}

void NimbralOSXPImage::loadFile(const std::wstring& path) {
    std::wstring name = path;
    std::replace(name.begin(), name.end(), L'\\', L'/');
    const DecodedBitmap bitmap = ReadBitmapFile(Vantrel::Text::ToUtf8(name));
    cairo_surface_t* surface = CairoPictures::FromBitmap(bitmap);
    // Leaving before adopt keeps the picture and size the image already had.
    if (!surface)
        return;
    adopt(surface);
    m_width = bitmap.width;
    m_height = bitmap.height;
}

void NimbralOSXPImage::loadResource(int id, int width, int height) {
    m_width = width;
    m_height = height;
    const DecodedBitmap bitmap = ReadBitmapFile(ResourceFilePath("bitmaps/" + std::to_string(id) + ".bmp"));
    cairo_surface_t* full = CairoPictures::FromBitmap(bitmap);
    if (!full) {
        // Noted as missing only when nothing was decoded; a decoded bitmap that could not become a
        // surface is not.
        if (bitmap.empty())
            MissingPictures::note("bitmap", id);
        adopt(nullptr);
        return;
    }
    if (bitmap.width == width && bitmap.height == height) {
        adopt(full);
        return;
    }
    // The image takes over only the scaled surface, so the full-size one is released separately.
    adopt(CairoPictures::Scaled(full, width, height));
    cairo_surface_destroy(full);
}
