/*
 * Draws text into in-memory cairo pictures and judges it by the pixels read back, mostly by
 * comparing where the ink lies with widths measured by the same text object. The fixture gives
 * each test a fresh white picture, a device context on it, a text drawer on that context and a
 * 20-pixel style. Expected positions are derived from textWidth rather than written down, so they
 * follow the font in use, with a pixel or so of slack for smoothed edges. The layout cache test
 * stands apart: it makes its own pictures and compares their bytes exactly.
 */
#include "DeviceContextText.h"
#include "NimbralOSXPDeviceContext.h"
#include "NimbralOSXPTextStyle.h"
#include "OSMainAccess.h"
#include "PictureOSMain.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace {

constexpr NimbralOSColor kBlackText{0, 0, 0, 0, false};
constexpr NimbralOSColor kRedText{255, 0, 0, 0, false};

struct Pixel {
    int red;
    int green;
    int blue;
    bool operator==(const Pixel&) const = default;
};

// A white picture with a device context and a text style of the given line height.
class TextSurface : public ::testing::Test {
protected:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 120;

    // A new ARGB32 surface is all zero, which reads as black here, so without the white fill the
    // whole picture would count as ink.
    TextSurface()
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight)), m_dc(m_surface),
          m_text(m_dc), m_style(new NimbralOSXPTextStyle(L"Segoe UI", 20, 0)) {
        m_dc.fillRect(0, 0, kWidth, kHeight, {255, 255, 255, 0, false});
    }
    ~TextSurface() override { cairo_surface_destroy(m_surface); }

    // Reads one pixel as red, green and blue. Cairo may hold back drawing, so the surface is
    // flushed before its memory is read. The stride counts bytes: with a stride of 960, pixel (2,
    // 1) starts at byte 960 + 8 = 968. The alpha in the top byte is ignored.
    Pixel pixel(int x, int y) const {
        cairo_surface_flush(m_surface);
        const unsigned char* data = cairo_image_surface_get_data(m_surface);
        const int stride = cairo_image_surface_get_stride(m_surface);
        const std::uint32_t value = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
        return {static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>(value & 0xFF)};
    }
    // Whether any pixel of the area (right and bottom outside) answers true.
    bool any(int left, int top, int right, int bottom, const std::function<bool(Pixel)>& test) const {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (test(pixel(x, y)))
                    return true;
        return false;
    }
    // Ink is a pixel with at least one channel clearly below white, so pure red counts through its
    // green and blue. Dark needs all three channels low, which leaves out red, light grey and the
    // faint rim of smoothed glyphs.
    static bool isInk(Pixel p) { return p.red < 250 || p.green < 250 || p.blue < 250; }
    static bool isDark(Pixel p) { return p.red < 100 && p.green < 100 && p.blue < 100; }
    // The ink's bounding box: left, top, right, bottom (outside); all -1 when there is none.
    std::vector<int> inkBox() const {
        // The box starts inside out, so the first ink pixel sets all four sides: a single one at
        // (5, 7) gives 5, 7, 6, 8. Without ink, right keeps its -1, which the check below relies
        // on.
        int left = kWidth, top = kHeight, right = -1, bottom = -1;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (isInk(pixel(x, y))) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x + 1);
                    bottom = std::max(bottom, y + 1);
                }
        if (right < 0)
            return {-1, -1, -1, -1};
        return {left, top, right, bottom};
    }
    std::vector<Pixel> allPixels() const {
        std::vector<Pixel> pixels;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                pixels.push_back(pixel(x, y));
        return pixels;
    }

    // The order of these members matters: they are initialised in the order declared, and the
    // context needs the surface as the text drawer needs the context.
    cairo_surface_t* m_surface;
    NimbralOSXPDeviceContext m_dc;
    DeviceContextText m_text;
    DeviceContextText::Style m_style;
};

} // namespace

