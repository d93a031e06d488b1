// The main window's procedure beyond input: painting through the kept picture with the heartbeat,
// resizing, closing, tooltips.

#include "AppTestSupport.h"

#include "BaseException.h"
#include "DesktopManager.h"
#include "Hardware.h"
#include "HardwareManager.h"
#include "KvTest.h"
#include "NimbralOSColor.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "QueuedSampleCount.h"
#include "ZendalInstanceSeam.h"

#include <cairo.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

using namespace SdlEvents;

namespace {

using NimbralOSColors::kRed;
// The pixel checks expect this colour as 0x0000FF and kRed as 0xFF0000.
constexpr NimbralOSColor kBlue{0, 0, 255, 0, false};

// A top window whose painting fails the way the test asks.
class FailingWindow : public ZendalLayoutWindow {
public:
    // One value for each kind of throw that the paint handling tells apart: a BaseException, a
    // standard exception and something that is neither. The test on throwing paints expects a
    // different log line for each.
    enum class Failure { kNone, kBaseException, kText, kOther };

    FailingWindow(int width, int height) : ZendalLayoutWindow(0, 0, width, height, L"Failing") {}

    // The throw comes before the base class paints its content, so a failing frame ends part way
    // through. With kNone the window paints like a plain layout window.
    void paintContent(DeviceContext dc) override {
        switch (m_failure) {
        case Failure::kBaseException:
            throw BaseException("broken paint", "FailingWindow.cpp", 7);
        case Failure::kText:
            throw std::runtime_error("Could not get bitmap.");
        case Failure::kOther:
            throw 42;
        case Failure::kNone:
            ZendalLayoutWindow::paintContent(dc);
        }
    }

    Failure m_failure = Failure::kNone;
};

// Gives a pixel of a cairo picture as 0xRRGGBB. The flush is needed before the bytes are read
// directly. The stride counts bytes, so the row is found first and only then read as 32-bit
// pixels: with a stride of 804, pixel (10, 10) starts at byte 10 * 804 + 10 * 4 = 8080. The mask
// drops the top byte, which holds no colour.
std::uint32_t PixelOf(cairo_surface_t* surface, int x, int y) {
    cairo_surface_flush(surface);
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
}

// Gives a pixel of what was copied to the window, in the same 0xRRGGBB form as PixelOf, so the two
// can be checked against the same numbers. The surface belongs to the window and is not freed
// here. It is fetched anew at each call because a resize makes an earlier one invalid.
std::uint32_t WindowPixel(SDL_Window* window, int x, int y) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    // The value returned without a surface is larger than 0xFFFFFF, so it can't equal an expected
    // colour.
    if (!surface)
        return 0xDEADBEEF;
    std::uint32_t pixel = 0;
    SDL_LockSurface(surface);
    // The pitch counts bytes, as the stride does in PixelOf, and the read takes four bytes per
    // pixel. The value is copied out before the surface is unlocked.
    pixel = reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(surface->pixels) +
                                                   y * surface->pitch)[x];
    SDL_UnlockSurface(surface);
    Uint8 red = 0, green = 0, blue = 0;
    // The window's surface may order its colour channels differently from the cairo picture, so
    // SDL takes the pixel apart by the surface's own format before it is put together again.
    SDL_GetRGB(pixel, surface->format, &red, &green, &blue);
    return (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue;
}

// A window that draws a text, an icon and a caret, with a style and an icon made anew at every paint as
// the screens make theirs; it can also draw straight through the drawing context's handle.
class ShowingWindow : public ZendalLayoutWindow {
public:
    ShowingWindow(int width, int height) : ZendalLayoutWindow(0, 0, width, height, L"Showing") {}

    void paintContent(DeviceContext dc) override {
        ZendalLayoutWindow::paintContent(dc);
        NimbralOSMain& osMain = *OSMainAccess::current();
        // The style and the icon are new objects at each paint, so a frame can count as unchanged
        // only if they are compared by their look and not by their identity.
        dc->drawText(0, 0, width(), 20, kBlue, m_text, osMain.newTextStyle(L"Arial", 12, 0));
        dc->drawIcon(osMain.newIcon(103, 16, 16), 0, 30, 16, 16);
        // The caret runs from y 30 to y 50 at x 60; the test reads the pixel at (60, 40), in its
        // middle.
        if (m_caret)
            dc->drawLine(60, 30, 60, 50, kRed);
        // This square covers x 100 to 109 and y 60 to 69, and the test reads (105, 65) inside it.
        // It goes to cairo directly and not through the context's own drawing calls.
        if (m_straight) {
            auto* const cairo = reinterpret_cast<cairo_t*>(dc->nativeHandle(1));
            cairo_set_source_rgb(cairo, 0, 0, 1);
            cairo_rectangle(cairo, 100, 60, 10, 10);
            cairo_fill(cairo);
        }
    }

