/*
 * Checks how layout windows paint and scroll by comparing what they log and draw with lists worked
 * out by hand. Probe windows write each paint step and press into the fixture's log, while a
 * recording device context keeps its calls together with the origin in force. The scrolling tests
 * build on the painting fixture and feed pointer events to a window with an oversized child. One
 * test paints on a cairo surface instead and reads the pixels back.
 */
#include "FrameworkTestSupport.h"
#include "NimbralOSImage.h"
#include "NimbralOSXPDeviceContext.h"
#include "PopupWindowList.h"
#include "RedrawRequest.h"
#include "ZendalLayoutPainter.h"

#include <gtest/gtest.h>

#include <cairo.h>

namespace {

using Strings = std::vector<std::string>;

using NimbralOSColors::kWhite;
constexpr NimbralOSColor kGrey{128, 128, 128, 0, false};
using NimbralOSColors::kBlack;

bool SameColour(const NimbralOSColor& a, const NimbralOSColor& b) {
    return a.m_red == b.m_red && a.m_green == b.m_green && a.m_blue == b.m_blue &&
           a.m_transparency == b.m_transparency && a.m_none == b.m_none;
}

class Painting : public FrameworkTest {
protected:
    Painting() : m_recorder(new RecordingDeviceContext), m_dc(m_recorder) {}

    RecordingDeviceContext& recorder() { return *m_recorder; }

    // Declared before m_dc because members are initialised in declaration order and m_dc takes
    // this pointer over. m_dc does the owning; this is a view of the same object.
    RecordingDeviceContext* m_recorder;
    SmartCountedPtr<NimbralOSDeviceContext> m_dc;
};

// Children follow their parent, siblings keep the order of adding, and the popup comes last. g and
// b run all five steps too, but have no colours and so add no drawn call. Rectangles end at size
// minus one: 100 by 40 gives 99 39.
TEST_F(Painting, TreeAndPopupsPaintInOrderAtTheirOrigins) {
    const auto top = topWindow();
    top->setBackgroundColour(kWhite);
    const auto a = probe("a", 10, 20, 100, 40);
    a->setBackgroundColour(kGrey);
    a->setBorderColour(kBlack);
    a->setImage(SmartCountedPtr<NimbralOSImage>(new NimbralOSImage));
    const auto g = probe("g", 5, 5, 20, 10);
    a->addChild(g);
    top->addChild(a);
    top->addChild(probe("b", 200, 20, 50, 50));
    const auto popup = probe("p", 300, 300, 60, 60);
    popup->setBackgroundColour(kWhite);
    ShowPopupWindow(L"P", popup);

    m_host.paint(m_dc);

    Strings expected;
    for (const char* window : {"top", "a", "g", "b", "p"})
        for (const char* step : {"background", "image", "border", "content", "foreground"})
            expected.push_back(std::string(window) + "." + step);
    EXPECT_EQ(m_log, expected);
    EXPECT_EQ(recorder().drawnTexts(), (Strings{"fillRect 0 0 799 599 @0,0", "fillRect 0 0 99 39 @10,20",
                                                "drawImage 0 0 99 39 0 @10,20", "drawFrame 0 0 99 39 @10,20",
                                                "fillRect 0 0 59 59 @300,300"}));
    EXPECT_EQ(a->absoluteX(), 10);
    EXPECT_EQ(a->absoluteY(), 20);
    EXPECT_EQ(g->absoluteX(), 15);
    EXPECT_EQ(g->absoluteY(), 25);
    // Starting from -1 shows that origin() wrote both values; the zeros show that painting put the
    // shifted origin back.
    int originX = -1;
    int originY = -1;
    m_dc->origin(originX, originY);
    EXPECT_EQ(originX, 0);
    EXPECT_EQ(originY, 0);
}

// The frame lies three pixels outside the window's rectangle 0 0 99 39, which gives -3 -3 102 42.
TEST_F(Painting, FocusFrameIsDrawnOutsideInTheFocusColour) {
    const auto field = probe("field", 0, 0, 100, 40);
    field->setBackgroundColour(kWhite);
    field->m_drawsFocusFrame = true;
    field->setFocusFlag(true);
    field->paint(m_dc);
    ASSERT_EQ(recorder().m_calls.size(), 3u);
    EXPECT_EQ(recorder().m_calls[0].text(), "fillRect 0 0 99 39 @0,0");
    EXPECT_EQ(recorder().m_calls[2].text(), "drawFrame -3 -3 102 42 @0,0");
    EXPECT_TRUE(SameColour(recorder().m_calls[2].colour, {0, 255, 0, 0, false}));

    // The focus colour is looked up during the paint, so a missing entry makes even a window that
    // has painted before throw.
    m_colours.removeEntry(L"AppColorFocus");
    EXPECT_THROW(field->paint(m_dc), BaseException);
}

TEST_F(Painting, PlainWindowLeavesThePictureUntouched) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 20, 20);
    const SmartCountedPtr<NimbralOSDeviceContext> dc(new NimbralOSXPDeviceContext(surface));
    dc->fillRect(0, 0, 20, 20, {10, 20, 30, 0, false});
    const SmartCountedPtr<ZendalLayoutWindow> plain(new ZendalLayoutWindow(2, 2, 15, 15, L"plain"));
    plain->paint(dc);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The stride counts bytes, so it is added before the cast to 32-bit pixels. RGB24 leaves the
    // top eight bits of a pixel unused, hence the mask; 10, 20, 30 is 0x0A141E in the other 24.
    const int stride = cairo_image_surface_get_stride(surface);
    int changed = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if ((reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xFFFFFF) != 0x0A141E)
                ++changed;
    EXPECT_EQ(changed, 0);
    cairo_surface_destroy(surface);
}

