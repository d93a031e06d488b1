#pragma once

#include "NimbralOSColor.h"
#include "NimbralOSTextStyle.h"
#include "SmartCountedPtr.h"

#include <cstdint>
#include <string>
#include <string_view>

typedef struct _cairo cairo_t;

class NimbralOSXPDeviceContext;
class ZendalDataGuid;

// The text operations of the device context, drawn and measured with Pango in the text style's font:
// one-line and wrapped text in a rectangle, phrases by key, text fitted to a rectangle from the fonts
// made so far, signed numbers with a sign picture, numbers whose surplus decimals are greyed, the
// word-wrapped text of an edit box with its caret, a text whose first character has its own style, and
// the widths the windows lay out with. Rectangles are (left, top, right, bottom) before the origin
// offset, right and bottom outside; text is clipped to its rectangle. The colour's transparency and none
// flag are not used. Measuring works whether or not a surface is bound; drawing needs one. An empty
// text style throws BaseException "operator->() NULL PTR". GUI thread only.
class DeviceContextText {
public:
    using Style = SmartCountedPtr<NimbralOSTextStyle>;

    explicit DeviceContextText(NimbralOSXPDeviceContext& dc) : m_dc(dc) {}

    // The same text primitive on any cairo context, in the font of a style's font handle (0: the device
    // context's starting font). One line (alignment 0 left, 1 centred, 2 right), vertically centred, or
    // wrapped from the top left; clipped to the rectangle. A background colour fills the laid-out text's
    // box first.
    static void DrawOn(cairo_t* cairo, std::uintptr_t fontHandle, std::wstring_view text, int left, int top,
                       int right, int bottom, NimbralOSColor colour, int alignment, bool wrapped,
                       const NimbralOSColor* background = nullptr);
    static int WidthOn(std::uintptr_t fontHandle, std::wstring_view text);
    // The height of the text wrapped at words within the width.
    static int WrappedHeightOn(std::uintptr_t fontHandle, std::wstring_view text, int width);
    // Texts are laid out once and kept for the next paint (a bounded cache keyed by font handle and text);
    // this empties it, as a font that is freed must first (fonts live for the process today).
    static void ForgetLaidOutTexts();
    // Whether a laid-out text of plain glyphs is drawn by showing its glyphs again (the default) or through
    // Pango's renderer, which draws the same pixels with more work; empties the cache. For tests.
    static void ShowGlyphsThemselves(bool shows);

    // Drawing, in the device context's slot order
    int drawTextTwoStyles(int left, int top, int right, int bottom, NimbralOSColor colour,
                          const std::wstring& text, Style firstStyle, Style restStyle);
    int drawTextTwoStylesCentred(int left, int top, int right, int bottom, NimbralOSColor colour,
                                 const std::wstring& text, Style firstStyle, Style restStyle);
    void drawSignedText(int left, int top, int right, int bottom, NimbralOSColor colour,
                        const std::wstring& text, Style style, int fieldKind, bool iconAtLeft);
    void drawSignedTextCentred(int left, int top, int right, int bottom, NimbralOSColor colour,
                               const std::wstring& text, Style style, int fieldKind);
    void drawSignedTextImage(int left, int top, int right, int bottom, NimbralOSColor colour,
                             const std::wstring& text, Style style, int fieldKind, bool iconAtLeft);
    void drawSignedTextCentredAlt(int left, int top, int right, int bottom, NimbralOSColor colour,
                                  const std::wstring& text, Style style, int fieldKind);
    void drawPhrase(int left, int top, int right, int bottom, NimbralOSColor colour,
                    const ZendalDataGuid& phraseKey, Style style);
    void drawText(int left, int top, int right, int bottom, NimbralOSColor colour, const std::wstring& text,
                  Style style);
    void drawTextPlain(int left, int top, int right, int bottom, NimbralOSColor colour,
                       const std::wstring& text);
    void drawTextLeft(int left, int top, int right, int bottom, NimbralOSColor colour,
                      const std::wstring& text, Style style);
    void drawTextFitted(int left, int top, int right, int bottom, NimbralOSColor colour,
                        const std::wstring& text, Style style);
    void drawTextFittedCentred(int left, int top, int right, int bottom, NimbralOSColor colour,
                               const std::wstring& text, Style style);
    void drawFractionFittedCentred(int left, int top, int right, int bottom, NimbralOSColor colour,
                                   const std::wstring& text, Style style);
    void drawPhraseCentred(int left, int top, int right, int bottom, NimbralOSColor colour,
                           const ZendalDataGuid& phraseKey, Style style);
    void drawTextCentred(int left, int top, int right, int bottom, NimbralOSColor colour,
                         const std::wstring& text, Style style);
    void drawTextShrunk(int left, int top, int right, int bottom, NimbralOSColor colour,
                        const std::wstring& text, Style style);
    void drawTextWrapped(int left, int top, int right, int bottom, NimbralOSColor colour,
                         const std::wstring& text, Style style, bool leftAligned);
    void drawPhraseWrapped(int left, int top, int right, int bottom, NimbralOSColor colour,
                           const ZendalDataGuid& phraseKey, Style style, bool leftAligned);
    void drawEditText(int left, int top, int right, int bottom, int caretIndex, NimbralOSColor colour,
                      const std::wstring& text, Style style, bool showCaret);
    void drawTextRight(int left, int top, int right, int bottom, NimbralOSColor colour,
                       const std::wstring& text, Style style);
    void drawNumberText(int left, int top, int right, int bottom, NimbralOSColor colour,
                        const std::wstring& text, Style style, int allowedDecimals,
                        std::wstring measuringText);
    void drawTextShrunkRight(int left, int top, int right, int bottom, NimbralOSColor colour,
                             const std::wstring& text, Style style);
    int drawTextBlock(int left, int top, int right, int bottom, NimbralOSColor colour,
                      const std::wstring& text, Style style);
    int drawPhraseBlock(int left, int top, int right, int bottom, NimbralOSColor colour,
                        const ZendalDataGuid& phraseKey, Style style);

    // Widths of the first count characters (a count beyond the text measures the whole text)
    int textWidthAt(Style style, int fontIndex, const std::wstring& text, int count);
    int textWidth(Style style, const std::wstring& text, int count);
    int charsWidth(Style style, const wchar_t* characters, int count);
    int textWidthPlain(const std::wstring& text, int count);
    int charsWidthPlain(const wchar_t* characters, int count);
    int signedTextWidth(Style style, const std::wstring& text, int count);

private:
    int drawTwoStyles(int left, int top, int right, int bottom, NimbralOSColor colour,
                      const std::wstring& text, const Style& firstStyle, const Style& restStyle,
                      bool centred);
    enum class Placement { PictureLeft, PictureRight, Centred };
    enum class Picture { Icon, Bitmap };
    void drawSigned(int left, int top, int right, int bottom, NimbralOSColor colour, const std::wstring& text,
                    const Style& style, int fieldKind, Placement placement, Picture picture);
    void drawSignPicture(Picture picture, bool sign, int x, int y, int size);
    enum class FitMode { Fitted, FittedCentred, Fraction, Shrunk, ShrunkRight };
    void drawFittedText(int left, int top, int right, int bottom, NimbralOSColor colour,
                        const std::wstring& text, const Style& style, FitMode mode);

    NimbralOSXPDeviceContext& m_dc;
};
