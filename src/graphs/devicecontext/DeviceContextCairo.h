#pragma once

#include "DeviceContext.h"

#include <cstdint>
#include <optional>
#include <vector>

typedef struct _cairo cairo_t;

namespace Vantrel::OSIndependence::XP2 {

// The graphs' pixel device drawing on a cairo context: shapes and fills anti-aliased at the given
// fractions, the whole-pixel lines (the dashed line of ten parts) aliased on pixel centres. The clip is
// kept here as the list of what made it, so that a saved clip can be put back after later narrowing;
// the caller's own clip on the context is replaced by it. The context is not owned. GUI thread only.
class DeviceContextCairo : public DeviceContext {
public:
    static constexpr double kLargestRadius = 10000.0;

    explicit DeviceContextCairo(cairo_t* cr) : m_cr(cr) {}

    void fillDot(Point point, NimbralOSColor colour) override;
    void fillMarker(Point point, NimbralOSColor colour) override;
    void drawLine(Point from, Point to, NimbralOSColor colour, int penWidth) override;
    void drawDashedLine(Point from, Point to, NimbralOSColor colour) override;
    void drawDashedLineGdi(Point from, Point to, int phase, NimbralOSColor colour) override;
    void drawRectOutline(Rect rect, NimbralOSColor colour, int penWidth) override;
    // Corners of the whole-pixel diameter; none gives square corners.
    void drawRoundRect(Rect rect, double cornerDiameter, NimbralOSColor colour) override;
    void strokePath(const DevicePath& path, NimbralOSColor colour) override;

    void drawDashedCircle(Point centre, double radius, int phase, int segment, NimbralOSColor colour,
                          int dashed) override;
    void drawCircle(Point centre, double radius, NimbralOSColor colour, int dashed) override;
    void drawDashedArc(Point centre, double radius, double start, double end, int phase, int segment,
                       NimbralOSColor colour, int dashed) override;
    void drawArc(Point centre, double radius, double start, double end, NimbralOSColor colour,
                 int dashed) override;

    void fillPolygon(const std::vector<Point>& points, NimbralOSColor colour) override;
    void fillTriangle(Point a, Point b, Point c, NimbralOSColor colour) override;
    void fillCircle(Point centre, double radius, NimbralOSColor colour) override;
    void fillRect(Rect rect, NimbralOSColor colour) override;
    void fillRoundRect(Rect rect, double cornerDiameter, NimbralOSColor colour) override;

    // Text: one line vertically centred or wrapped from the top left, clipped to the rectangle's whole
    // pixels, in the style's font (Plain: the starting font of a device context); a style's size is the
    // height of its line.
    int textWidth(std::wstring text, int count) override;
    void drawTextLeft(Rect rect, std::wstring text, NimbralOSColor colour, Style style) override;
    void drawTextCentred(Rect rect, std::wstring text, NimbralOSColor colour, Style style) override;
    void drawTextRight(Rect rect, std::wstring text, NimbralOSColor colour, Style style) override;
    void drawTextLeftPlain(Rect rect, std::wstring text, NimbralOSColor colour) override;
    void drawTextCentredPlain(Rect rect, std::wstring text, NimbralOSColor colour) override;
    void drawTextRightPlain(Rect rect, std::wstring text, NimbralOSColor colour) override;
    void drawTextWrapped(Rect rect, std::wstring text, NimbralOSColor colour) override;

    void intersectClipRectangle(Rect rect) override;
    void excludeClipRectangle(Rect rect) override;
    void intersectClipEllipse(Rect rect) override;
    void resetClip() override;
    void saveClip() override;
    void restoreClip() override;

private:
    enum class ClipKind { Intersect, Exclude, Ellipse };
    struct ClipStep {
        ClipKind m_kind;
        Rect m_rect;
    };
    // No value: no clip.
    using Clip = std::optional<std::vector<ClipStep>>;

    void roundRectPath(Rect rect, double cornerDiameter);
    void narrowClip(ClipKind kind, Rect rect);
    void applyClip();
    void source(NimbralOSColor colour);
    void stroke(NimbralOSColor colour, double penWidth, int dashed);
    void fill(NimbralOSColor colour);
    void text(Rect rect, const std::wstring& text, NimbralOSColor colour, std::uintptr_t font, int alignment,
              bool wrapped);

    cairo_t* m_cr;
    Clip m_clip;
    std::vector<Clip> m_saved;
};

} // namespace Vantrel::OSIndependence::XP2