TEST_F(TextSurface, NumberTextGreysTheDecimalsBeyondTheAllowedOnes) {
    m_text.drawNumberText(0, 0, 200, 40, kBlackText, L"3.14159", m_style, 2, L"3.14159");
    // The text ends at 200, so measuring back from there finds where a part begins: the width of
    // 159 gives the start of the surplus decimals, the width of the whole text its left edge. The
    // checks keep a pixel away from the border, where smoothed edges of both parts may meet.
    const int greyFrom = 200 - m_text.textWidth(m_style, L"159", 3);
    const int textFrom = 200 - m_text.textWidth(m_style, L"3.14159", 7);
    EXPECT_TRUE(any(textFrom, 0, greyFrom - 1, 40, isDark)); // 3.14 in the colour
    EXPECT_FALSE(any(greyFrom + 1, 0, 200, 40, isDark));     // 159 only in grey
    EXPECT_TRUE(any(greyFrom + 1, 0, 200, 40, [](Pixel p) { return p.red < 230; }));
    // Equal channels everywhere show that the grey is neutral and that glyph edges are smoothed in
    // grey, without coloured fringes.
    EXPECT_FALSE(any(0, 0, kWidth, kHeight, [](Pixel p) { return p.red != p.green || p.green != p.blue; }));
}

TEST_F(TextSurface, NumberTextWithoutALimitIsAllInTheColour) {
    // A limit of -1 switches the greying off, whereas 0 would allow no decimals at all; the same
    // digits that are grey with a limit of 2 must be dark here.
    m_text.drawNumberText(0, 0, 200, 40, kBlackText, L"3.14159", m_style, -1, L"3.14159");
    const int lastDigitsFrom = 200 - m_text.textWidth(m_style, L"159", 3);
    EXPECT_TRUE(any(lastDigitsFrom + 1, 0, 200, 40, isDark));
}

TEST_F(TextSurface, NumberTextOfAWholeNumberHasNoSurplusDecimals) {
    // With no decimal point there is nothing to grey, even with a limit of 0: the last digit must
    // stay dark.
    m_text.drawNumberText(0, 0, 200, 40, kBlackText, L"12345", m_style, 0, L"12345");
    EXPECT_TRUE(any(200 - m_text.textWidth(m_style, L"5", 1) + 1, 0, 200, 40, isDark));
}

TEST_F(TextSurface, NumberTextIsRightAlignedAndVerticallyCentred) {
    m_text.drawNumberText(20, 10, 200, 90, kBlackText, L"3.14159", m_style, 2, L"3.14159");
    const std::vector<int> box = inkBox();
    EXPECT_LE(box[2], 200);
    EXPECT_GE(box[2], 197);
    // The rectangle runs from 10 to 90, so its middle is 50. The slack of 3 is there because the
    // ink box holds only the digits' shapes, not the full line with its room above and below.
    const int middle = (box[1] + box[3]) / 2;
    EXPECT_NEAR(middle, 50, 3);
}

TEST_F(TextSurface, WrappedTextStaysInsideItsBoxOnSeveralLines) {
    const std::wstring text = L"one two three four five six seven";
    m_text.drawTextWrapped(10, 10, 90, 110, kBlackText, text, m_style, false);
    const std::vector<int> box = inkBox();
    ASSERT_GE(box[0], 0);
    // The wrapped text keeps 2 pixels free at each side of its box, so 10 to 90 becomes 12 to 88.
    // That leaves 76 pixels, the width given to drawTextBlock further down.
    EXPECT_GE(box[0], 12);
    EXPECT_LE(box[2], 88);
    EXPECT_GE(box[1], 10);
    EXPECT_LE(box[3], 110);
    EXPECT_GT(box[3] - box[1], 2 * 20); // three lines or more

    // The block answers the height it used: at a width of 76 at least 57, about three lines of 20,
    // and at 2000 less than 30, a single line.
    const int blockHeight = m_text.drawTextBlock(0, 0, 76, 200, kBlackText, text, m_style);
    EXPECT_GE(blockHeight, 3 * 20 - 3);
    EXPECT_LT(m_text.drawTextBlock(0, 0, 2000, 200, kBlackText, text, m_style), 30);
}

TEST_F(TextSurface, LeftAlignedWrappedTextStartsAtTheNarrowedEdge) {
    m_text.drawTextWrapped(10, 10, 200, 110, kBlackText, L"Hello there", m_style, true);
    const std::vector<int> box = inkBox();
    EXPECT_GE(box[0], 12);
    // The letter H has a little blank of its own before its stem, so the ink may begin slightly
    // after 12.
    EXPECT_LE(box[0], 15);
}

