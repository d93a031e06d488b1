#pragma once

#include "DeviceContext.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;

namespace Vantrel::OSIndependence::XP2 {

// The graphs' pixel device, drawing on the cairo context of the program's device context: shapes, fills
// and gradients anti-aliased at the given fractions (their colour's transparency kept), the whole-pixel
// lines (the dashed line of ten parts, the rows of a shaded bar) aliased on pixel centres and opaque, and
// text with the screens' one text primitive, a style's size being the height of its line. The clip is
// kept here as the list of what made it, so that a saved clip can be put back after later narrowing; the
// caller's own clip on the context is replaced by it. Nothing is owned. GUI thread only.
class DeviceContextWin32GDIPlus : public DeviceContext {
public:
    static constexpr double kLargestRadius = 10000.0;
    // The quantity kind whose value texts are drawn as they are.
    static constexpr int kQuantityWithoutSign = 23;
    // Sign marks before value texts: icons and bitmaps of the resources.
    static constexpr int kSignIcon = 444;
    static constexpr int kPlainIcon = 445;
    static constexpr int kSignBitmap = 535;
    static constexpr int kPlainBitmap = 537;

    // What a value text shows: the text drawn and the resource of the sign mark before it (0: none).
    struct ShownValue {
        std::wstring text;
        int mark = 0;
    };
    // The sign rule of the value texts: with the mark a leading "-" or "+" becomes the sign picture (an
    // unsigned text gets the plain one); without it a leading "-" is left out; kind 23 shows the text as
    // it is.
    static ShownValue ShownValueText(std::wstring value, int quantityKind, bool showSign, bool bitmap);

    // On the two native handles of a device context: its window (kept, not used) and its cairo context.
    DeviceContextWin32GDIPlus(std::uintptr_t window, std::uintptr_t dc);
    explicit DeviceContextWin32GDIPlus(cairo_t* cr) : m_cr(cr) {}

    std::unique_ptr<DcDrawingPath> createPath(const std::vector<Point>& points) override;
    void strokePath(const DcDrawingPath& path, Colour colour) override;
    void fillPolygon(const std::vector<Point>& points, Colour colour) override;
    void drawDot(Point point, Colour colour) override;
    void drawDashedLineGdi(Point from, Point to, int phase, Colour colour) override;
    void drawLine(Point from, Point to, Colour colour, int width) override;
    void drawRectangle(Rect rect, Colour colour, int width) override;
    // Corners of the diameter; none gives square corners.
    void drawRoundedRectangle(Rect rect, int cornerDiameter, Colour colour) override;
    void drawDashedCircle(Point centre, double radius, int phaseDegrees, Colour colour, int style) override;
    void drawCircle(Point centre, double radius, Colour colour, int style) override;
    void drawDashedArc(Point centre, double radius, double start, double end, int phase, int n, Colour colour,
                       int style) override;
    void drawArc(Point centre, double radius, double start, double end, Colour colour, int style) override;
    void drawFilledPentagon(const std::array<Point, 5>& points, Colour outline, Colour fill) override;
    void fillTriangle(Point a, Point b, Point c, Colour colour) override;
    void fillCircle(Point centre, double radius, Colour colour) override;
    void fillRectangle(Rect rect, Colour colour) override;
    void fillRoundedRectangle(Rect rect, int cornerDiameter, Colour colour) override;
    void fillRectangleGradient(Rect rect, Colour surround, Colour centre, double focus) override;

    void intersectClipRectangle(Rect rect) override;
    void excludeClipRectangle(Rect rect) override;
    void intersectClipEllipse(Rect rect) override;
    void resetClip() override;

    void drawShadedBar(Rect rect, double intensity, int red, int green, int blue, bool darkenRed,
                       bool darkenGreen, bool darkenBlue) override;
    void drawShadedBar2(Rect rect, double intensity, int red, int green, int blue, bool darkenRed,
                        bool darkenGreen, bool darkenBlue) override;
    void drawShadedBar3(Rect rect, double intensity, int red, int green, int blue, bool darkenRed,
                        bool darkenGreen, bool darkenBlue) override;