    std::wstring m_text = L"12.5 N";
    bool m_caret = false;
    bool m_straight = false;
};

// A stand whose newest sample has the lower limit switch active (bit 0x100 at 0).
class LimitSwitchStand : public Hardware {
public:
    // 0x200 has bit 0x100 clear, and clear is the active state of the lower switch. A value with
    // that bit set, such as 0x300, would stand for a switch that is not reached.
    std::int32_t ioWord() override { return 0x200; }
};

// Builds the message by hand, so a test can give the procedure a size state without waiting for
// the window system to minimise or restore anything. The other fields keep their defaults.
MainWindowMessage SizeMessage(int state) {
    MainWindowMessage message;
    message.kind = MainWindowMessage::Kind::kSize;
    message.sizeState = state;
    return message;
}

} // namespace

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class WindowProcedureFrameTest : public MainWindowFixture {};

TEST_F(WindowProcedureFrameTest, PaintsWhenTheRequestIsDueAndSendsTheHeartbeatEveryFrame) {
    paintMessage();
    EXPECT_EQ(m_procedure->paintedFrames().totalFrames(), 0u) << "neither flagged nor run out";
    EXPECT_EQ(m_commands.m_heartbeats, 1);

    m_redraw.setPending();
    paintMessage();
    EXPECT_EQ(m_procedure->paintedFrames().totalFrames(), 1u);
    // Painting uses up the request. If it stayed set, the following frames would paint again
    // without a reason.
    EXPECT_FALSE(m_redraw.isPending());
    EXPECT_EQ(m_commands.m_heartbeats, 2);

    // The clock is the test's own, so moving it by 51 makes the timed repaint due without any
    // sleep. No request is flagged this time.
    m_osMain->m_now += 51;
    paintMessage();
    EXPECT_EQ(m_procedure->paintedFrames().totalFrames(), 2u) << "the timer ran out";
    EXPECT_EQ(m_commands.m_heartbeats, 3);
}

TEST_F(WindowProcedureFrameTest, AFrameShowsTheWindowsAndKeepsItsPictureWhilePaintingIsPaused) {
    m_top->setBackgroundColour(kRed);
    m_redraw.setPending();
    paintMessage();
    cairo_surface_t* picture = m_osMain->frame().surface();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(picture), kClientWidth + 1);
    EXPECT_EQ(cairo_image_surface_get_height(picture), kClientHeight + 1);
    // The colour is checked twice: in the kept picture, which shows that the window was drawn, and
    // in the SDL window, which shows that the picture was copied there.
    EXPECT_EQ(PixelOf(picture, 10, 10), 0xFF0000u);
    EXPECT_EQ(WindowPixel(m_osMain->window(), 10, 10), 0xFF0000u);

    SetPaintingEnabled(false);
    // The background is already blue while painting is paused, so red in the window proves that
    // the paused frame put nothing on the screen.
    m_top->setBackgroundColour(kBlue);
    m_redraw.setPending();
    paintMessage();
    EXPECT_EQ(WindowPixel(m_osMain->window(), 10, 10), 0xFF0000u);
    SetPaintingEnabled(true);
    // Flagged again, so that the check doesn't depend on whether the paused frame used up the
    // earlier request.
    m_redraw.setPending();
    paintMessage();
    EXPECT_EQ(m_osMain->frame().surface(), picture) << "the picture is kept while the size stays";
    EXPECT_EQ(WindowPixel(m_osMain->window(), 10, 10), 0x0000FFu);
}