TEST_F(TextSurface, MeasuredWidthsAreTheSameOnEverySurfaceAndEveryTime) {
    const std::vector<std::wstring> texts = {L"3.14159", L"Force [N]", L"0000", L"Wij", L"Gr\u00FC\u00DFe"};
    cairo_surface_t* other = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 10, 10);
    NimbralOSXPDeviceContext otherDc(other);
    // A context without a surface must still measure, and with the same results as one that can
    // draw.
    NimbralOSXPDeviceContext unbound(nullptr, nullptr);
    DeviceContextText onOther(otherDc);
    DeviceContextText onUnbound(unbound);
    for (const std::wstring& text : texts) {
        const int width = m_text.textWidth(m_style, text, static_cast<int>(text.size()));
        EXPECT_GT(width, 0);
        // Measuring repeatedly, in turn on three contexts, would show a width that depends on the
        // surface or on what was measured before.
        for (int round = 0; round < 3; ++round) {
            EXPECT_EQ(onOther.textWidth(m_style, text, static_cast<int>(text.size())), width);
            EXPECT_EQ(onUnbound.textWidth(m_style, text, static_cast<int>(text.size())), width);
            EXPECT_EQ(m_text.charsWidth(m_style, text.c_str(), static_cast<int>(text.size())), width);
        }
    }
    cairo_surface_destroy(other);
    // Digits have whole-pixel advances of one width, so number columns line up.
    EXPECT_EQ(m_text.textWidth(m_style, L"0000", 4), 4 * m_text.textWidth(m_style, L"0", 1));
    // Widths add up across a cut, which the greying of surplus decimals and the other position
    // sums in these tests rely on.
    EXPECT_EQ(m_text.textWidth(m_style, L"3.14159", 7),
              m_text.textWidth(m_style, L"3.14", 4) + m_text.textWidth(m_style, L"159", 3));
    // The count limits how many characters are measured: 3 of abcdef is abc, 99 stops at the end
    // of the text, and 0 gives no width.
    EXPECT_EQ(m_text.textWidth(m_style, L"abcdef", 3), m_text.textWidth(m_style, L"abc", 3));
    EXPECT_EQ(m_text.textWidth(m_style, L"abc", 99), m_text.textWidth(m_style, L"abc", 3));
    EXPECT_EQ(m_text.textWidth(m_style, L"abc", 0), 0);
    const DeviceContextText::Style larger(new NimbralOSXPTextStyle(L"Segoe UI", 40, 0));
    EXPECT_GT(m_text.textWidth(larger, L"3.14159", 7), m_text.textWidth(m_style, L"3.14159", 7));
    EXPECT_GT(m_text.textWidthPlain(L"3.14159", 7), 0);
    EXPECT_EQ(m_text.charsWidthPlain(L"3.14159", 7), m_text.textWidthPlain(L"3.14159", 7));
}

TEST_F(TextSurface, IndexedFontsMeasureWithTheirOwnFont) {
    const DeviceContextText::Style larger(new NimbralOSXPTextStyle(L"Segoe UI", 36, 0));
    int index = -1;
    // The index of a font in the list is not known beforehand, so it is looked up by the handle
    // that the 36-pixel style uses. Were the handle absent, index would stay -1 and the assertion
    // would stop the test before it is used.
    for (int n = 0; n < m_style->fontCount(); ++n)
        if (m_style->fontHandleAt(n) == larger->fontHandle())
            index = n;
    ASSERT_GE(index, 0);
    // The style passed is the 20-pixel one, so equal widths show that the index and not the style
    // chose the font.
    EXPECT_EQ(m_text.textWidthAt(m_style, index, L"Load", 4), m_text.textWidth(larger, L"Load", 4));
}

TEST_F(TextSurface, EmptyStyleThrows) {
    // A default-made style points to nothing; drawing and measuring must both throw rather than
    // follow it.
    const DeviceContextText::Style none;
    EXPECT_THROW(m_text.drawText(0, 0, 100, 30, kBlackText, L"x", none), BaseException);
    EXPECT_THROW((void)m_text.textWidth(none, L"x", 1), BaseException);
}

