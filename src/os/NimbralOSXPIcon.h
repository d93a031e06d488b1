#pragma once

#include "NimbralOSIcon.h"

#include <cairo.h>

// An icon held as a Cairo image surface with alpha, made from "icons/<id>.png" of the resource folder at
// the requested size. Icons are kept in a process-wide cache by (id, width, height) and never freed, so
// every window that asks for the same icon shares one surface. GUI thread only.
class NimbralOSXPIcon : public NimbralOSIcon {
public:
    NimbralOSXPIcon() = default;

    // The module instance is not used: every resource comes from the resource folder.
    void load(int id, std::uintptr_t moduleInstance, int width, int height) override;
    std::uintptr_t handle() const override { return reinterpret_cast<std::uintptr_t>(m_surface); }

    cairo_surface_t* surface() const { return m_surface; }
    // Icons made so far (for tests of the cache).
    static int cachedCount();

private:
    cairo_surface_t* m_surface = nullptr;
};