    // The current font is the starting font of a device context.
    int textWidth(Style style, std::wstring text) override;
    int textWidthCurrentFont(std::wstring text, int count) override;
    void drawValueText(Rect rect, int alignment, std::wstring text, Colour colour, bool transparent,
                       Style style, int quantityKind, bool showSign) override;
    void drawAlignedText(int alignment, Rect rect, std::wstring text, Colour colour, bool transparent,
                         Style style) override;
    void drawValueTextWithBitmap(Rect rect, int alignment, std::wstring text, Colour colour, bool transparent,
                                 Style style, int quantityKind, bool showSign) override;
    int drawTwoStyleText(Rect rect, std::wstring text, Colour colour, Style first, Style second) override;
    void drawTextLeft(Rect rect, std::wstring text, Colour colour, bool transparent, Style style) override;
    void drawTextLeftCurrentFont(Rect rect, std::wstring text, Colour colour, bool transparent) override;
    void drawFittedText(Rect rect, std::wstring text, Colour colour, bool transparent, Style style) override;
    void drawTextCentred(Rect rect, std::wstring text, Colour colour, bool transparent, Style style) override;
    void drawTextCentredCurrentFont(Rect rect, std::wstring text, Colour colour, bool transparent) override;
    void drawTextRight(Rect rect, std::wstring text, Colour colour, bool transparent, Style style) override;
    void drawTextRightCurrentFont(Rect rect, std::wstring text, Colour colour, bool transparent) override;
    void drawTextWrapped(Rect rect, std::wstring text, Colour colour, bool transparent, Style style) override;
    void drawTextSingleLine(Rect rect, std::wstring text, Colour colour, bool transparent,
                            Style style) override;

    void saveClip() override;
    void restoreClip() override;

    void drawMarker(Point point, Colour colour) override;
    void drawDashedLine(Point from, Point to, Colour colour) override;
    void drawIcon(const SmartCountedPtr<NimbralOSIcon>& icon, int x, int y, int unused,
                  int boxHeight) override;
    void drawBitmap(const SmartCountedPtr<NimbralOSImage>& image, int x, int y, int width,
                    int height) override;
    void fillCircleRadialGradient(Point centre, double radius, Colour centreColour, Colour surround,
                                  double focus) override;
    void fillRectangleLinearGradient(Rect rect, int horizontal, int vertical, Colour first,
                                     Colour second) override;
    int drawTextWrappedMeasured(Rect rect, std::wstring text, Colour colour, bool transparent,
                                Style style) override;

private:
    enum class ClipKind { Intersect, Exclude, Ellipse };
    struct ClipStep {
        ClipKind m_kind;
        Rect m_rect;
    };
    // No value: no clip.
    using Clip = std::optional<std::vector<ClipStep>>;
    enum class SignMark { Icon, Bitmap };

    void roundRectPath(Rect rect, int cornerDiameter);
    void narrowClip(ClipKind kind, Rect rect);
    void applyClip();
    void source(Colour colour);
    void stroke(Colour colour, double width, int style);
    void fill(Colour colour);
    void gdiLine(Point from, Point to, Colour colour);
    void shadedBar(Rect rect, double intensity, int red, int green, int blue, bool darkenRed,
                   bool darkenGreen, bool darkenBlue);
    void text(Rect rect, const std::wstring& text, Colour colour, bool transparent, std::uintptr_t font,
              int alignment, bool wrapped);
    void valueText(Rect rect, int alignment, std::wstring text, Colour colour, bool transparent,
                   const Style& style, int quantityKind, bool showSign, SignMark mark);

    cairo_t* m_cr;
    Clip m_clip;
    std::vector<Clip> m_saved;
};

} // namespace Vantrel::OSIndependence::XP2