TEST_F(TextSurface, TwoStylesWithOneCharacterDrawOnlyItAndAnswerItsWidth) {
    const DeviceContextText::Style small(new NimbralOSXPTextStyle(L"Segoe UI", 12, 0));
    // The first character is drawn in the first style and the rest in the second, and the answer
    // is the total width: one character gives its own width, an empty text 0, and Abc the large A
    // plus the small bc.
    EXPECT_EQ(m_text.drawTextTwoStyles(0, 0, 200, 40, kBlackText, L"A", m_style, small),
              m_text.textWidth(m_style, L"A", 1));
    // The ink is looked at before the later calls, which draw onto the same picture.
    const std::vector<int> box = inkBox();
    EXPECT_LE(box[2], m_text.textWidth(m_style, L"A", 1) + 1);
    EXPECT_EQ(m_text.drawTextTwoStyles(0, 0, 200, 40, kBlackText, L"", m_style, small), 0);
    EXPECT_EQ(m_text.drawTextTwoStyles(0, 50, 200, 90, kBlackText, L"Abc", m_style, small),
              m_text.textWidth(m_style, L"A", 1) + m_text.textWidth(small, L"bc", 2));
}

TEST_F(TextSurface, EditTextKeepsEveryBlankAndPutsTheCaretAfterATrailingOne) {
    const int space = m_text.textWidth(m_style, L" ", 1);
    const int firstWord = m_text.textWidth(m_style, L"ab", 2);
    m_text.drawEditText(5, 5, 230, 100, -1, kBlackText, L"ab  cd", m_style, false);
    const std::vector<Pixel> both = allPixels();

    // The picture is wiped, then the two words are drawn separately, the second one two blanks
    // further on. Identical pixels show that neither blank was dropped or merged when the text was
    // drawn whole.
    m_dc.fillRect(0, 0, kWidth, kHeight, {255, 255, 255, 0, false});
    m_text.drawEditText(5, 5, 230, 100, -1, kBlackText, L"ab", m_style, false);
    m_text.drawEditText(5 + firstWord + 2 * space, 5, 230, 100, -1, kBlackText, L"cd", m_style, false);
    EXPECT_TRUE(allPixels() == both);

    m_dc.fillRect(0, 0, kWidth, kHeight, {255, 255, 255, 0, false});
    m_text.drawEditText(5, 5, 230, 100, 3, kBlackText, L"ab ", m_style, true);
    // The caret at position 3 stands behind the trailing blank: the left edge 5, the word, one
    // blank, and one pixel more. It is pure blue, and nothing to the left of it may be, so it
    // cannot have landed before the blank.
    const int caretColumn = 5 + firstWord + space + 1;
    EXPECT_EQ(pixel(caretColumn, 10), (Pixel{0, 0, 255}));
    EXPECT_FALSE(any(0, 0, caretColumn, kHeight, [](Pixel p) { return p.blue > 200 && p.red < 50; }));
}

TEST_F(TextSurface, EditTextWrapsAWordThatReachesTheRightEdge) {
    // The box has room for one word and 10 pixels more, too little for the second. The ink
    // therefore ends near the first word's width, and its bottom lies below the first line of 20.
    const int lineWords = m_text.textWidth(m_style, L"abc", 3);
    m_text.drawEditText(0, 0, lineWords + 10, 100, -1, kBlackText, L"abc abc", m_style, false);
    const std::vector<int> box = inkBox();
    EXPECT_LE(box[2], lineWords + 2);
    EXPECT_GT(box[3], 20); // the second word went to the next line
}

TEST_F(TextSurface, FractionShowsTheNumeratorInBlackAndTheRestInGrey) {
    // The text is drawn with the red colour on purpose: the numerator must come out black and the
    // rest grey, whatever colour is passed.
    m_text.drawFractionFittedCentred(0, 0, 200, 60, kRedText, L"12 / 20", m_style);
    const std::vector<int> box = inkBox();
    ASSERT_GE(box[0], 0);
    // The text is centred, so its start is taken from the ink and the numerator's end measured
    // from there. The dark check begins one blank later, clear of the smoothed edge of the 2.
    const int numeratorEnd = box[0] + m_text.textWidth(m_style, L"12", 2);
    EXPECT_TRUE(any(box[0], 0, numeratorEnd, 60, isDark));
    EXPECT_FALSE(any(numeratorEnd + m_text.textWidth(m_style, L" ", 1), 0, kWidth, 60, isDark));
    EXPECT_TRUE(any(numeratorEnd + 2, 0, kWidth, 60, [](Pixel p) { return p.red < 200; }));
    EXPECT_FALSE(any(0, 0, kWidth, kHeight, [](Pixel p) { return p.red != p.green; })); // no red
}

