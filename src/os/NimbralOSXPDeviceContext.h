#pragma once

#include "NimbralOSColor.h"
#include "NimbralOSDeviceContext.h"
#include "SmartCountedPtr.h"

#include <cairo.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

class NimbralOSIcon;
class NimbralOSImage;
struct SDL_Surface;
struct SDL_Window;

// The drawing surface over Cairo. It draws into a Cairo context bound to an image surface (an
// off-screen picture, or a test's), or into the surface of an SDL window once `acquireWindowDc` has bound
// it. Coordinates are whole pixels offset by the origin; rectangles exclude their right and bottom edges.
//
// Two kinds of drawing share the context, as on the screens the system was designed for. The plain
// operations (pixels, lines, frames, ellipses, arcs, solid fills) are not anti-aliased and hit whole
// pixels: a line leaves out its end pixel, a frame lies inside its rectangle. The "Smooth" operations,
// gradients and translucent fills are anti-aliased with pixel centres on whole coordinates, so a
// 1-pixel outline on whole coordinates stays sharp.
//
// Clipping: the clip is a region made of a rectangle, ellipse or rounded rectangle (a rectangle clip
// narrows the current one, the others replace it) or none; `saveClip` pushes a copy of it (or a "none"
// entry) and `restoreClip` pops: a region becomes the clip again, a "none" entry leaves the current clip
// as it is. GUI thread only; no platform object is kept between calls.
class NimbralOSXPDeviceContext : public NimbralOSDeviceContext {
public:
    // Draws into the surface (its own reference is taken).
    explicit NimbralOSXPDeviceContext(cairo_surface_t* surface);
    // For a window; `device` may be null until `acquireWindowDc` binds the window's surface.
    NimbralOSXPDeviceContext(SDL_Window* window, cairo_t* device);
    ~NimbralOSXPDeviceContext() override;

    // Origin
    void offsetOrigin(int dx, int dy) {
        m_originX += dx;
        m_originY += dy;
    }
    void origin(int& x, int& y) const {
        x = m_originX;
        y = m_originY;
    }
    void setOrigin(int x, int y) {
        m_originX = x;
        m_originY = y;
    }

    // Pixels, lines and outlines
    virtual int pixelBrightness(int x, int y);
    virtual void setPixel(int x, int y, NimbralOSColor colour);
    virtual void drawLine(int x1, int y1, int x2, int y2, NimbralOSColor colour);
    virtual void drawDashedLineSmooth(int x1, int y1, int x2, int y2, NimbralOSColor colour);
    virtual void drawFrame(int left, int top, int right, int bottom, NimbralOSColor colour);
    virtual void drawSunkenFrame(int left, int top, int right, int bottom, NimbralOSColor colour);
    virtual void drawRoundRectSmooth(int left, int top, int right, int bottom, int diameter,
                                     NimbralOSColor colour, int penWidth);
    virtual void drawCircleSmooth(int centreX, int centreY, int radius, NimbralOSColor colour);
    virtual void drawArc(int left, int top, int right, int bottom, int startAngle, int endAngle,
                         NimbralOSColor colour);
    virtual void drawRectangle(int left, int top, int right, int bottom, NimbralOSColor colour);
    virtual void drawCapsuleSmooth(int left, int top, int right, int bottom, NimbralOSColor colour);
    virtual void drawEllipse(int left, int top, int right, int bottom, NimbralOSColor colour);
    virtual void fillEllipse(int left, int top, int right, int bottom, NimbralOSColor colour);

    // Pictures
    virtual void drawImage(const SmartCountedPtr<NimbralOSImage>& image, int x, int y, int width, int height,
                           bool stretch);
    virtual void drawIcon(const SmartCountedPtr<NimbralOSIcon>& icon, int x, int y, int width,
                          int bandHeight);

    // Fills
    virtual void fillRect(int left, int top, int right, int bottom, NimbralOSColor colour);
    virtual void fillRoundRectSmooth(int left, int top, int right, int bottom, int diameter,
                                     NimbralOSColor colour);
    virtual void fillRoundRectGradient(int left, int top, int right, int bottom, int diameter,
                                       NimbralOSColor outerColour, NimbralOSColor centreColour,
                                       double focusScale);
    virtual void fillGlossBar(int left, int top, int right, int bottom, int unused);
    virtual void fillCircleSmooth(int centreX, int centreY, int radius, NimbralOSColor colour);
    virtual void fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, NimbralOSColor colour);
    virtual void drawCross(int left, int top, int right, int bottom, NimbralOSColor colour);

    // Clipping
    virtual void clipToRect(int left, int top, int right, int bottom);
    virtual void clipToEllipse(int left, int top, int right, int bottom);
    virtual void clipToRoundRect(int left, int top, int right, int bottom, int diameter);
    virtual void clearClip();
    virtual void saveClip();
    virtual void restoreClip();

    // The window's own surface
    virtual std::uintptr_t acquireWindowDc();
    virtual void releaseWindowDc();

    // Bands
    virtual void fillShadedBand(int left, int top, int right, int bottom, NimbralOSColor colour, int shadeRed,
                                int shadeBlue, int shadeGreen);
    virtual void fillToolbarBand(int left, int top, int right, int bottom, NimbralOSColor colour);

    // 0: the SDL window, 1: the Cairo context, anything else 0.
    virtual std::uintptr_t nativeHandle(int which);

    // Not of the interface: the bound context, whether a clip is set, and a PNG of the target for tests
    // and saved pictures.
    cairo_t* cairoContext() const { return m_cairo; }
    bool hasClip() const { return m_clip.has_value(); }
    std::size_t savedClipCount() const { return m_clipStack.size(); }
    bool saveAsPng(const std::string& path) const;

private:
    enum class ClipKind { Rectangle, Ellipse, RoundRectangle };
    struct ClipShape {
        ClipKind kind;
        double left, top, right, bottom, diameter;
    };
    using ClipRegion = std::vector<ClipShape>;

    void bind(cairo_t* device);
    void applyClip();
    void addClipPath(const ClipShape& shape);
    void beginPlain(NimbralOSColor colour);
    void beginSmooth(NimbralOSColor colour);
    void fillPixelRectangle(int left, int top, int width, int height);
    void addRoundedPath(double left, double top, double right, double bottom, double diameter);
    bool windowBound() const { return m_windowSurface != nullptr; }

    int m_originX = 0;
    int m_originY = 0;
    SDL_Window* m_window = nullptr;
    cairo_t* m_cairo = nullptr;
    SDL_Surface* m_windowSurface = nullptr;
    std::optional<ClipRegion> m_clip;
    std::deque<std::optional<ClipRegion>> m_clipStack;
};