// Two counters are compared throughout: totalFrames counts the walks over the windows,
// presentedFrames the frames that reached the screen. A walk whose drawing equals what is shown
// raises the first and leaves the second alone.
TEST_F(WindowProcedureFrameTest, AFrameThatDrawsWhatIsShownIsNeitherDrawnNorCopiedAgain) {
    const SmartCountedPtr<ShowingWindow> showing(new ShowingWindow(kClientWidth, kClientHeight));
    showing->setBackgroundColour(kRed);
    m_product.setTopWindow(showing);
    const MainWindowFrame& frame = m_osMain->frame();
    // Each frame of this test is brought about by the timer and not by a request, as on a screen
    // where nobody asks for a repaint.
    const auto repaint = [this] {
        m_osMain->m_now += 51;
        paintMessage();
    };
    repaint();
    ASSERT_EQ(frame.presentedFrames(), 1u);
    repaint();
    repaint();
    EXPECT_EQ(frame.presentedFrames(), 1u) << "nothing changed: new styles and icons of the same look";
    EXPECT_EQ(m_procedure->paintedFrames().totalFrames(), 3u) << "the timed repaint still walks the windows";

    // Every change shows in the next frame, and the frame after it is quiet again.
    const struct {
        // The entries build on each other: the hidden caret uncovers blue because the first entry
        // made the background blue, and the last entry leaves it red for the checks that follow. A
        // negative x means that no pixel is checked, since the exact place of a letter's strokes
        // depends on the font.
        const char* change;
        std::function<void()> make;
        int x, y;
        std::uint32_t pixel;
    } changes[] = {
        {"background", [&] { showing->setBackgroundColour(kBlue); }, 150, 80, 0x0000FFu},
        {"caret shown", [&] { showing->m_caret = true; }, 60, 40, 0xFF0000u},
        {"caret hidden", [&] { showing->m_caret = false; }, 60, 40, 0x0000FFu},
        {"text", [&] { showing->m_text = L"12.6 N"; }, -1, -1, 0},
        {"the same background again", [&] { showing->setBackgroundColour(kRed); }, 150, 80, 0xFF0000u},
    };
    for (const auto& entry : changes) {
        SCOPED_TRACE(entry.change);
        // Read anew for each entry, so an extra frame in one entry is not carried into the next
        // one's count.
        const std::uint64_t before = frame.presentedFrames();
        entry.make();
        repaint();
        EXPECT_EQ(frame.presentedFrames(), before + 1);
        if (entry.x >= 0) {
            EXPECT_EQ(WindowPixel(m_osMain->window(), entry.x, entry.y), entry.pixel);
        }
        // A second frame without a change must not be presented. This catches a change that would
        // keep the picture from ever settling.
        repaint();
        EXPECT_EQ(frame.presentedFrames(), before + 1);
    }

    // A change of the text alone draws again only what can reach near the text, and draws it as a
    // whole frame would.
    cairo_surface_t* const picture = m_osMain->frame().surface();
    // Copies the whole picture, because the next frame draws over the same memory and a pointer
    // into it would compare the picture with itself.
    const auto pixels = [picture] {
        cairo_surface_flush(picture);
        const unsigned char* const data = cairo_image_surface_get_data(picture);
        return std::vector<unsigned char>(data, data + cairo_image_surface_get_stride(picture) *
                                                           cairo_image_surface_get_height(picture));
    };
    // Puts one green pixel into the kept picture behind the frame's back. It survives as long as
    // its place is not drawn again, so it shows how far a redraw reached.
    cairo_t* const poke = cairo_create(picture);
    cairo_set_source_rgb(poke, 0, 1, 0);
    cairo_rectangle(poke, 150, 90, 1, 1);
    cairo_fill(poke);
    cairo_destroy(poke);
    const std::uint64_t beforeText = frame.presentedFrames();
    showing->m_text = L"99.9 N";
    repaint();
    EXPECT_EQ(frame.presentedFrames(), beforeText + 1);
    EXPECT_EQ(PixelOf(picture, 150, 90), 0x00FF00u) << "far from the text nothing is drawn";
    const std::vector<unsigned char> inPart = pixels();
    // Forgetting what is shown makes the next frame draw everything, which gives the picture that
    // the partly drawn one is compared with.
    m_osMain->frame().forgetShown();
    repaint();
    const std::vector<unsigned char> whole = pixels();
    ASSERT_EQ(inPart.size(), whole.size());
    std::size_t differingPixels = 0;
    // Steps through the picture four bytes at a time and compares three of them, leaving out the
    // byte that carries no colour.
    for (std::size_t index = 0; index < whole.size(); index += 4)
        differingPixels +=
            std::equal(whole.begin() + index, whole.begin() + index + 3, inPart.begin() + index) ? 0 : 1;
    // The full redraw painted over the green pixel, so exactly that one must differ. A larger
    // number would mean that the partial redraw missed something the changed text touches.
    EXPECT_EQ(differingPixels, 1u) << "only the poked pixel";
    EXPECT_EQ(PixelOf(picture, 150, 90), 0xFF0000u);

    // Drawing straight through the handle is not written down: such a frame is always drawn.
    showing->m_straight = true;
    std::uint64_t before = frame.presentedFrames();
    repaint();
    repaint();
    // Both frames look the same and both are presented, because the square can't be compared with
    // the one before it.
    EXPECT_EQ(frame.presentedFrames(), before + 2);
    EXPECT_EQ(WindowPixel(m_osMain->window(), 105, 65), 0x0000FFu);
    showing->m_straight = false;
    repaint();
    repaint();
    // Of the two frames after the square is switched off, the first is presented to remove it and
    // the second is quiet again: 2 + 1 = 3.
    EXPECT_EQ(frame.presentedFrames(), before + 3);

    // A window that was covered, or resized, gets its picture again.
    before = frame.presentedFrames();
    // Empties SDL's queue first, so that the message taken next comes from the exposed event
    // pushed here and not from one left over from earlier steps.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event exposed = Window(SDL_WINDOWEVENT_EXPOSED, windowId());
    ASSERT_EQ(SDL_PushEvent(&exposed), 1);
    MainWindowMessage taken;
    m_osMain->takeMessage(taken, 0);
    repaint();
    // Nothing in the window changed, so this frame is presented only because the exposure made the
    // shown picture count as lost.
    EXPECT_EQ(frame.presentedFrames(), before + 1);
    SDL_SetWindowSize(m_osMain->window(), 220, 110);
    // The event is fed by hand, so the test doesn't have to wait for the window system to report
    // the new size.
    feed({Window(SDL_WINDOWEVENT_SIZE_CHANGED, windowId())});
    repaint();
    EXPECT_EQ(frame.presentedFrames(), before + 2);
    // The fixture's own top window goes back in before the test lets go of its window.
    m_product.setTopWindow(m_top);
}

