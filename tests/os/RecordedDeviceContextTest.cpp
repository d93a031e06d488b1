/*
 * Checks that recording a frame and redrawing only the changed part gives the same pixels as
 * drawing the whole frame. Readout draws successive frames onto one picture and keeps the
 * recorder's memory between them. Before each changed frame the test plants a green pixel in the
 * button: if it survives, that area was not drawn again. It then forgets the memory, draws the
 * same text as a whole frame and compares the two pictures.
 */
#include "RecordedDeviceContext.h"
#include "NimbralOSXPDeviceContext.h"
#include "NimbralOSXPTextStyle.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 70;
using NimbralOSColors::kWhite;
constexpr NimbralOSColor kInk{20, 40, 160, 0, false};
// The pure green that poke() paints, as pixels() returns it; none of the colours passed to the
// drawing calls equals it.
constexpr std::uint32_t kPoke = 0x00FF00;

enum class Alignment { Left, Centred, Right, Number };

// A readout as the measure window draws one: a wide one-line box with a gradient button square at one
// end, both recorded frame by frame over the same picture.
class Readout {
public:
    // The target is built from the picture, so m_picture must stay declared before m_target.
    Readout()
        : m_picture(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight)), m_target(m_picture),
          m_style(new NimbralOSXPTextStyle(L"Segoe UI", 36, 0)) {}
    ~Readout() { cairo_surface_destroy(m_picture); }

    // Draws a frame showing the text; the box it was drawn again in.
    RecordedDeviceContext::Reach draw(Alignment alignment, int boxLeft, int boxRight, int squareLeft,
                                      const std::wstring& text) {
        RecordedDeviceContext dc(m_target, m_memory);
        // Each frame repeats the full list of drawing calls, starting with a white fill that wipes
        // the old text. What really reaches the picture is settled in finish().
        dc.fillRect(0, 0, kWidth, kHeight, kWhite);
        dc.clipToRoundRect(squareLeft, 10, squareLeft + 50, 60, 20);
        dc.fillRoundRectGradient(squareLeft, 10, squareLeft + 50, 60, 20, {200, 210, 225, 0, false}, kWhite,
                                 0.8);
        dc.drawRoundRectSmooth(squareLeft, 10, squareLeft + 47, 57, 40, {128, 128, 128, 0, false}, 2);
        // Without this the text would be cut to the button's rounded square.
        dc.clearClip();
        switch (alignment) {
        case Alignment::Left:
            dc.drawTextLeft(boxLeft, 10, boxRight, 60, kInk, text, m_style);
            break;
        case Alignment::Centred:
            dc.drawTextCentred(boxLeft, 10, boxRight, 60, kInk, text, m_style);
            break;
        case Alignment::Right:
            dc.drawTextRight(boxLeft, 10, boxRight, 60, kInk, text, m_style);
            break;
        case Alignment::Number:
            dc.drawNumberText(boxLeft, 10, boxRight, 60, kInk, text, m_style, 1, text);
            break;
        }
        RecordedDeviceContext::Reach drawn;
        // Fills in the area drawn again, which the caller checks.
        dc.finish(&drawn);
        return drawn;
    }
    // With no remembered frame to compare with, the next draw() is a whole frame.
    void forget() { m_memory.forget(); }
    // Paints straight onto the picture, past the recorder, so the memory knows nothing of the
    // changed pixel.
    void poke(int x, int y) {
        cairo_t* const cr = cairo_create(m_picture);
        cairo_set_source_rgb(cr, 0, 1, 0);
        cairo_rectangle(cr, x, y, 1, 1);
        cairo_fill(cr);
        cairo_destroy(cr);
    }
    // Row by row, so pixel (x, y) is at index y * kWidth + x. The mask drops the top byte, which
    // RGB24 leaves undefined.
    std::vector<std::uint32_t> pixels() const {
        cairo_surface_flush(m_picture);
        std::vector<std::uint32_t> all;
        const unsigned char* const data = cairo_image_surface_get_data(m_picture);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                all.push_back(reinterpret_cast<const std::uint32_t*>(
                                  data + static_cast<std::ptrdiff_t>(y) *
                                             cairo_image_surface_get_stride(m_picture))[x] &
                              0xFFFFFF);
        return all;
    }

