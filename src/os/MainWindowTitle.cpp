/*
 * Builds the title from fixed texts and hands title and icon to SDL. Both setters look the window
 * up at each call, so a call made before the window exists has no later effect and must be
 * repeated.
 */
#include "MainWindowTitle.h"

#include "NimbralOSXPIcon.h"
#include "NimbralOSXPMain.h"
#include "ZendiTextConversion.h"

#include <SDL.h>

namespace {

constexpr const wchar_t* kProductName = L"R6+ Ozeviduza Revadez";
constexpr const wchar_t* kVersion = L"2.08.00";
constexpr const wchar_t* kReleaseDate = L"2024 July 01";
constexpr int kIconResource = 103;
constexpr int kIconSize = 32;

} // namespace

std::wstring BuildMainWindowTitle() {
    return std::wstring(kProductName) + L"  " + kVersion + L", " + kReleaseDate;
}

void SetMainWindowTitle(const std::wstring& text) {
    SDL_Window* const window = NimbralOSXPMain::mainWindowHandle();
    if (!window)
        return;
    const std::wstring title = text.empty() ? BuildMainWindowTitle() : text;
    SDL_SetWindowTitle(window, Vantrel::Text::ToUtf8(title).c_str());
}

void SetMainWindowIcon() {
    SDL_Window* const window = NimbralOSXPMain::mainWindowHandle();
    if (!window)
        return;
    NimbralOSXPIcon icon;
    icon.load(kIconResource, 0, kIconSize, kIconSize);
    cairo_surface_t* const picture = icon.surface();
    // Only ARGB32 has the pixel layout named to SDL below; another format would be misread.
    if (!picture || cairo_image_surface_get_format(picture) != CAIRO_FORMAT_ARGB32)
        return;
    cairo_surface_flush(picture);
    SDL_Surface* const surface = SDL_CreateRGBSurfaceWithFormatFrom(
        cairo_image_surface_get_data(picture), cairo_image_surface_get_width(picture),
        cairo_image_surface_get_height(picture), 32, cairo_image_surface_get_stride(picture),
        SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return;
    // SDL makes its own copy of the icon, so the wrapper can be freed and the Cairo pixels need to
    // last only until this call returns.
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

int MainIconResourceId() {
    return kIconResource;
}
