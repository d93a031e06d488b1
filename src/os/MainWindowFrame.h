#pragma once

#include "RecordedDeviceContext.h"

#include <cairo.h>

#include <cstdint>

struct SDL_Window;

// The main window's off-screen picture: one Cairo image surface one pixel wider and higher than the
// client area, kept from frame to frame and made again only when the client size changes. A frame is
// drawn into it whole and then copied onto the window, so the window never shows a half-drawn frame.
// It keeps the list of what its picture shows, so a frame that draws the same is neither drawn nor copied
// again (RecordedDeviceContext). GUI thread only.
class MainWindowFrame {
public:
    MainWindowFrame() = default;
    MainWindowFrame(const MainWindowFrame&) = delete;
    MainWindowFrame& operator=(const MainWindowFrame&) = delete;
    ~MainWindowFrame();

    // Makes sure the picture fits a client area of that size (a new picture starts black, and the next
    // frame is drawn whole); false when it cannot be made.
    bool prepare(int clientWidth, int clientHeight);
    // Drops the picture.
    void release();

    // The picture, null before the first prepare.
    cairo_surface_t* surface() const { return m_surface; }
    int clientWidth() const { return m_clientWidth; }
    int clientHeight() const { return m_clientHeight; }

    // Copies the client part of the picture onto the window and shows it; false when there is nothing
    // to copy or the window has no surface.
    bool present(SDL_Window* window);
    // Copies the part (left, top, right, bottom; clipped to the client area) onto the window and shows it.
    bool presentPart(SDL_Window* window, int left, int top, int right, int bottom);
    // How many times the picture, or a part of it, was copied onto the window.
    std::uint64_t presentedFrames() const { return m_presentedFrames; }

    // What the picture shows, for the frame drawn into it.
    RecordedDeviceContext::Memory& shown() { return m_shown; }
    // The window lost what was copied onto it (it was covered, say): the next frame is drawn and copied.
    void forgetShown();

    // Copies the top left width by height pixels of an RGB24 or ARGB32 image surface onto the window's
    // surface at 0, 0 and shows it.
    static bool copyToWindow(SDL_Window* window, cairo_surface_t* picture, int width, int height);

private:
    static bool copyPart(SDL_Window* window, cairo_surface_t* picture, int left, int top, int width,
                         int height, bool showPartOnly);

    cairo_surface_t* m_surface = nullptr;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    RecordedDeviceContext::Memory m_shown;
    std::uint64_t m_presentedFrames = 0;
};
