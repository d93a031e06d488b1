/*
 * Loads icons by number from PNG files and scales them, sharing each finished surface through one
 * cache. The load method looks in the cache first and goes to LoadIcon only for a new combination
 * of number and size.
 */
#include "NimbralOSXPIcon.h"

#include "CairoPictures.h"
#include "MissingPictures.h"
#include "ResourceFiles.h"

#include <string>
#include <vector>

namespace {

struct CachedIcon {
    int id;
    cairo_surface_t* surface;
    int width;
    int height;
};

std::vector<CachedIcon>& IconCache() {
    static auto* const cache = new std::vector<CachedIcon>;
    return *cache;
}

cairo_surface_t* LoadIcon(int id, int width, int height) {
    cairo_surface_t* full =
        CairoPictures::FromPngFile(ResourceFilePath("icons/" + std::to_string(id) + ".png"));
    if (!full) {
        MissingPictures::note("icon", id);
        return nullptr;
    }
    if (cairo_image_surface_get_width(full) == width && cairo_image_surface_get_height(full) == height)
        return full;
    cairo_surface_t* scaled = CairoPictures::Scaled(full, width, height);
    // The scaled copy is a surface of its own, so the full-size one is let go here.
    cairo_surface_destroy(full);
    return scaled;
}

} // namespace

void NimbralOSXPIcon::load(int id, std::uintptr_t, int width, int height) {
    m_width = width;
    m_height = height;
    for (const CachedIcon& entry : IconCache()) {
        if (entry.id == id && entry.width == width && entry.height == height) {
            m_surface = entry.surface;
            return;
        }
    }
    m_surface = LoadIcon(id, width, height);
    // A failed load is not cached, so the next request for it tries the file again.
    if (m_surface)
        IconCache().push_back({id, m_surface, width, height});
}

int NimbralOSXPIcon::cachedCount() {
    return static_cast<int>(IconCache().size());
}
