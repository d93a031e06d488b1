/*
 * Lets painting code draw without knowing the platform behind it. A caller shifts the origin, then
 * passes coordinates local to the window being painted; virtual dispatch takes the call to the
 * implementation, which combines those coordinates with the shared origin fields. The base class
 * stores the origin but does not apply it, so each overriding drawing or clip operation has to add
 * it. Origin, clip and transform are state that outlasts a single call, so code that changes one
 * for a child or a page must put it back before others draw.
 */
#pragma once

#include "NimbralOSColor.h"
#include "SmartCountedPtr.h"

#include <cstdint>
#include <string>

// Names are enough here because these types appear as references or template arguments; code that
// builds an icon, an image or a key needs the full definition from its own header.
class NimbralOSIcon;
class NimbralOSImage;
class NimbralOSTextStyle;
class ZendalDataGuid;

// The drawing surface of windows, forms and printouts, in whole pixels relative to a movable origin.
// Rectangles are (left, top, right, bottom) with the right and bottom edges outside. Every operation has
// a body that draws nothing; the queries answer 0. An implementation overrides what it draws; the window
// framework reaches every operation through this class. GUI thread only.
class NimbralOSDeviceContext {
public:
    using Style = SmartCountedPtr<NimbralOSTextStyle>;

    // Needs to be spelled out: declaring the copy constructor below suppresses the implicit
    // default one, and derived classes could then not construct this base without arguments.
    NimbralOSDeviceContext() = default;
    // A copy would carry its own origin and drift apart from the first as windows move theirs.
    // Deleting the copies also rules out moves, so pass a context by reference or pointer.
    NimbralOSDeviceContext(const NimbralOSDeviceContext&) = delete;
    NimbralOSDeviceContext& operator=(const NimbralOSDeviceContext&) = delete;
    // Virtual so that deleting an implementation through a pointer to this class runs the derived
    // destructor as well.
    virtual ~NimbralOSDeviceContext();

    // Origin: added to every coordinate of a drawing or clip operation. Windows move it for each child
    // and move it back afterwards.
    void offsetOrigin(int dx, int dy) {
        // Offsets add up, so nested children work: from (10, 20), offsetOrigin(5, -3) gives (15,
        // 17), and offsetOrigin(-5, 3) returns to (10, 20).
        m_originX += dx;
        m_originY += dy;
    }
    // Reads both values at once; handed back to setOrigin later, they restore the exact position
    // whatever offsets were added in between.
    void origin(int& x, int& y) const {
        x = m_originX;
        y = m_originY;
    }
    void setOrigin(int x, int y) {
        // Replaces the origin instead of adding to it: from (10, 20), setOrigin(5, 0) gives (5,
        // 0), where offsetOrigin(5, 0) would give (15, 20).
        m_originX = x;
        m_originY = y;
    }

    // Pixels, lines and outlines
    virtual int pixelBrightness(int x, int y);
    virtual void setPixel(int x, int y, NimbralOSColor colour);
    virtual void drawLine(int x1, int y1, int x2, int y2, NimbralOSColor colour);
    virtual void drawDashedLineSmooth(int x1, int y1, int x2, int y2, NimbralOSColor colour);
    // With the right and bottom edges outside, (0, 0, 10, 5) covers columns 0 to 9 and rows 0 to
    // 4, so the last lines of the frame belong at right - 1 and bottom - 1.
    virtual void drawFrame(int left, int top, int right, int bottom, NimbralOSColor colour);
    virtual void drawSunkenFrame(int left, int top, int right, int bottom, NimbralOSColor colour);
    // Corners are given by diameter, so a corner radius of 4 is passed as 8. The pen width is a
    // further int after the colour.
    virtual void drawRoundRectSmooth(int left, int top, int right, int bottom, int diameter,
                                     NimbralOSColor colour, int penWidth);
    // Takes a centre and a radius, unlike the rounded rectangles with their diameter: radius 5 at
    // (20, 20) reaches from about 15 to 25 on both axes.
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