TEST_F(TextSurface, FittedTextShrinksToAFontThatFits) {
    const DeviceContextText::Style huge(new NimbralOSXPTextStyle(L"Segoe UI", 60, 0));
    const DeviceContextText::Style small(new NimbralOSXPTextStyle(L"Segoe UI", 14, 0));
    // The box is 120 by 40 pixels and the style 60 high, so the text can only stay inside if a
    // smaller font is chosen.
    m_text.drawTextFittedCentred(10, 10, 130, 50, kBlackText, L"Compression test", huge);
    const std::vector<int> box = inkBox();
    ASSERT_GE(box[0], 0);
    EXPECT_GE(box[0], 10);
    EXPECT_LE(box[2], 130);
    EXPECT_GE(box[1], 10);
    EXPECT_LE(box[3], 50);
}

TEST_F(TextSurface, SignedTextDrawsTheSignPictureInPlaceOfTheSign) {
    // The smart pointer handed to the scope shares the object; the plain pointer is kept to read
    // the recorded picture requests while the scope holds it.
    PictureOSMain* osMain = new PictureOSMain();
    const OSMainAccess::Scoped use{SmartCountedPtr<NimbralOSMain>(osMain)};
    m_text.drawSignedText(0, 0, 200, 40, kBlackText, L"-12.5", m_style, 1, true);
    m_text.drawSignedText(0, 40, 200, 80, kBlackText, L"12.5", m_style, 1, true);
    m_text.drawSignedText(0, 80, 200, 120, kBlackText, L"12.5", m_style, 23, true);
    // Three texts but two requests: the one drawn with 23 in place of 1 asks for no picture. The
    // text with a minus asks for 444, the one without a sign for 445.
    ASSERT_EQ(osMain->m_requests.size(), 2u);
    EXPECT_EQ(osMain->m_requests[0].id, 444);
    EXPECT_EQ(osMain->m_requests[1].id, 445);
    EXPECT_EQ(osMain->m_requests[0].width, 16); // a 20-pixel style: size 16, picture 16
    // The text starts after the picture; the minus is not drawn, so both texts are as wide.
    const int textWidth = m_text.textWidth(m_style, L"12.5", 4);
    EXPECT_TRUE(any(17, 0, 17 + textWidth, 40, isDark));
    EXPECT_FALSE(any(17 + textWidth + 2, 0, kWidth, 40, isInk));
    // The width counts the 16-pixel picture, a gap of 2 and the text. A minus is replaced by the
    // picture and not counted, while a plus stays part of the text and is. An empty text has no
    // width at all, not even the picture's.
    EXPECT_EQ(m_text.signedTextWidth(m_style, L"-12.5", 5), 16 + 2 + textWidth);
    EXPECT_EQ(m_text.signedTextWidth(m_style, L"+12.5", 5), 16 + 2 + m_text.textWidth(m_style, L"+12.5", 5));
    EXPECT_EQ(m_text.signedTextWidth(m_style, L"", 0), 0);

    m_text.drawSignedTextImage(0, 0, 200, 40, kBlackText, L"-1", m_style, 1, false);
    m_text.drawSignedTextCentred(0, 0, 200, 40, kBlackText, L"+1", m_style, 1);
    // The recorder keeps the earlier requests, so the two new ones are at 2 and 3.
    ASSERT_EQ(osMain->m_requests.size(), 4u);
    EXPECT_EQ(osMain->m_requests[2].id, 535);
    EXPECT_EQ(osMain->m_requests[3].id, 444);
}

// A right-aligned figure too wide for its sign picture beside it in the cell: the picture stays in the
// cell rather than cover the neighbouring cell (a statistics row name, say).
TEST_F(TextSurface, ARightAlignedSignPictureStaysInsideItsCell) {
    const OSMainAccess::Scoped use{SmartCountedPtr<NimbralOSMain>(new PictureOSMain())};
    const int textWidth = m_text.textWidth(m_style, L"146.43", 6);
    const int right = 198;
    // The cell is only 10 pixels wider than the figure, too little for a picture of 16 and its
    // gap. Placed beside the figure, the picture would begin left of the cell; it has to start at
    // the cell's edge and overlap the figure instead.
    const int left = right - textWidth - 10;
    m_text.drawSignedText(left, 0, right, 40, kBlackText, L"146.43", m_style, 1, false);
    m_text.drawSignedText(left, 40, right, 80, kBlackText, L"-146.43", m_style, 1, false);
    EXPECT_TRUE(any(left, 0, left + 16, 80, isInk)) << "the pictures are drawn";
    EXPECT_FALSE(any(0, 0, left, 80, isInk));
    EXPECT_TRUE(any(right - textWidth, 0, right, 80, isDark)) << "the figures keep their place";
}