TEST_F(WindowProcedureFrameTest, APaintThatThrowsIsLoggedAndStillEndsItsFrame) {
    const SmartCountedPtr<FailingWindow> failing(new FailingWindow(kClientWidth, kClientHeight));
    failing->setBackgroundColour(kRed);
    m_product.setTopWindow(failing);
    const struct {
        FailingWindow::Failure failure;
        const wchar_t* logLine;
    } cases[] = {{FailingWindow::Failure::kBaseException, L"EXCEPTION: BaseException in Paint 1"},
                 {FailingWindow::Failure::kText, L"EXCEPTION: in Paint 2"},
                 {FailingWindow::Failure::kOther, L"EXCEPTION: in Paint 3"}};
    // Starts from the count so far, and the loop expects exactly one more heartbeat per failing
    // frame: a throw must neither swallow the heartbeat nor send it twice.
    int heartbeats = m_commands.m_heartbeats;
    for (const auto& entry : cases) {
        failing->m_failure = entry.failure;
        m_redraw.setPending();
        paintMessage();
        // The log keeps the lines of the earlier cases, which is why each case looks for a text of
        // its own.
        EXPECT_NE(mainLogText().find(entry.logLine), std::wstring::npos)
            << Vantrel::Text::ToUtf8(entry.logLine);
        EXPECT_EQ(m_commands.m_heartbeats, ++heartbeats);
        // A request left set after a failure would have a window that keeps failing ask for a
        // paint at every frame.
        EXPECT_FALSE(m_redraw.isPending());
    }
    EXPECT_EQ(mainLogText().find(L"EXCEPTION: WndProc"), std::wstring::npos);

    // The window keeps its last good picture, and the next good frame shows.
    EXPECT_NE(WindowPixel(m_osMain->window(), 10, 10), 0xFF0000u);
    failing->m_failure = FailingWindow::Failure::kNone;
    m_redraw.setPending();
    paintMessage();
    EXPECT_EQ(WindowPixel(m_osMain->window(), 10, 10), 0xFF0000u);
    m_product.setTopWindow(m_top);
}