    // Text: two styles, signed numbers, one line, fitted, wrapped, edit text and blocks
    virtual int drawTextTwoStyles(int left, int top, int right, int bottom, NimbralOSColor colour,
                                  const std::wstring& text, Style firstStyle, Style restStyle);
    // Styles travel by value, so the callee holds its own counted reference while it draws; images
    // and icons come by const reference and rely on the caller's pointer lasting through the call.
    virtual int drawTextTwoStylesCentred(int left, int top, int right, int bottom, NimbralOSColor colour,
                                         const std::wstring& text, Style firstStyle, Style restStyle);
    virtual void drawSignedText(int left, int top, int right, int bottom, NimbralOSColor colour,
                                const std::wstring& text, Style style, int fieldKind, bool iconAtLeft);
    virtual void drawSignedTextCentred(int left, int top, int right, int bottom, NimbralOSColor colour,
                                       const std::wstring& text, Style style, int fieldKind);
    virtual void drawSignedTextImage(int left, int top, int right, int bottom, NimbralOSColor colour,
                                     const std::wstring& text, Style style, int fieldKind, bool iconAtLeft);
    virtual void drawSignedTextCentredAlt(int left, int top, int right, int bottom, NimbralOSColor colour,
                                          const std::wstring& text, Style style, int fieldKind);
    // Takes a key where the text operations take a string, so finding the phrase's text is left to
    // the implementation and not to the caller.
    virtual void drawPhrase(int left, int top, int right, int bottom, NimbralOSColor colour,
                            const ZendalDataGuid& phraseKey, Style style);
    virtual void drawText(int left, int top, int right, int bottom, NimbralOSColor colour,
                          const std::wstring& text, Style style);
    // Has no style parameter: the implementation chooses how the text looks, and textWidthPlain
    // should measure with the same choice.
    virtual void drawTextPlain(int left, int top, int right, int bottom, NimbralOSColor colour,
                               const std::wstring& text);
    virtual void drawTextLeft(int left, int top, int right, int bottom, NimbralOSColor colour,
                              const std::wstring& text, Style style);
    virtual void drawTextFitted(int left, int top, int right, int bottom, NimbralOSColor colour,
                                const std::wstring& text, Style style);
    virtual void drawTextFittedCentred(int left, int top, int right, int bottom, NimbralOSColor colour,
                                       const std::wstring& text, Style style);
    virtual void drawFractionFittedCentred(int left, int top, int right, int bottom, NimbralOSColor colour,
                                           const std::wstring& text, Style style);
    virtual void drawPhraseCentred(int left, int top, int right, int bottom, NimbralOSColor colour,
                                   const ZendalDataGuid& phraseKey, Style style);
    virtual void drawTextCentred(int left, int top, int right, int bottom, NimbralOSColor colour,
                                 const std::wstring& text, Style style);
    virtual void drawTextShrunk(int left, int top, int right, int bottom, NimbralOSColor colour,
                                const std::wstring& text, Style style);
    virtual void drawTextWrapped(int left, int top, int right, int bottom, NimbralOSColor colour,
                                 const std::wstring& text, Style style, bool leftAligned);
    virtual void drawPhraseWrapped(int left, int top, int right, int bottom, NimbralOSColor colour,
                                   const ZendalDataGuid& phraseKey, Style style, bool leftAligned);
    // The caret index is a fifth int directly after bottom, as in (0, 0, 100, 20, 3, ...) for
    // index 3. Swapping it with an edge still compiles.
    virtual void drawEditText(int left, int top, int right, int bottom, int caretIndex, NimbralOSColor colour,
                              const std::wstring& text, Style style, bool showCaret);
    virtual void drawTextRight(int left, int top, int right, int bottom, NimbralOSColor colour,
                               const std::wstring& text, Style style);
    virtual void drawNumberText(int left, int top, int right, int bottom, NimbralOSColor colour,
                                const std::wstring& text, Style style, int allowedDecimals,
                                std::wstring measuringText);
    virtual void drawTextShrunkRight(int left, int top, int right, int bottom, NimbralOSColor colour,
                                     const std::wstring& text, Style style);
    // Returns an int where drawTextWrapped returns nothing; callers that use it must cope with the
    // 0 of the base.
    virtual int drawTextBlock(int left, int top, int right, int bottom, NimbralOSColor colour,
                              const std::wstring& text, Style style);
    virtual int drawPhraseBlock(int left, int top, int right, int bottom, NimbralOSColor colour,
                                const ZendalDataGuid& phraseKey, Style style);

    // Fills
    virtual void fillRect(int left, int top, int right, int bottom, NimbralOSColor colour);
    virtual void fillRoundRectSmooth(int left, int top, int right, int bottom, int diameter,
                                     NimbralOSColor colour);
    // Both colours have the same type, so exchanging outer and centre compiles and turns the
    // gradient inside out.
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
    // Neither this nor restoreClip passes a handle, so the saved clip has to live inside the
    // implementation.
    virtual void saveClip();
    virtual void restoreClip();

    // The window's own surface
    virtual std::uintptr_t acquireWindowDc();
    // Takes no argument, so an implementation must remember what acquireWindowDc handed out in
    // order to release it.
    virtual void releaseWindowDc();

    // Text widths of the first count characters
    virtual int textWidthAt(Style style, int fontIndex, const std::wstring& text, int count);
    // The count is in wchar_t units from the start: textWidth(style, L"abcdef", 3) is the width of
    // "abc". It should not exceed the length of the text.
    virtual int textWidth(Style style, const std::wstring& text, int count);
    // A raw pointer carries no length, so count is the sole limit and the buffer must hold at
    // least that many characters; no terminator is required.
    virtual int charsWidth(Style style, const wchar_t* characters, int count);
    virtual int textWidthPlain(const std::wstring& text, int count);
    virtual int charsWidthPlain(const wchar_t* characters, int count);
    virtual int signedTextWidth(Style style, const std::wstring& text, int count);

    // Bands
    virtual void fillShadedBand(int left, int top, int right, int bottom, NimbralOSColor colour, int shadeRed,
                                int shadeBlue, int shadeGreen);
    // Takes a single colour, whereas the shade arguments of fillShadedBand above follow it in the
    // order red, blue, green, not the usual red, green, blue.
    virtual void fillToolbarBand(int left, int top, int right, int bottom, NimbralOSColor colour);

    // 0: the window, 1: the drawing device, anything else 0.
    virtual std::uintptr_t nativeHandle(int which);

    // World transform (printing): later drawing maps (x, y) to (xx x + xy y + x0, yx x + yy y + y0) until
    // restoreTransform brings back the one saveTransform kept; saves and restores pair up.
    virtual void saveTransform();
    // Arguments run column by column, so yx comes before xy. With (0, 1, -1, 0, 100, 0) the point
    // (10, 20) maps to (0 - 20 + 100, 10 + 0 + 0) = (80, 10), a quarter turn moved 100 to the
    // right.
    virtual void setTransform(double xx, double yx, double xy, double yy, double x0, double y0);
    virtual void restoreTransform();

protected:
    // Protected so that overrides can add them directly: with origin (15, 17), a line starting at
    // (1, 1) begins at (16, 18). Starting at zero leaves coordinates unshifted until someone moves
    // the origin.
    int m_originX = 0;
    int m_originY = 0;
};