TEST_F(TextSurface, SignedTextWithoutAnOSMainStillDrawsTheText) {
    // An empty pointer stands for having no OS main, so no sign picture can be asked for; the text
    // must appear all the same.
    const OSMainAccess::Scoped none{SmartCountedPtr<NimbralOSMain>()};
    m_text.drawSignedText(0, 0, 200, 40, kBlackText, L"-12.5", m_style, 1, false);
    EXPECT_TRUE(any(0, 0, 200, 40, isDark));
}

TEST_F(TextSurface, OriginMovesEveryText) {
    m_dc.setOrigin(100, 50);
    m_text.drawText(0, 0, 100, 40, kBlackText, L"Moved", m_style);
    // Drawn at 0, 0 with the origin at 100, 50, the text may leave no ink to the left of or above
    // that point.
    const std::vector<int> box = inkBox();
    EXPECT_GE(box[0], 100);
    EXPECT_GE(box[1], 50);
}

TEST_F(TextSurface, TextIsClippedToItsRectangle) {
    m_text.drawText(10, 10, 30, 40, kBlackText, L"A long text that does not fit", m_style);
    // The rectangle is 20 pixels wide, far less than the text needs, so ink beyond 30 would mean
    // that the clip was not applied.
    const std::vector<int> box = inkBox();
    EXPECT_GE(box[0], 10);
    EXPECT_LE(box[2], 30);
}

