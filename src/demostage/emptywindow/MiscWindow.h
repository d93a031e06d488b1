#pragma once

#include <string>

struct SDL_Window;
union SDL_Event;
typedef struct _cairo cairo_t;

// The empty main window of Q7Misc: a menu bar with "File" (Exit, command 105) and "Help" (About ...,
// command 104), Alt+"?" and Alt+"/" for the About box, and an empty client area.
class MiscWindow {
public:
    static constexpr const char* kTitle = "Q7Misc";
    static constexpr int kAboutCommand = 104;
    static constexpr int kExitCommand = 105;

    MiscWindow() = default;
    ~MiscWindow();
    MiscWindow(const MiscWindow&) = delete;
    MiscWindow& operator=(const MiscWindow&) = delete;

    bool create(std::string& error);
    // The message loop; the exit code.
    int run();

private:
    static constexpr int kNoMenu = -1;

    // Answers false when the window is to close.
    bool handle(const SDL_Event& event);
    bool command(int id);
    bool keyDown(const SDL_Event& event);
    bool click(int x, int y);
    int menuAt(int x, int y) const;
    void paint();
    void paintMenuBar(cairo_t* cr, int width);
    void showAbout();

    SDL_Window* m_window{nullptr};
    bool m_videoStarted{false};
    int m_openMenu{kNoMenu};
};
