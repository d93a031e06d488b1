/*
 * Keeps a Cairo image for the client area and blits it onto the window through SDL. Nothing can be
 * presented until prepare has succeeded; both present calls end in copyPart, which does the
 * copying. The surface, its client size and the record of what it shows are reset together, so a
 * new picture never inherits an old record.
 */
#include "MainWindowFrame.h"

#include <SDL.h>

#include <algorithm>

MainWindowFrame::~MainWindowFrame() {
    release();
}

void MainWindowFrame::release() {
    if (m_surface)
        cairo_surface_destroy(m_surface);
    m_surface = nullptr;
    m_clientWidth = 0;
    m_clientHeight = 0;
    forgetShown();
}

void MainWindowFrame::forgetShown() {
    m_shown.forget();
}

bool MainWindowFrame::prepare(int clientWidth, int clientHeight) {
    // Negative sizes count as 0, and a 0 by 0 client area still gets a 1 by 1 surface.
    clientWidth = std::max(clientWidth, 0);
    clientHeight = std::max(clientHeight, 0);
    if (m_surface && clientWidth == m_clientWidth && clientHeight == m_clientHeight)
        return true;
    if (m_surface)
        cairo_surface_destroy(m_surface);
    // The record describes the old surface's pixels; kept, it could let a frame be skipped while
    // the new picture is still black.
    forgetShown();
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, clientWidth + 1, clientHeight + 1);
    // Cairo answers a failure with an error surface, not null, so the status must be asked. The
    // zeroed members make the next prepare try again.
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(m_surface);
        m_surface = nullptr;
        m_clientWidth = 0;
        m_clientHeight = 0;
        return false;
    }
    m_clientWidth = clientWidth;
    m_clientHeight = clientHeight;
    return true;
}

bool MainWindowFrame::present(SDL_Window* window) {
    if (!m_surface)
        return false;
    ++m_presentedFrames;
    return copyToWindow(window, m_surface, m_clientWidth, m_clientHeight);
}

bool MainWindowFrame::presentPart(SDL_Window* window, int left, int top, int right, int bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    // With a client width of 800, a part from 790 to 820 ends at 800 and is 10 wide.
    right = std::min(right, m_clientWidth);
    bottom = std::min(bottom, m_clientHeight);
    if (!m_surface)
        return false;
    // A part wholly outside the client area is a success with nothing copied or counted.
    if (right <= left || bottom <= top)
        return true;
    ++m_presentedFrames;
    return copyPart(window, m_surface, left, top, right - left, bottom - top, true);
}

bool MainWindowFrame::copyToWindow(SDL_Window* window, cairo_surface_t* picture, int width, int height) {
    return copyPart(window, picture, 0, 0, width, height, false);
}

// Only the part is shown anew when the rest of the window already shows the picture.
bool MainWindowFrame::copyPart(SDL_Window* window, cairo_surface_t* picture, int left, int top, int width,
                               int height, bool showPartOnly) {
    if (!window || !picture || cairo_surface_get_type(picture) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    const cairo_format_t format = cairo_image_surface_get_format(picture);
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32)
        return false;
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target)
        return false;
    // Cairo may still hold drawing back; the flush brings it into the pixels before SDL reads them
    // directly.
    cairo_surface_flush(picture);
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        cairo_image_surface_get_data(picture), cairo_image_surface_get_width(picture),
        cairo_image_surface_get_height(picture), 32, cairo_image_surface_get_stride(picture),
        format == CAIRO_FORMAT_RGB24 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888);
    if (!source)
        return false;
    // SDL blends surfaces with an alpha channel by default; the pixels must replace the window's
    // instead.
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_Rect part{left, top, std::min(width, source->w - left), std::min(height, source->h - top)};
    // The blit writes the clipped rectangle back into its destination argument, so a copy is
    // passed and `part` stays as it was.
    SDL_Rect place = part;
    const bool copied = SDL_BlitSurface(source, &part, target, &place) == 0;
    SDL_FreeSurface(source);
    if (!copied)
        return false;
    return (showPartOnly ? SDL_UpdateWindowSurfaceRects(window, &part, 1)
                         : SDL_UpdateWindowSurface(window)) == 0;
}
