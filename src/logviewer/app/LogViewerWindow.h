#pragma once

#include "LogViewerPainter.h"

#include <SDL.h>
#include <cairo.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace Vantrel::LogViewer {

class LogViewerInstance;
class LogViewerModel;
class LogViewerServices;

// The viewer's main window "Vantrel Log" (SDL2, drawn by LogViewerPainter): the menu bar's commands,
// a multiple-selection list with an always shown scroll bar, kept on top of other windows.
class LogViewerWindow {
public:
    struct Options {
        // When set, the window saves itself to this PNG file once it has shown `screenshotLines`
        // entries, and closes.
        std::string screenshotPath;
        std::size_t screenshotLines = 1;
        std::uint32_t screenshotTimeoutMs = 30000;
    };

    static constexpr char kTitle[] = "Vantrel Log";
    static constexpr int kWidth = 475;
    static constexpr int kHeight = 420;

    LogViewerWindow(LogViewerModel& model, LogViewerServices& services, LogViewerInstance& instance,
                    Options options);
    ~LogViewerWindow();
    LogViewerWindow(const LogViewerWindow&) = delete;
    LogViewerWindow& operator=(const LogViewerWindow&) = delete;

    // Creates the window; false (with the reason on standard error) when there is no display.
    bool create();
    // Runs until the window is closed; answers the program's exit code.
    int run();

private:
    // Events
    void handle(const SDL_Event& event);
    void mouseDown(const SDL_MouseButtonEvent& button);
    void mouseMotion(const SDL_MouseMotionEvent& motion);
    void wheel(const SDL_MouseWheelEvent& wheel);
    void key(const SDL_KeyboardEvent& key);
    void scrollBy(long rows);
    void runCommand(int command);
    void raise();

    // Painting
    void paint();
    bool saveScreenshot();

    LogViewerModel& m_model;
    LogViewerServices& m_services;
    LogViewerInstance& m_instance;
    Options m_options;
    LogViewerPainter m_painter;
    SDL_Window* m_window = nullptr;
    cairo_surface_t* m_surface = nullptr;
    std::uint32_t m_wakeEvent = 0;
    std::atomic<bool> m_wakePending{false};
    std::uint64_t m_paintedRevision = ~std::uint64_t(0);
    bool m_needsPaint = true;
    bool m_draggingThumb = false;
    bool m_quit = false;
    int m_exitCode = 0;
    std::size_t m_shownEntries = 0;
};

} // namespace Vantrel::LogViewer