TEST_F(Painting, BoundEntryWinsAndIsReadAtEveryPaint) {
    const auto window = probe("w", 0, 0, 10, 10);
    const SmartCountedPtr<ColorEntry> entry = m_colours.atKey(L"AppSettingsBackground");
    window->setBackgroundColourSettings(entry);
    window->setBackgroundColour({1, 2, 3, 0, false});
    EXPECT_TRUE(SameColour(window->backgroundColour(), {222, 184, 135, 0, false}));

    // The window keeps the entry and not a copy of its colour, so this change shows at the next
    // paint without another call on the window.
    entry->setColour({10, 20, 30, 0, false});
    window->paint(m_dc);
    EXPECT_TRUE(SameColour(recorder().m_calls[0].colour, {10, 20, 30, 0, false}));

    window->setBackgroundColourSettings({});
    EXPECT_TRUE(SameColour(window->backgroundColour(), {1, 2, 3, 0, false}));
}

TEST_F(Painting, TextColourIsTakenOnceAtConstruction) {
    m_colours.atKey(L"AppColorText")->setColour({5, 6, 7, 0, false});
    const auto window = probe("w", 0, 0, 10, 10);
    m_colours.atKey(L"AppColorText")->setColour({0, 0, 0, 0, false});
    EXPECT_TRUE(SameColour(window->textColour(), {5, 6, 7, 0, false}));
    EXPECT_TRUE(SameColour(window->borderColour(), {255, 0, 0, 0, true}));
    EXPECT_TRUE(SameColour(window->backgroundColour(), {255, 0, 0, 0, true}));
    ASSERT_TRUE(window->textStyle());
    EXPECT_EQ(window->textStyle()->fontSize(), 20);
}

TEST_F(Painting, ConstructionNeedsTheTextColourAndTheMainObject) {
    m_colours.removeEntry(L"AppColorText");
    EXPECT_THROW(ZendalLayoutWindow(), BaseException);
    // This catalog has the text colour, so the second throw comes from the empty main object and
    // not from the entry removed above.
    DefaultColorCatalog complete;
    ZendalInstanceSeam<ColorCatalogSource>::Scoped useComplete(&complete);
    const OSMainAccess::Scoped noMain(SmartCountedPtr<NimbralOSMain>{});
    EXPECT_THROW(ZendalLayoutWindow(), BaseException);
}

// Shares the probe windows' log, which shows where the painter's calls fall between the window's
// own steps. The log must outlive the painter.
class RecordingPainter : public ZendalLayoutPainter {
public:
    explicit RecordingPainter(Strings& log) : m_log(log) {}
    void drawBackground(SmartCountedPtr<NimbralOSDeviceContext>, NimbralOSColor) override {
        m_log.push_back("painter.background");
    }
    void drawBorder(SmartCountedPtr<NimbralOSDeviceContext>, NimbralOSColor) override {
        m_log.push_back("painter.border");
    }

private:
    Strings& m_log;
};

// With a painter set, the device context gets no call at all: even the focus frame is left out,
// although the window has the focus flag and asks for one.
TEST_F(Painting, PainterDrawsBackgroundAndBorderInsteadOfTheRectangle) {
    const auto window = probe("w", 0, 0, 10, 10);
    window->setBackgroundColour(kWhite);
    window->m_drawsFocusFrame = true;
    window->setFocusFlag(true);
    window->setPainter(SmartCountedPtr<ZendalLayoutPainter>(new RecordingPainter(m_log)));
    m_log.clear();
    window->paint(m_dc);
    EXPECT_TRUE(recorder().m_calls.empty());
    EXPECT_EQ(m_log, (Strings{"w.background", "painter.background", "w.image", "w.border", "painter.border",
                              "w.content", "w.foreground"}));
}

TEST_F(Painting, RepaintOfTheScreenClearsTheRedrawRequest) {
    RedrawRequest request;
    ZendalInstanceSeam<RedrawRequest>::Scoped useRequest(&request);
    topWindow();
    request.setPending();
    m_host.paint(m_dc);
    EXPECT_FALSE(request.isPending());
}

class Scrolling : public Painting {
protected:
    // A scrolling window of 200 by 100 with a child that ends 50 pixels below it.
    Scrolling() : m_top(topWindow()), m_scroller(probe("scroller", 0, 0, 200, 100)) {
        m_scroller->m_scrolls = true;
        m_content = probe("content", 0, 0, 150, 150);
        m_scroller->addChild(m_content);
        m_top->addChild(m_scroller);
    }
    static ZendalLayoutEvent move(int x, int y) {
        return ZendalLayoutEvent(ZendalLayoutEvent::kPointerMove, x, y);
    }
    static ZendalLayoutEvent release(int x, int y) {
        return ZendalLayoutEvent(ZendalLayoutEvent::kLeftUp, x, y);
    }

