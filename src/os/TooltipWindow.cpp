/*
 * Makes a fresh borderless SDL window for each tooltip and paints it once. The drawing is done
 * with cairo in a memory picture, which MainWindowFrame then copies to the window. The object owns
 * the window from show() until destroy(), the next show() or its own end.
 */
#include "TooltipWindow.h"

#include "MainWindowFrame.h"
#include "NimbralOSXPDeviceContext.h"

#include <SDL.h>

#include <cairo.h>

namespace {

constexpr NimbralOSColor kBackground{255, 255, 225, 0, false};
constexpr NimbralOSColor kText{0, 0, 0, 0, false};
constexpr int kTextInset = 2;

} // namespace

TooltipWindow::~TooltipWindow() {
    destroy();
}

int TooltipWindow::textWidth(const std::wstring& text) {
    // A context without a surface is enough for measuring, so the width is known before any window
    // exists.
    NimbralOSXPDeviceContext measuring(nullptr, nullptr);
    return measuring.textWidthPlain(text, static_cast<int>(text.size()));
}

bool TooltipWindow::show(int screenX, int screenY, const std::wstring& text) {
    destroy();
    // A text 60 wide gives a window 65 wide.
    const int width = textWidth(text) + kExtraWidth;
    m_window = SDL_CreateWindow("", screenX, screenY, width, kHeight,
                                SDL_WINDOW_TOOLTIP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP |
                                    SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_SHOWN);
    if (!m_window)
        return false;
    cairo_surface_t* const picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, kHeight);
    if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
        {
            // The inner block ends the context before the picture is copied and destroyed.
            NimbralOSXPDeviceContext dc(picture);
            dc.fillRect(0, 0, width, kHeight, kBackground);
            dc.drawFrame(0, 0, width, kHeight, kText);
            dc.drawTextPlain(kTextInset, 0, width - 1, kHeight, kText, text);
        }
        MainWindowFrame::copyToWindow(m_window, picture, width, kHeight);
    }
    cairo_surface_destroy(picture);
    return true;
}

void TooltipWindow::destroy() {
    if (m_window)
        SDL_DestroyWindow(m_window);
    // Cleared so that a second destroy() does nothing and exists() answers false.
    m_window = nullptr;
}