private:
    cairo_surface_t* m_picture;
    NimbralOSXPDeviceContext m_target;
    RecordedDeviceContext::Memory m_memory;
    NimbralOSDeviceContext::Style m_style;
};

} // namespace

struct ChangingTextCase {
    const char* name;
    Alignment alignment;
    int boxLeft, boxRight, squareLeft;
    // Whether the square is beyond the reach of every text shown, so it is not drawn again.
    bool squareLeftAlone;
};

class ChangingTextTest : public ::testing::TestWithParam<ChangingTextCase> {};

// A text that changes draws again as little as its place in its box lets, and every frame ends as a whole
// frame would: the old text is gone, the new one complete.
TEST_P(ChangingTextTest, DrawsAgainOnlyWhereItsWidthReachesAndAsAWholeFrame) {
    const ChangingTextCase& entry = GetParam();
    Readout readout;
    readout.draw(entry.alignment, entry.boxLeft, entry.boxRight, entry.squareLeft, L"0.0");
    // The middle of the 50 by 50 button, which spans rows 10 to 60: with squareLeft 10 the pixel
    // is (35, 35), at index 35 * 320 + 35 = 11235.
    const int pokeX = entry.squareLeft + 25;
    // The texts grow and shrink in turn, so both leftovers of a longer old text and cut ends of a
    // longer new one would show.
    for (const std::wstring text : {L"-1234.5", L"8.8", L"0.01", L"-0.01 N"}) {
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        readout.poke(pokeX, 35);
        const RecordedDeviceContext::Reach drawn =
            readout.draw(entry.alignment, entry.boxLeft, entry.boxRight, entry.squareLeft, text);
        ASSERT_FALSE(drawn.anywhere);
        std::vector<std::uint32_t> inPart = readout.pixels();
        const bool poked = inPart[35 * kWidth + pokeX] == kPoke;
        EXPECT_EQ(poked, entry.squareLeftAlone);
        // The green pixel may survive in the partial frame but not in the whole one, so this
        // single pixel is blanked in both before they are compared.
        inPart[35 * kWidth + pokeX] = 0;
        // The whole frame also becomes the remembered one, so the next text is compared with a
        // known state.
        readout.forget();
        readout.draw(entry.alignment, entry.boxLeft, entry.boxRight, entry.squareLeft, text);
        std::vector<std::uint32_t> whole = readout.pixels();
        whole[35 * kWidth + pokeX] = 0;
        EXPECT_EQ(inPart, whole);
    }
}

// The centred box runs from -90 to 410, past both edges of the picture, with its middle at 160.
// The number case has the same box and button as the first case but expects a redraw, since
// numbers claim their whole box.
INSTANTIATE_TEST_SUITE_P(
    RecordedDeviceContextTest, ChangingTextTest,
    ::testing::Values(ChangingTextCase{"RightAlignedFarFromTheSquare", Alignment::Right, 10, 310, 10, true},
                      ChangingTextCase{"LeftAlignedFarFromTheSquare", Alignment::Left, 10, 310, 260, true},
                      ChangingTextCase{"CentredBetweenTwoEnds", Alignment::Centred, -90, 410, 0, true},
                      ChangingTextCase{"NumberOverItsWholeBox", Alignment::Number, 10, 310, 10, false},
                      ChangingTextCase{"RightAlignedAcrossTheSquare", Alignment::Right, 10, 120, 10, false}),
    [](const ::testing::TestParamInfo<ChangingTextCase>& info) { return std::string(info.param.name); });