// Texts are laid out once and their glyphs shown again from the cache; the pixels must be those of a
// fresh layout drawn by Pango's renderer. The fixture draws several fonts, sizes, colours, alignments,
// wrapped, fitted and turned text, clipped text, text over the picture's edges, under a shifted transform,
// with overlapping glyphs and, in the same place, one text and then another, onto a fresh picture with and
// without alpha: through Pango, laid out afresh, again from the cache, and after more texts than the cache
// holds have pushed the fixture's out.
TEST(TextLayoutCache, RedrawnTextHasExactlyTheBytesOfAFreshLayout) {
    const DeviceContextText::Style large(new NimbralOSXPTextStyle(L"Segoe UI", 20, 0));
    const DeviceContextText::Style italic(
        new NimbralOSXPTextStyle(L"Segoe UI", 13, NimbralOSTextStyle::kItalic));
    const DeviceContextText::Style turned(
        new NimbralOSXPTextStyle(L"Segoe UI", 15, NimbralOSTextStyle::kTurned));
    std::vector<DeviceContextText::Style> sizes;
    for (const int size : {9, 11, 13, 16, 24, 31})
        sizes.emplace_back(new NimbralOSXPTextStyle(L"Segoe UI", size, 0));
    cairo_format_t format = CAIRO_FORMAT_ARGB32;
    // Draws the whole fixture onto a new surface and returns its bytes. It captures format by
    // reference, so each call uses the value the loop below has set last.
    const auto picture = [&] {
        cairo_surface_t* surface = cairo_image_surface_create(format, 240, 260);
        {
            // The context and the text drawer live in an inner block, so they are gone before the
            // surface is read and destroyed.
            NimbralOSXPDeviceContext dc(surface);
            DeviceContextText text(dc);
            dc.fillRect(0, 0, 240, 260, {255, 255, 255, 0, false});
            text.drawText(0, 0, 120, 24, kBlackText, L"12.345", large);
            text.drawTextCentred(120, 0, 240, 24, kRedText, L"12.345", large);
            text.drawTextRight(0, 24, 120, 40, kBlackText, L"Tensile ÄÖ", italic);
            text.drawTextPlain(120, 24, 240, 40, kBlackText, L"plain 7");
            text.drawTextWrapped(0, 40, 110, 100, kBlackText, L"a text wrapped over several lines", italic,
                                 true);
            text.drawTextFittedCentred(110, 40, 200, 70, kBlackText, L"fitted to its box", large);
            text.drawNumberText(110, 70, 200, 100, kBlackText, L"3.14159", large, 2, L"3.14159");
            text.drawText(200, 40, 240, 160, kBlackText, L"Up", turned);
            text.drawText(0, 100, 40, 120, kBlackText, L"A long text that does not fit", large);
            // A line break shown in one line, a tab, and a character the font lacks.
            text.drawText(0, 120, 100, 140, kBlackText, L"two\nlines\tand \uE000", italic);
            // The clip is smaller than the text's rectangle, 45 to 90 within 40 to 100, so it cuts
            // the glyphs in addition to the text's own clipping.
            dc.clipToRect(45, 100, 90, 115);
            text.drawTextCentred(40, 100, 100, 130, kBlackText, L"clipped", large);
            dc.clearClip();
            // One text, then another in its place.
            text.drawTextRight(100, 130, 200, 160, kBlackText, L"-17.5", large);
            // Clearing the place between two texts that differ in the last digit would reveal the
            // first text's glyphs if they were shown again by mistake.
            dc.fillRect(100, 130, 200, 160, {255, 255, 255, 0, false});
            text.drawTextRight(100, 130, 200, 160, kBlackText, L"-17.6", large);
            // Sizes and colours over a coloured ground, beyond the picture's left, right and bottom edges.
            dc.fillRect(0, 160, 240, 260, {40, 90, 160, 0, false});
            int top = 160;
            for (const DeviceContextText::Style& sized : sizes) {
                // Each row's bottom becomes the next row's top, so the rows follow one another
                // with heights that grow with the font size.
                const int bottom = top + sized->fontSize() / 2 + 4;
                text.drawText(-5, top, 120, bottom, {255, 255, 0, 0, false}, L"Wg-0.0123 Åj", sized);
                text.drawTextRight(120, top, 250, bottom, {200, 30, 60, 0, false}, L"fi ff AVAT 9", sized);
                top = bottom;
            }
            text.drawTextCentred(60, 250, 180, 270, {255, 255, 255, 0, false}, L"below the edge", large);
            // Overlapping glyphs, and a transform shifted by whole and by half pixels.
            text.drawText(160, 100, 240, 130, kRedText, L"fff//", italic);
            dc.saveTransform();
            // The shift of 3, -2 moves a text that starts at row 0 partly above the picture's top
            // edge. The half pixel after it puts glyphs between whole pixels, where they are
            // smoothed differently.
            dc.setTransform(1.0, 0.0, 0.0, 1.0, 3.0, -2.0);
            text.drawText(200, 0, 240, 24, kBlackText, L"3.5", large);
            dc.setTransform(1.0, 0.0, 0.0, 1.0, 0.5, 0.0);
            text.drawText(200, 24, 240, 40, kBlackText, L"7", italic);
            dc.restoreTransform();
        }
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        // The bytes are copied because the data belongs to the surface, which is destroyed next.
        // Whole rows are taken, so the fourth byte of each pixel is compared too, also in the
        // format without alpha.
        std::vector<unsigned char> bytes(data, data + cairo_image_surface_get_stride(surface) * 260);
        cairo_surface_destroy(surface);
        return bytes;
    };
    for (const cairo_format_t each : {CAIRO_FORMAT_ARGB32, CAIRO_FORMAT_RGB24}) {
        SCOPED_TRACE(each == CAIRO_FORMAT_ARGB32 ? "with alpha" : "without alpha");
        format = each;
        // The switch is static and so outlives each text drawer. The reference picture has to be
        // drawn with it off, through Pango; the next call is then the first one to show glyphs
        // from its own layouts, and the one after it finds them cached.
        DeviceContextText::ShowGlyphsThemselves(false);
        const std::vector<unsigned char> fresh = picture();
        DeviceContextText::ShowGlyphsThemselves(true);
        EXPECT_TRUE(picture() == fresh) << "laid out again, its glyphs shown by the device context";
        EXPECT_TRUE(picture() == fresh) << "drawn again from the cache";
        // Ten thousand different texts need as many layouts, enough to displace those of the
        // fixture. The last picture must therefore lay its texts out once more and still match to
        // the byte.
        for (int index = 0; index < 10000; ++index)
            DeviceContextText::WidthOn(0, std::to_wstring(index));
        EXPECT_TRUE(picture() == fresh) << "after the fixture's layouts were pushed out";
    }
}
