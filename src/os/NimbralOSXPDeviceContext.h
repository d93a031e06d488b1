#pragma once

#include "NimbralOSColor.h"
#include "NimbralOSDeviceContext.h"
#include "SmartCountedPtr.h"
#include "WholePixelPicture.h"

#include <cairo.h>

#include <cstdint>
#include <deque>
#include <initializer_list>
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
// as it is. Text is drawn and measured by DeviceContextText over this context. GUI thread only; no
// platform object is kept between calls.
class NimbralOSXPDeviceContext : public NimbralOSDeviceContext {
public:
    // Draws into the surface (its own reference is taken).
    explicit NimbralOSXPDeviceContext(cairo_surface_t* surface);
    // For a window; `device` may be null until `acquireWindowDc` binds the window's surface.
    NimbralOSXPDeviceContext(SDL_Window* window, cairo_t* device);
    ~NimbralOSXPDeviceContext() override;

    // Pixels, lines and outlines
    int pixelBrightness(int x, int y) override;
    void setPixel(int x, int y, NimbralOSColor colour) override;
    void drawLine(int x1, int y1, int x2, int y2, NimbralOSColor colour) override;
    void drawDashedLineSmooth(int x1, int y1, int x2, int y2, NimbralOSColor colour) override;
    void drawFrame(int left, int top, int right, int bottom, NimbralOSColor colour) override;
    void drawSunkenFrame(int left, int top, int right, int bottom, NimbralOSColor colour) override;
    void drawRoundRectSmooth(int left, int top, int right, int bottom, int diameter, NimbralOSColor colour,
                             int penWidth) override;
    void drawCircleSmooth(int centreX, int centreY, int radius, NimbralOSColor colour) override;
    void drawArc(int left, int top, int right, int bottom, int startAngle, int endAngle,
                 NimbralOSColor colour) override;
    void drawRectangle(int left, int top, int right, int bottom, NimbralOSColor colour) override;
    void drawCapsuleSmooth(int left, int top, int right, int bottom, NimbralOSColor colour) override;
    void drawEllipse(int left, int top, int right, int bottom, NimbralOSColor colour) override;
    void fillEllipse(int left, int top, int right, int bottom, NimbralOSColor colour) override;

    // Pictures
    void drawImage(const SmartCountedPtr<NimbralOSImage>& image, int x, int y, int width, int height,
                   bool stretch) override;
    void drawIcon(const SmartCountedPtr<NimbralOSIcon>& icon, int x, int y, int width,
                  int bandHeight) override;

