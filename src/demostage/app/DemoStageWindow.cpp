/*
 * Shows the stage's picture in an SDL window and feeds mouse input to the window logic. create
 * must succeed before run, since painting needs m_window. run waits for events no longer than the
 * rest of the repaint period; paint then asks the logic for a picture, draws it with Cairo into
 * the cached surface and blits that to the window. When the cache or its drawing context cannot be
 * made, the frame is skipped, and only the first such failure is reported.
 */
#include "DemoStageWindow.h"

#include "DemoStageLog.h"
#include "DemoStagePainter.h"
#include "DemoStageWindowLogic.h"
#include "MonotonicClock.h"

#include <SDL.h>
#include <cairo.h>
#include <cstdio>
#include <string>

using Vantrel::Platform::ElapsedTicks;
using Vantrel::Platform::MonotonicMilliseconds;

DemoStageWindow::DemoStageWindow(DemoStageWindowLogic& logic, DemoStageLog& log)
    : m_logic(logic), m_log(log) {}

DemoStageWindow::~DemoStageWindow() {
    if (m_cache)
        cairo_surface_destroy(m_cache);
    // The window must go before SDL_Quit shuts down the video system it belongs to.
    if (m_window)
        SDL_DestroyWindow(m_window);
    if (m_videoStarted)
        SDL_Quit();
}

bool DemoStageWindow::create(std::string& error) {
    // A software window surface is all a small 2D picture needs, and it keeps GPU drivers out of the process.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Set before the window is made, so the destructor also shuts SDL down when SDL_CreateWindow
    // fails.
    m_videoStarted = true;
    m_window = SDL_CreateWindow(kTitle, kLeft, kTop, kClientWidth, kClientHeight,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SHOWN);
    if (!m_window) {
        error = SDL_GetError();
        return false;
    }
    paint();
    return true;
}

int DemoStageWindow::run() {
    std::uint32_t lastPaint = MonotonicMilliseconds();
    for (;;) {
        const std::uint32_t sincePaint = ElapsedTicks(lastPaint, MonotonicMilliseconds());
        // A paint 20 ms ago leaves 30 ms of a 50 ms period to wait; an overdue paint gives 0,
        // which only looks at the queue.
        const int wait = sincePaint >= DemoStageWindowLogic::kRepaintPeriodMs
                             ? 0
                             : DemoStageWindowLogic::kRepaintPeriodMs - static_cast<int>(sincePaint);
        SDL_Event event;
        bool repaint = false;
        // Waits for the first event, then polls those queued behind it, so a burst of events leads
        // to one paint at most.
        for (int got = SDL_WaitEventTimeout(&event, wait); got != 0; got = SDL_PollEvent(&event)) {
            switch (event.type) {
            case SDL_QUIT:
                return 0;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                    return 0;
                repaint = repaint || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                          event.window.event == SDL_WINDOWEVENT_EXPOSED;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT)
                    m_logic.leftButtonDown(event.button.x, event.button.y);
                repaint = true;
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT)
                    m_logic.leftButtonUp(event.button.x, event.button.y);
                repaint = true;
                break;
            case SDL_MOUSEMOTION:
                // Asks for no repaint of its own: what a move changes shows with the next periodic
                // paint.
                m_logic.mouseMove(event.motion.x, event.motion.y);
                break;
            default:
                break;
            }
        }
        if (repaint ||
            ElapsedTicks(lastPaint, MonotonicMilliseconds()) >= DemoStageWindowLogic::kRepaintPeriodMs) {
            paint();
            lastPaint = MonotonicMilliseconds();
        }
    }
}

bool DemoStageWindow::prepareCache(int width, int height) {
    // The cache is one pixel larger than the client area each way, so a client of 400 by 300
    // matches a cache of 401 by 301.
    if (m_cache && m_cacheWidth == width + 1 && m_cacheHeight == height + 1)
        return true;
    if (m_cache)
        cairo_surface_destroy(m_cache);
    m_cache = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width + 1, height + 1);
    // Cairo reports failure through the status of the returned surface, not through a null
    // pointer. Setting m_cache to null makes the next paint try again and keeps the destructor
    // from destroying it twice.
    if (cairo_surface_status(m_cache) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(m_cache);
        m_cache = nullptr;
        reportPaintFailure("Could not get bitmap.");
        return false;
    }
    m_cacheWidth = width + 1;
    m_cacheHeight = height + 1;
    return true;
}

void DemoStageWindow::reportPaintFailure(const char* text) {
    if (m_paintFailureReported)
        return;
    m_paintFailureReported = true;
    m_log.write(std::string(text) + "\n");
    std::fprintf(stderr, "Q7DemoStage: %s\n", text);
}

void DemoStageWindow::paint() {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(m_window, &width, &height);
    const DemoStagePicture picture = m_logic.preparePaint(width, height);
    if (!prepareCache(width, height))
        return;
    cairo_t* cr = cairo_create(m_cache);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        reportPaintFailure("Could not create compatible dc.");
        return;
    }
    DemoStagePainter::paint(cr, picture);
    cairo_destroy(cr);
    // Cairo must finish its pending drawing before SDL reads the pixel memory directly.
    cairo_surface_flush(m_cache);

    // Fetched anew for each paint, because SDL invalidates the window surface when the window is
    // resized.
    SDL_Surface* target = SDL_GetWindowSurface(m_window);
    if (!target)
        return;
    // Wraps the cache's pixels without copying them, so freeing source leaves the memory to Cairo.
    // Both formats are 32-bit pixels with blue in the low byte and an unused top byte.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        cairo_image_surface_get_data(m_cache), m_cacheWidth, m_cacheHeight, 32,
        cairo_image_surface_get_stride(m_cache), SDL_PIXELFORMAT_RGB888);
    if (!source)
        return;
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    // Leaves the extra row and column of the cache out of the copy.
    SDL_Rect client{0, 0, width, height};
    SDL_BlitSurface(source, &client, target, nullptr);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(m_window);
}