TEST_F(WindowProcedureFrameTest, AMinimisedWindowPaintsNothingUntilRestored) {
    m_procedure->handleWindowMessage(SizeMessage(MainWindowMessage::kSizeMinimised));
    EXPECT_TRUE(IsMainWindowMinimized());
    m_redraw.setPending();
    paintMessage();
    EXPECT_EQ(m_procedure->paintedFrames().totalFrames(), 0u);
    EXPECT_EQ(m_commands.m_heartbeats, 1) << "the heartbeat goes out whether or not the window shows";

    m_procedure->handleWindowMessage(SizeMessage(MainWindowMessage::kSizeRestored));
    EXPECT_FALSE(IsMainWindowMinimized());
    // Nothing is flagged here and the clock has not moved, so this frame shows that a repaint
    // asked for while minimised is not lost once the window is back.
    paintMessage();
    EXPECT_EQ(m_procedure->paintedFrames().totalFrames(), 1u);
}

TEST_F(WindowProcedureFrameTest, AResizeFitsTheTopWindowToTheClientArea) {
    SDL_SetWindowSize(m_osMain->window(), 300, 150);
    feed({Window(SDL_WINDOWEVENT_SIZE_CHANGED, windowId())});
    EXPECT_EQ(m_top->width(), 300);
    EXPECT_EQ(m_top->height(), 150);
    // A plain resize posts no message. The maximise below posts sizeChangedEvent, so the list
    // there holds exactly that one entry.
    EXPECT_TRUE(m_product.postedIds().empty());

    SDL_SetWindowSize(m_osMain->window(), 320, 160);
    feed({Window(SDL_WINDOWEVENT_MAXIMIZED, windowId())});
    EXPECT_EQ(m_top->width(), 320);
    EXPECT_EQ(m_product.postedIds(), std::vector<std::wstring>{L"sizeChangedEvent"});

    // Not while two fingers are down.
    feed({Finger(SDL_FINGERDOWN, 0, 20, 10), Finger(SDL_FINGERDOWN, 1, 100, 50)});
    SDL_SetWindowSize(m_osMain->window(), 250, 120);
    feed({Window(SDL_WINDOWEVENT_SIZE_CHANGED, windowId())});
    // The SDL window is 250 wide by now, yet the top window keeps the 320 of the step before.
    EXPECT_EQ(m_top->width(), 320);
}

TEST_F(WindowProcedureFrameTest, ClosingKeepsThePlaceUnlessMinimisedAndAlwaysQuits) {
    DesktopManager desktops;
    const ZendalInstanceSeam<DesktopManager>::Scoped useDesktops(&desktops);
    {
        // A second main window with its own procedure, so that it can be destroyed while the
        // fixture's window stays open for the other half of the test.
        ClockedXPMain other;
        other.createMainWindow(false);
        other.setPlacement(false, 11, 12, 130, 140);
        MainWindowProcedure procedure(other);
        const ZendalInstanceSeam<MainWindowClient>::Scoped useProcedure(&procedure);
        procedure.handleWindowMessage(SizeMessage(MainWindowMessage::kSizeMinimised));
        other.destroyMainWindow();
        EXPECT_EQ(other.window(), nullptr);
        // The window was placed at 11, so the 0 shows that closing left the stored place alone.
        EXPECT_EQ(desktops.desktop()->fieldText(L"DesktopLeft"), L"0") << "minimised: nothing stored";
        MainWindowMessage next;
        ASSERT_TRUE(other.takeMessage(next, 0));
        EXPECT_EQ(next.kind, MainWindowMessage::Kind::kQuit);
    }
    // The minimised state is shared by all main windows of the process and was set by the window
    // just destroyed. Without this reset the fixture's window would count as minimised too, and
    // its place would not be stored.
    SetMainWindowMinimized(false);
    const ZendalInstanceSeam<MainWindowClient>::Scoped useProcedure(&*m_procedure);
    m_osMain->closeMainWindow();
    EXPECT_EQ(m_commands.m_elevatorReleases, 1);
    // These four numbers all differ from the 11, 12, 130 and 140 of the first window, so a mix-up
    // of the two would show.
    EXPECT_EQ(desktops.desktop()->fieldText(L"DesktopLeft"), L"30");
    EXPECT_EQ(desktops.desktop()->fieldText(L"DesktopTop"), L"40");
    EXPECT_EQ(desktops.desktop()->fieldText(L"DesktopWidth"), L"200");
    EXPECT_EQ(desktops.desktop()->fieldText(L"DesktopHeight"), L"100");
    MainWindowMessage next;
    ASSERT_TRUE(m_osMain->takeMessage(next, 0));
    EXPECT_EQ(next.kind, MainWindowMessage::Kind::kQuit);
}

