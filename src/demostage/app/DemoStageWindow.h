#pragma once

#include "DemoStageControl.h"

#include <cstdint>
#include <string>

class DemoStageLog;
class DemoStageWindowLogic;
struct SDL_Window;
typedef struct _cairo_surface cairo_surface_t;

// The one topmost window of the stage: SDL events go to the window logic, and every 50 ms the picture
// is drawn into a kept memory surface and copied to the window in one transfer.
class DemoStageWindow {
public:
    static constexpr const char* kTitle = "KvDemoStage v1.30.02";
    static constexpr int kLeft = 700;
    static constexpr int kTop = 100;
    static constexpr int kClientWidth = DemoStageControl::kClientWidth;
    static constexpr int kClientHeight = DemoStageControl::kClientHeight;

    DemoStageWindow(DemoStageWindowLogic& logic, DemoStageLog& log);
    ~DemoStageWindow();
    DemoStageWindow(const DemoStageWindow&) = delete;
    DemoStageWindow& operator=(const DemoStageWindow&) = delete;

    // Creates and shows the window; false (with the reason in `error`) when it cannot be made.
    bool create(std::string& error);
    // Runs the event loop until the window closes or the process is asked to quit; the exit code.
    int run();

private:
    void paint();
    // The paint cache, remade when the client size changes; false when it cannot be made.
    bool prepareCache(int width, int height);
    void reportPaintFailure(const char* text);

    DemoStageWindowLogic& m_logic;
    DemoStageLog& m_log;
    SDL_Window* m_window{nullptr};
    bool m_videoStarted{false};
    cairo_surface_t* m_cache{nullptr};
    int m_cacheWidth{0};
    int m_cacheHeight{0};
    bool m_paintFailureReported{false};
};
