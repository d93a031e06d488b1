#pragma once

#include "NimbralOSDeviceContext.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class NimbralOSXPDeviceContext;

// A frame's drawing held back from the picture. Every drawing and clip operation is written down, with
// the origin and every argument that decides what it draws, and kept to be carried out on the target
// later; measuring goes straight to the target. `finish` compares the frame's list with the previous
// frame's: an equal list leaves the picture as it is (so an unchanged screen costs the windows' walk,
// not the drawing). When the two lists differ only in some operations, one for one, the whole list is
// drawn again inside the box that those operations could reach, old and new (every pixel outside it saw
// the same operations on the same pixels); otherwise it is drawn whole.
//
// What cannot be held back goes straight through, and the frame then counts as changed: an operation
// that answers from what it drew (pixel brightness, the two-style and block texts) and the target's own
// handles (its Cairo context, the window surface), whose holder draws outside this list. GUI thread only.
class RecordedDeviceContext : public NimbralOSDeviceContext {
public:
    // Where an operation can draw, in pixels of the target: a box, or anywhere.
    struct Reach {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool anywhere = true;
    };
    // What `finish` keeps between frames: the last frame's list, where each operation ends in it and
    // what it could reach, and whether the list was whole.
    struct Memory {
        std::vector<unsigned char> lastFrame;
        std::vector<std::size_t> lastEnds;
        std::vector<Reach> lastReaches;
        bool lastFrameWhole = false;
        void forget();
    };

    RecordedDeviceContext(NimbralOSXPDeviceContext& target, Memory& memory);
    ~RecordedDeviceContext() override;

    // Draws what is held back unless the frame equals the previous one; true when the picture was drawn
    // (or drawn into straight) this frame, with the box drawn (all of it when drawn whole). A second
    // call answers false.
    bool finish(Reach* drawn = nullptr);
    // Drops what is held back and forgets the previous frame, for a frame that failed half-way.
    void abandon();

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

    // Text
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

    // The target's own surface and handles
    std::uintptr_t acquireWindowDc() override;
    void releaseWindowDc() override;
    std::uintptr_t nativeHandle(int which) override;

    // Text widths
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

    // World transform
    void saveTransform() override;
    void setTransform(double xx, double yx, double xy, double yy, double x0, double y0) override;
    void restoreTransform() override;

private:
    using Drawing = std::function<void(NimbralOSXPDeviceContext&)>;

    // Writes down one of the target's operations with its arguments and the origin of now (or, once the
    // frame goes straight, carries it out at once).
    template <class... Parameters, class... Values>
    void call(int operation, void (NimbralOSXPDeviceContext::*draw)(Parameters...), const Values&... values);
    // Carries out what is held back and lets the rest of the frame go straight to the target.
    NimbralOSXPDeviceContext& straight();
    void replay(NimbralOSXPDeviceContext& target);
    // Where the operation with these arguments can draw.
    template <class... Values> Reach reachOf(int operation, const Values&... values) const;
    Reach boxedLineReach(int operation, int left, int top, int right, int bottom, const Style* style,
                         const std::wstring* text) const;
    // The box the changed operations could reach, or anywhere when the lists do not pair up.
    Reach changedReach() const;
    // Draws the whole list again inside the box only.
    void replayInside(const Reach& box);

    void write(int value);
    void write(bool value);
    void write(double value);
    void write(NimbralOSColor colour);
    void write(const std::wstring& text);
    void write(const Style& style);
    void write(const SmartCountedPtr<NimbralOSImage>& image);
    void write(const SmartCountedPtr<NimbralOSIcon>& icon);
    void writeBytes(const void* bytes, std::size_t size);

    NimbralOSXPDeviceContext& m_target;
    Memory& m_memory;
    std::vector<unsigned char> m_frame;
    std::vector<Drawing> m_held;
    std::vector<std::size_t> m_ends;
    std::vector<Reach> m_reaches;
    bool m_transformed = false;
    bool m_straight = false;
    bool m_finished = false;
};