TEST_F(WindowProcedureFrameTest, ATooltipShowsForThreeSecondsAndNotAgainForTheSameText) {
    SetTooltipsEnabled(true);
    MainWindowMessage tick;
    tick.kind = MainWindowMessage::Kind::kTimer;

    m_procedure->showTooltip(10, 20, L"Start the test");
    EXPECT_TRUE(m_procedure->tooltipShown());
    // The tooltip ends when a timer message finds its time used up: at 2960 it still shows, and 40
    // later, at 3000, it goes.
    m_osMain->m_now += 2960;
    m_procedure->handleWindowMessage(tick);
    EXPECT_TRUE(m_procedure->tooltipShown());
    m_osMain->m_now += 40;
    m_procedure->handleWindowMessage(tick);
    EXPECT_FALSE(m_procedure->tooltipShown());

    m_procedure->showTooltip(10, 20, L"Start the test");
    EXPECT_FALSE(m_procedure->tooltipShown()) << "the same text once shown is not shown again";
    m_procedure->showTooltip(10, 20, L"Stop");
    EXPECT_TRUE(m_procedure->tooltipShown());
    // An empty text does two things: it hides the tooltip and it clears the memory of the text
    // last shown.
    m_procedure->showTooltip(10, 20, L"");
    EXPECT_FALSE(m_procedure->tooltipShown());
    m_procedure->showTooltip(10, 20, L"Stop");
    EXPECT_TRUE(m_procedure->tooltipShown()) << "an empty text lets the text show again";

    SetTooltipsEnabled(false);
    m_procedure->showTooltip(10, 20, L"Other");
    // While tooltips are off, the call leaves the stored text as it was.
    EXPECT_EQ(m_procedure->tooltipText(), L"Stop");
}

// The loop may sleep only when no sample came since it last asked and no application message waits.
TEST_F(WindowProcedureFrameTest, IsIdleOnlyWithoutANewSampleOrAQueuedMessage) {
    // The answer is dropped on purpose. Asking takes note of the samples counted so far, which may
    // come from earlier tests, so the next call starts from a settled state.
    m_procedure->isIdle();
    EXPECT_TRUE(m_procedure->isIdle());

    CountQueuedSample();
    EXPECT_FALSE(m_procedure->isIdle()) << "a sample came";
    EXPECT_TRUE(m_procedure->isIdle()) << "the same sample counts once";

    m_product.postMessage(ZendalDataGuid(L"Probe"), 0, L"", L"", L"", L"", L"");
    // Unlike a sample, a waiting message is not used up by asking; the loop stays awake until the
    // messages are processed.
    EXPECT_FALSE(m_procedure->isIdle()) << "a message waits";
    m_product.processMessages();
    EXPECT_TRUE(m_procedure->isIdle());
}

TEST_F(WindowProcedureFrameTest, EveryFrameOfARunAtALimitSwitchPostsTheStopWithPaintingPausedAndMinimised) {
    HardwareManager hardware{SmartCountedPtr<Hardware>(new LimitSwitchStand)};
    const ZendalInstanceSeam<HardwareManager>::Scoped useHardware(&hardware);
    // The posted ids pile up and are not cleared between the steps, so the counts are totals: 3
    // after three frames, and still 3 once the test has stopped.
    const auto stops = [&] {
        int count = 0;
        for (const std::wstring& id : m_product.postedIds())
            count += id == L"StopTest" ? 1 : 0;
        return count;
    };
    // The limit switch is already active here, so it is the missing test alone that keeps the stop
    // from being posted.
    m_procedure->animateTopWindow();
    EXPECT_EQ(stops(), 0) << "no test";
    gKvTestPtr = MakeCounted<KvTest>();
    gKvTestPtr->setRunning(true);
    // With painting off and the window minimised nothing is drawn, so the stop can't depend on a
    // frame reaching the screen.
    SetPaintingEnabled(false);
    SetMainWindowMinimized(true);
    for (int frame = 0; frame < 3; ++frame)
        m_procedure->animateTopWindow();
    EXPECT_EQ(stops(), 3);
    gKvTestPtr->setRunning(false);
    m_procedure->animateTopWindow();
    EXPECT_EQ(stops(), 3) << "stopped";
    // The running test, the minimised state and the painting switch outlive this test, so they are
    // put back for the tests that run after it in the same process.
    gKvTestPtr.reset();
    SetMainWindowMinimized(false);
    SetPaintingEnabled(true);
}