    // Text (drawn and measured by DeviceContextText)
    int drawTextTwoStyles(int left, int top, int right, int bottom, NimbralOSColor colour,
                          const std::wstring& text, Style firstStyle, Style restStyle) override;
    int drawTextTwoStylesCentred(int left, int top, int right, int bottom, NimbralOSColor colour,
                                 const std::wstring& text, Style firstStyle, Style restStyle) override;
    void drawSignedText(int left, int top, int right, int bottom, NimbralOSColor colour,
                        const std::wstring& text, Style style, int fieldKind, bool iconAtLeft) override;
    void drawSignedTextCentred(int left, int top, int right, int bottom, NimbralOSColor colour,
                               const std::wstring& text, Style style, int fieldKind) override;
    void drawSignedTextImage(int left, int top, int right, int bottom, NimbralOSColor colour,
                             const std::wstring& text, Style style, int fieldKind, bool iconAtLeft) override;
    void drawSignedTextCentredAlt(int left, int top, int right, int bottom, NimbralOSColor colour,
                                  const std::wstring& text, Style style, int fieldKind) override;
    void drawPhrase(int left, int top, int right, int bottom, NimbralOSColor colour,
                    const ZendalDataGuid& phraseKey, Style style) override;
    void drawText(int left, int top, int right, int bottom, NimbralOSColor colour, const std::wstring& text,
                  Style style) override;
    void drawTextPlain(int left, int top, int right, int bottom, NimbralOSColor colour,
                       const std::wstring& text) override;
    void drawTextLeft(int left, int top, int right, int bottom, NimbralOSColor colour,
                      const std::wstring& text, Style style) override;
    void drawTextFitted(int left, int top, int right, int bottom, NimbralOSColor colour,
                        const std::wstring& text, Style style) override;
    void drawTextFittedCentred(int left, int top, int right, int bottom, NimbralOSColor colour,
                               const std::wstring& text, Style style) override;
    void drawFractionFittedCentred(int left, int top, int right, int bottom, NimbralOSColor colour,
                                   const std::wstring& text, Style style) override;
    void drawPhraseCentred(int left, int top, int right, int bottom, NimbralOSColor colour,
                           const ZendalDataGuid& phraseKey, Style style) override;
    void drawTextCentred(int left, int top, int right, int bottom, NimbralOSColor colour,
                         const std::wstring& text, Style style) override;
    void drawTextShrunk(int left, int top, int right, int bottom, NimbralOSColor colour,
                        const std::wstring& text, Style style) override;
    void drawTextWrapped(int left, int top, int right, int bottom, NimbralOSColor colour,
                         const std::wstring& text, Style style, bool leftAligned) override;
    void drawPhraseWrapped(int left, int top, int right, int bottom, NimbralOSColor colour,
                           const ZendalDataGuid& phraseKey, Style style, bool leftAligned) override;
    void drawEditText(int left, int top, int right, int bottom, int caretIndex, NimbralOSColor colour,
                      const std::wstring& text, Style style, bool showCaret) override;
    void drawTextRight(int left, int top, int right, int bottom, NimbralOSColor colour,
                       const std::wstring& text, Style style) override;
    void drawNumberText(int left, int top, int right, int bottom, NimbralOSColor colour,
                        const std::wstring& text, Style style, int allowedDecimals,
                        std::wstring measuringText) override;
    void drawTextShrunkRight(int left, int top, int right, int bottom, NimbralOSColor colour,
                             const std::wstring& text, Style style) override;
    int drawTextBlock(int left, int top, int right, int bottom, NimbralOSColor colour,
                      const std::wstring& text, Style style) override;
    int drawPhraseBlock(int left, int top, int right, int bottom, NimbralOSColor colour,
                        const ZendalDataGuid& phraseKey, Style style) override;

