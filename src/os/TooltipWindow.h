#pragma once

#include <string>

struct SDL_Window;

// The small window a button's tooltip shows in: topmost, bordered, holding one line of text in the
// plain font. GUI thread only.
class TooltipWindow {
public:
    static constexpr int kHeight = 20;
    // Added to the text's width.
    static constexpr int kExtraWidth = 5;

    TooltipWindow() = default;
    TooltipWindow(const TooltipWindow&) = delete;
    TooltipWindow& operator=(const TooltipWindow&) = delete;
    ~TooltipWindow();

    // The width of the text in the tooltip's font.
    static int textWidth(const std::wstring& text);
    // Shows the text in a window of (textWidth + kExtraWidth) by kHeight whose top left is the screen
    // point, replacing any window shown before; false when the window cannot be made.
    bool show(int screenX, int screenY, const std::wstring& text);
    void destroy();
    bool exists() const { return m_window != nullptr; }

private:
    SDL_Window* m_window = nullptr;
};