    SmartCountedPtr<ProbeWindow> m_top;
    SmartCountedPtr<ProbeWindow> m_scroller;
    SmartCountedPtr<ProbeWindow> m_content;
};

// The reach is the overflow plus 9: 150 - 100 + 9 = 59 downwards, and 260 - 200 + 9 = 69 for the
// wide child. The vertical range ends at 0, whereas the horizontal one extends equally to both
// sides.
TEST_F(Scrolling, LimitsFollowTheChildrenThatStickOut) {
    EXPECT_EQ(m_scroller->scrollMinY(), -59);
    EXPECT_EQ(m_scroller->scrollMaxY(), 0);
    EXPECT_EQ(m_scroller->scrollMinX(), 0);
    EXPECT_EQ(m_scroller->scrollMaxX(), 0);
    m_scroller->addChild(probe("wide", 0, 0, 260, 20));
    EXPECT_EQ(m_scroller->scrollMinX(), -69);
    EXPECT_EQ(m_scroller->scrollMaxX(), 69);
}

// Distance counts from the point of the last scroll. From 50 to 40 is exactly 10 and does nothing,
// to 39 is 11 and scrolls by 11, and on to 30 is just 9 more.
TEST_F(Scrolling, DragMovesInStepsOfMoreThanTenPixelsAndClamps) {
    EXPECT_TRUE(dispatch(press(50, 50)));
    EXPECT_TRUE(m_scroller->hasMouseCapture());
    EXPECT_TRUE(m_scroller->isPressed());

    EXPECT_TRUE(dispatch(move(50, 40)));
    EXPECT_EQ(m_scroller->scrollY(), 0);
    EXPECT_FALSE(m_scroller->isDragged());
    EXPECT_TRUE(dispatch(move(50, 39)));
    EXPECT_EQ(m_scroller->scrollY(), -11);
    EXPECT_TRUE(m_scroller->isDragged());
    EXPECT_TRUE(dispatch(move(50, 30)));
    EXPECT_EQ(m_scroller->scrollY(), -11);
    // Both this point and the next lie outside the window; the capture taken by the press still
    // brings them to it, and the limits -59 and 0 hold.
    EXPECT_TRUE(dispatch(move(50, -200)));
    EXPECT_EQ(m_scroller->scrollY(), -59);
    EXPECT_TRUE(dispatch(move(50, 500)));
    EXPECT_EQ(m_scroller->scrollY(), 0);
    EXPECT_EQ(m_scroller->scrollX(), 0);

    EXPECT_TRUE(dispatch(release(50, 500)));
    EXPECT_FALSE(m_scroller->hasMouseCapture());
    EXPECT_FALSE(ZendalLayoutWindow::isMouseCaptured());
    EXPECT_FALSE(m_scroller->isPressed());
}

// The scroller doesn't claim a release without a drag, so dispatch returns false, but the capture
// must be given up all the same.
TEST_F(Scrolling, PressAndReleaseWithoutADragIsLeftToTheParent) {
    m_top->m_acceptsPresses = true;
    EXPECT_TRUE(dispatch(press(50, 50)));
    EXPECT_FALSE(dispatch(release(50, 50)));
    EXPECT_FALSE(m_scroller->hasMouseCapture());
}

// The child lies at y 100 in the content and appears at 100 - 59 = 41, so a press at 15,45 lands
// at 5,4 inside it.
TEST_F(Scrolling, PressesReachTheChildrenInContentCoordinates) {
    const auto pressable = probe("pressable", 10, 100, 20, 20);
    pressable->m_acceptsPresses = true;
    m_scroller->addChild(pressable);
    m_scroller->setScroll(0, -59);
    EXPECT_TRUE(dispatch(press(15, 45)));
    EXPECT_EQ(m_log.back(), "pressable.press 5,4");
}

// The window's own background stays at 30,40 while the child moves to 40 - 59 = -19. The clip is
// set before the children paint and restored after them, which keeps scrolled content inside the
// window's edges.
TEST_F(Scrolling, ContentAndChildrenScrollInsideTheClip) {
    m_scroller->setPosition(30, 40);
    m_scroller->setBackgroundColour(kWhite);
    m_content->setBackgroundColour(kGrey);
    m_scroller->setScroll(0, -59);
    m_scroller->paint(m_dc);
    EXPECT_EQ(recorder().texts(),
              (Strings{"saveClip @30,40", "clipToRect 0 0 200 100 @30,40", "fillRect 0 0 199 99 @30,40",
                       "drawFrame 0 0 199 99 @30,40", "fillRect 0 0 149 149 @30,-19",
                       "drawFrame 0 0 149 149 @30,-19", "clearClip @30,40", "restoreClip @30,40"}));
    EXPECT_EQ(m_content->absoluteY(), -19);
}

} // namespace