    // Fills
    void fillRect(int left, int top, int right, int bottom, NimbralOSColor colour) override;
    void fillRoundRectSmooth(int left, int top, int right, int bottom, int diameter,
                             NimbralOSColor colour) override;
    void fillRoundRectGradient(int left, int top, int right, int bottom, int diameter,
                               NimbralOSColor outerColour, NimbralOSColor centreColour,
                               double focusScale) override;
    void fillGlossBar(int left, int top, int right, int bottom, int unused) override;
    void fillCircleSmooth(int centreX, int centreY, int radius, NimbralOSColor colour) override;
    void fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, NimbralOSColor colour) override;
    void drawCross(int left, int top, int right, int bottom, NimbralOSColor colour) override;

    // Clipping
    void clipToRect(int left, int top, int right, int bottom) override;
    void clipToEllipse(int left, int top, int right, int bottom) override;
    void clipToRoundRect(int left, int top, int right, int bottom, int diameter) override;
    void clearClip() override;
    void saveClip() override;
    void restoreClip() override;

    // The window's own surface
    std::uintptr_t acquireWindowDc() override;
    void releaseWindowDc() override;

    // Text widths (measured by DeviceContextText; a count beyond the text measures the whole text)
    int textWidthAt(Style style, int fontIndex, const std::wstring& text, int count) override;
    int textWidth(Style style, const std::wstring& text, int count) override;
    int charsWidth(Style style, const wchar_t* characters, int count) override;
    int textWidthPlain(const std::wstring& text, int count) override;
    int charsWidthPlain(const wchar_t* characters, int count) override;
    int signedTextWidth(Style style, const std::wstring& text, int count) override;

    // Bands
    void fillShadedBand(int left, int top, int right, int bottom, NimbralOSColor colour, int shadeRed,
                        int shadeBlue, int shadeGreen) override;
    void fillToolbarBand(int left, int top, int right, int bottom, NimbralOSColor colour) override;

    // 0: the SDL window, 1: the Cairo context, anything else 0.
    std::uintptr_t nativeHandle(int which) override;

    // World transform as the Cairo matrix.
    void saveTransform() override;
    void setTransform(double xx, double yx, double xy, double yy, double x0, double y0) override;
    void restoreTransform() override;

    // Not of the interface: the bound context, whether a clip is set, and a PNG of the target for tests
    // and saved pictures.
    // The context handed out: its clip is brought up to date, and from then on the clip of the pixels
    // written straight is asked of it (its holder may clip it) until this object's clip next changes.
    cairo_t* cairoContext() const;
    // Drawing of this system's own that leaves Cairo's clip as it is: the context with its clip up to
    // date, and the pixels under that clip.
    cairo_t* syncedCairo() const;
    std::optional<WholePixelPicture> pixels() const;
    // The context for its current path only: its clip may still be the one before.
    cairo_t* pathContext() const { return m_cairo; }
    bool hasClip() const { return m_clip.has_value(); }
    std::size_t savedClipCount() const { return m_clipStack.size(); }
    bool saveAsPng(const std::string& path) const;
    // Drops the rendered gradient shapes that fillRoundRectGradient keeps for the shapes it draws often.
    static void forgetGradientPictures();
    // How many gradient shapes have been rendered to be kept.
    static std::uint64_t gradientPicturesRendered();

private:
    enum class ClipKind { Rectangle, Ellipse, RoundRectangle };
    struct ClipShape {
        ClipKind kind;
        double left, top, right, bottom, diameter;
    };
    using ClipRegion = std::vector<ClipShape>;

    void bind(cairo_t* device);
    // The clip changed. Cairo gets it, under the transform of now, before it next draws; the whole
    // pixels written straight take it at once where it is a box of whole pixels. So a clip set and
    // restored around a list's every cell costs no Cairo clip where the cell's drawing goes straight.
    void applyClip();
    void syncClip() const;
    // The rectangles' common part, when the clip is only rectangles.
    std::optional<ClipShape> commonRectangle() const;
    void addClipPath(const ClipShape& shape) const;
    // Cairo's clip may be changed by the holder of the handed-out context.
    void handOut() const;
    void beginPlain(NimbralOSColor colour);
    void beginSmooth(NimbralOSColor colour);
    void fillPixelRectangle(int left, int top, int width, int height);
    struct PixelBox {
        int left, top, width, height;
    };
    bool fillWholePixels(std::initializer_list<PixelBox> boxes, NimbralOSColor colour);
    void addRoundedPath(double left, double top, double right, double bottom, double diameter);
    // The gradient fill itself, drawn by Cairo.
    void paintRoundRectGradient(int left, int top, int right, int bottom, int diameter,
                                NimbralOSColor outerColour, NimbralOSColor centreColour, double focusScale);
    bool windowBound() const { return m_windowSurface != nullptr; }

    SDL_Window* m_window = nullptr;
    cairo_t* m_cairo = nullptr;
    SDL_Surface* m_windowSurface = nullptr;
    std::optional<ClipRegion> m_clip;
    // A clip not yet given to Cairo, and the transform it was set under.
    mutable bool m_clipPending = false;
    cairo_matrix_t m_clipMatrix{};
    // Cairo's clip in device pixels, when known without asking it (none in the box: no clip).
    mutable bool m_clipKnown = false;
    std::optional<WholePixelPicture::Box> m_knownClip;
    std::deque<std::optional<ClipRegion>> m_clipStack;
    std::vector<cairo_matrix_t> m_transformStack;
};
