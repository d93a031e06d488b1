/*
 * Declares a device that answers the DeviceContext drawing interface with pixel calls on a device
 * context it merely refers to. That reference is the whole state, so once the object is
 * constructed the operations need no set-up and no particular order. The two public constants
 * limit circle outlines and set the spacing of wrapped lines.
 */
#pragma once

#include "DeviceContext.h"

// A declaration is enough because only a reference is held here; the full type is needed where its
// members are called.
class NimbralOSDeviceContext;

namespace Vantrel::OSIndependence::XP2 {

// The drawing layer's device over the program's device context: each operation becomes the matching
// whole-pixel drawing of NimbralOSDeviceContext (coordinates rounded to the nearest pixel, the dot
// truncated), so graphs draw through the same surface as windows and printouts. The device context is
// not owned and must outlive this object. GUI thread only.
class DeviceContextWin32GDIPlus : public DeviceContext {
public:
    // Radius above which drawCircle draws nothing; fillCircle, drawArc and direct calls of
    // drawDashedCircle do not test it.
    static constexpr double kLargestRadius = 10000.0;
    // The line pitch of wrapped text in the device context's own font.
    static constexpr int kPlainLineHeight = 15;

    // Only binds the reference, so nothing is drawn until an operation is called.
    explicit DeviceContextWin32GDIPlus(NimbralOSDeviceContext& dc) : m_dc(dc) {}

    void fillDot(Point point, NimbralOSColor colour) override;
    void fillMarker(Point point, NimbralOSColor colour) override;
    // phase shifts the dots by whole pixels, so only its being odd or even matters.
    void drawPatternLine(Point from, Point to, int phase, NimbralOSColor colour) override;
    void drawLine(Point from, Point to, NimbralOSColor colour, int penWidth) override;
    void drawDashedLine(Point from, Point to, NimbralOSColor colour) override;
    void drawRectOutline(Rect rect, NimbralOSColor colour, int penWidth) override;
    void drawRoundRect(Rect rect, double cornerDiameter, NimbralOSColor colour) override;

    // phase is in degrees. segment and flag have no effect here, as the dash is fixed at 6
    // degrees.
    void drawDashedCircle(Point centre, double radius, int phase, int segment, NimbralOSColor colour,
                          int flag) override;
    void drawCircle(Point centre, double radius, NimbralOSColor colour, int dashed) override;
    // Angles, phase and segment are in degrees; a segment of zero or less means 10, and flag is
    // not used.
    void drawDashedArc(Point centre, double radius, double start, double end, int phase, int segment,
                       NimbralOSColor colour, int flag) override;
    // start and end may come in either order; the arc covers the span from the smaller to the
    // larger angle.
    void drawArc(Point centre, double radius, double start, double end, NimbralOSColor colour,
                 int dashed) override;

    void fillTriangle(Point a, Point b, Point c, NimbralOSColor colour) override;
    void fillCircle(Point centre, double radius, NimbralOSColor colour) override;
    void fillRect(Rect rect, NimbralOSColor colour) override;
    void fillRoundRect(Rect rect, double cornerDiameter, NimbralOSColor colour) override;
    void fillShadedRect(Rect rect, double shadeFactor, NimbralOSColor colour, int flags) override;
    void fillRadialGradient(Point centre, double radius, NimbralOSColor centreColour,
                            NimbralOSColor surroundColour, double focusScale) override;
    void fillGradientBox(Rect rect, NimbralOSColor top, NimbralOSColor bottom,
                         NimbralOSColor outline) override;

    int textWidth(std::wstring text, int count) override;
    void drawTextWithIcon(Rect rect, int fieldKind, std::wstring text, NimbralOSColor colour, int iconAtLeft,
                          Style style, int, int) override;
    void drawTextAligned(Rect rect, int alignment, std::wstring text, NimbralOSColor colour, int shrink,
                         Style style, int, int) override;
    void drawTextFormatted(Rect rect, int format, std::wstring text, NimbralOSColor colour, int leftAligned,
                           Style style) override;
    void drawTextLeftPlain(Rect rect, std::wstring text, NimbralOSColor colour) override;
    void drawTextCentred(Rect rect, std::wstring text, NimbralOSColor colour, Style style) override;
    void drawTextCentredPlain(Rect rect, std::wstring text, NimbralOSColor colour) override;
    void drawTextRight(Rect rect, std::wstring text, NimbralOSColor colour, Style style) override;
    void drawTextRightPlain(Rect rect, std::wstring text, NimbralOSColor colour) override;
    void drawTextLeft(Rect rect, std::wstring text, NimbralOSColor colour, Style style) override;
    // Lines that do not fit the height are left out, and the caller gets no sign of it.
    void drawTextWrapped(Rect rect, std::wstring text, NimbralOSColor colour) override;

    void drawIcon(const SmartCountedPtr<NimbralOSIcon>& icon, int x, int y, int width, int height) override;
    void drawBitmap(const SmartCountedPtr<NimbralOSImage>& image, int x, int y, int width,
                    int height) override;

private:
    // Being a reference, it stays bound for the object's life and rules out copy assignment.
    NimbralOSDeviceContext& m_dc;
};

} // namespace Vantrel::OSIndependence::XP2
