// The SDL main object on the off-screen video driver: its sizes and placement, clipboard, keys,
// GUIDs, factories and message queue.

#include "NimbralOSXPMain.h"
#include "MainWindowClient.h"
#include "MainWindowTitle.h"
#include "NimbralOSFileForReading.h"
#include "NimbralOSIcon.h"
#include "NimbralOSImage.h"
#include "NimbralOSPrinting.h"
#include "NimbralOSXPPrinting.h"
#include "NimbralOSTextStyle.h"
#include "TempDataFolder.h"
#include "ZendalInstanceSeam.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// Records the messages the window procedure is handed.
class RecordingClient : public MainWindowClient {
public:
    void handleWindowMessage(const MainWindowMessage& message) override { m_kinds.push_back(message.kind); }
    std::vector<MainWindowMessage::Kind> m_kinds;
};

// A main object whose clock the test moves.
class ClockedMain : public NimbralOSXPMain {
public:
    std::uint32_t milliseconds() const override { return m_now; }
    std::uint32_t m_now = 500;
};

class XPMainTest : public TempDataFolder {
protected:
    // SDL reads SDL_VIDEODRIVER when its video part starts, so it must be set before a test builds
    // a main object.
    void SetUp() override {
        TempDataFolder::SetUp();
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    void TearDown() override {
        // The main object goes first, while SDL is still running; SDL_Quit then clears SDL's state
        // for the next test. Tests with a local main object leave m_main empty, and the reset does
        // nothing.
        m_main.reset();
        SDL_Quit();
        TempDataFolder::TearDown();
    }

    // The reference stays valid until TearDown or another call, as m_main owns the object. INI
    // values meant for the window's creation must be written before this call.
    NimbralOSXPMain& withWindow() {
        m_main = std::make_unique<NimbralOSXPMain>();
        m_main->createMainWindow(false);
        EXPECT_NE(m_main->window(), nullptr);
        return *m_main;
    }

    void writeIni(const std::string& text) { writeDataFile("Settings/Vantrel.ini", text); }

    SDL_Rect workArea() const {
        // Starts as all zeros, so if SDL cannot give the bounds the width stays 0 and the caller's
        // check that it is above 0 fails.
        SDL_Rect area{};
        SDL_GetDisplayUsableBounds(0, &area);
        return area;
    }

    std::unique_ptr<NimbralOSXPMain> m_main;
};

} // namespace

TEST_F(XPMainTest, SizesComeFromTheIniFileElseTheWorkAreaAndTheClientArea) {
    NimbralOSXPMain& osMain = withWindow();
    const SDL_Rect area = workArea();
    ASSERT_GT(area.w, 0);
    EXPECT_EQ(osMain.screenWidth(), area.w);
    EXPECT_EQ(osMain.screenHeight(), area.h);
    int width = 0, height = 0;
    SDL_GetWindowSize(osMain.window(), &width, &height);
    EXPECT_EQ(osMain.clientWidth(), width);
    EXPECT_EQ(osMain.clientHeight(), height);

    // The file is written after the window was made, so the new sizes must be picked up without
    // building the window again. Screen and client size, which had different sources above, now
    // both follow the file.
    writeIni("[Window]\r\nWidth=800\r\nHeight=600\r\n");
    EXPECT_EQ(osMain.screenWidth(), 800);
    EXPECT_EQ(osMain.clientWidth(), 800);
    EXPECT_EQ(osMain.screenHeight(), 600);
    EXPECT_EQ(osMain.clientHeight(), 600);
}

TEST_F(XPMainTest, TheMainWindowIsMadeHiddenAtTheIniPlaceWithTheTitle) {
    // Must precede withWindow(), because the place and size are taken while the window is created.
    writeIni("[Window]\r\nLeft=12\r\nTop=34\r\nWidth=320\r\nHeight=240\r\n");
    NimbralOSXPMain& osMain = withWindow();
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(osMain.window(), &x, &y);
    SDL_GetWindowSize(osMain.window(), &width, &height);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 34);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    EXPECT_NE(SDL_GetWindowFlags(osMain.window()) & SDL_WINDOW_HIDDEN, 0u);
    EXPECT_EQ(std::string(SDL_GetWindowTitle(osMain.window())),
              "R6+ Ozeviduza Revadez  2.08.00, 2024 July 01");
    EXPECT_EQ(NimbralOSXPMain::mainWindowHandle(), osMain.window());
    osMain.showMainWindow();
    EXPECT_NE(SDL_GetWindowFlags(osMain.window()) & SDL_WINDOW_SHOWN, 0u);
}

TEST_F(XPMainTest, PlacementWithoutTitleBarOrWithoutSizeCoversTheWorkArea) {
    NimbralOSXPMain& osMain = withWindow();
    const SDL_Rect area = workArea();
    // A hidden title bar wins over the given rectangle and removes the frame; a width or height of
    // -1 also gives the work area but keeps the frame. The cases share one window, so the third
    // also shows the frame coming back after the second.
    const struct {
        bool titleBarHidden;
        int x, y, width, height;
        SDL_Rect expected;
        bool bordered;
    } cases[] = {
        {false, 10, 20, 300, 200, {10, 20, 300, 200}, true},
        {true, 10, 20, 300, 200, area, false},
        {false, 10, 20, -1, 300, area, true},
        {false, 10, 20, 300, -1, area, true},
    };
    for (const auto& entry : cases) {
        osMain.setPlacement(entry.titleBarHidden, entry.x, entry.y, entry.width, entry.height);
        int left = 0, top = 0, right = 0, bottom = 0;
        osMain.windowRectangle(left, top, right, bottom);
        EXPECT_EQ(left, entry.expected.x);
        EXPECT_EQ(top, entry.expected.y);
        EXPECT_EQ(right - left, entry.expected.w);
        EXPECT_EQ(bottom - top, entry.expected.h);
        EXPECT_EQ(osMain.framed(), entry.bordered);
    }
    osMain.moveMainWindow(44, 55);
    int x = 0, y = 0;
    osMain.mainWindowPosition(x, y);
    EXPECT_EQ(x, 44);
    EXPECT_EQ(y, 55);
}

TEST_F(XPMainTest, TheClipboardCarriesTextUpToItsFirstZero) {
    NimbralOSXPMain osMain;
    osMain.setClipboardText(L"");
    EXPECT_EQ(osMain.clipboardText(), L"");
    // In UTF-8, the form SDL's clipboard takes, the micro sign needs two bytes and U+1D11E four,
    // so this checks the conversion both ways beyond ASCII.
    osMain.setClipboardText(L"Kraft 12,5 N \u00b5 \U0001D11E");
    EXPECT_EQ(osMain.clipboardText(), L"Kraft 12,5 N \u00b5 \U0001D11E");
    // The length 12 is given because a std::wstring built from the bare literal would end at the
    // zero: 6 characters, the zero and 5 more.
    osMain.setClipboardText(std::wstring(L"before\0after", 12));
    EXPECT_EQ(osMain.clipboardText(), L"before");
}

TEST_F(XPMainTest, OnlyTheLeftModifierKeysCount) {
    NimbralOSXPMain osMain;
    // Each left key raises exactly its own flag and each right key none. SDL_SetModState sets the
    // state directly, so no key event is needed.
    const struct {
        SDL_Keymod held;
        bool shift, control, alt;
    } cases[] = {
        {KMOD_NONE, false, false, false},   {KMOD_LSHIFT, true, false, false},
        {KMOD_RSHIFT, false, false, false}, {KMOD_LCTRL, false, true, false},
        {KMOD_RCTRL, false, false, false},  {KMOD_LALT, false, false, true},
        {KMOD_RALT, false, false, false},
    };
    for (const auto& entry : cases) {
        SDL_SetModState(entry.held);
        EXPECT_EQ(osMain.isShiftDown(), entry.shift);
        EXPECT_EQ(osMain.isControlDown(), entry.control);
        EXPECT_EQ(osMain.isAltDown(), entry.alt);
    }
    SDL_SetModState(KMOD_NONE);
}

TEST_F(XPMainTest, GuidsAreRandomVersionFourInTheUpperCaseTextForm) {
    NimbralOSXPMain osMain;
    // The 4 that opens the third group is the version; 8, 9, A and B, which may open the fourth,
    // are the digits whose top two bits are 10, the standard variant.
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::wstring> seen;
    for (int count = 0; count < 200; ++count) {
        const std::wstring text = osMain.newGuid().text();
        ASSERT_TRUE(std::regex_match(std::string(text.begin(), text.end()), form))
            << std::string(text.begin(), text.end());
        seen.insert(text);
    }
    // With 122 random bits a repeat among 200 is practically impossible, so a smaller set means
    // the values are not random.
    EXPECT_EQ(seen.size(), 200u);
}

TEST_F(XPMainTest, FactoriesNeverAnswerEmpty) {
    NimbralOSXPMain osMain;
    EXPECT_TRUE(osMain.newDateTime());
    const SmartCountedPtr<NimbralOSTextStyle> style = osMain.newTextStyle(L"Factory Test Face", 17, 0);
    ASSERT_TRUE(style);
    EXPECT_EQ(style->fontSize(), 17);
    // A failed request still yields an object, and the failure shows in its state: error() is not
    // 0 for the missing file, and handle() is 0 for the missing picture further down.
    const SmartCountedPtr<NimbralOSFileForReading> missing =
        osMain.newFileForReading(L"Nothing.txt", false, false);
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->error(), 0);
    EXPECT_TRUE(osMain.newFileForWriting(L"Diagnostics\\written.txt", false, false));
    const SmartCountedPtr<NimbralOSImage> image = osMain.newImageFromFile(L"no such.bmp");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->handle(), 0u);
    EXPECT_TRUE(osMain.newImageFromResource(535, 10, 10));
    EXPECT_TRUE(osMain.newIcon(444, 16, 16));
    const SmartCountedPtr<NimbralOSPrinting> printing = osMain.newPrinting();
    ASSERT_TRUE(printing);
    EXPECT_TRUE(printing.dynamicCast<NimbralOSXPPrinting>());
}

// A 24-bit bitmap file of 4 by 2 pixels.
static std::string SmallBitmap() {
    std::string bytes = "BM";
    // Writes the low byte first, as the bitmap format wants, whatever the byte order of the
    // machine.
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int index = 0; index < size; ++index)
            bytes.push_back(static_cast<char>((value >> (8 * index)) & 0xFF));
    };
    // 4 pixels of 3 bytes make 12, already a multiple of 4, so the rows need no padding. The file
    // is then 54 + 24 = 78 bytes, 54 being the 14-byte file header plus the 40-byte info header.
    const std::uint32_t rowBytes = 12;
    put(54 + rowBytes * 2, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(4, 4);
    put(2, 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(rowBytes * 2, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    bytes.append(rowBytes * 2, '\x40');
    return bytes;
}

TEST_F(XPMainTest, TheSplashShowsItsPictureCentredAndAMissingPictureShowsNone) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::create_directories(dataDir());
    std::filesystem::current_path(dataDir());
    {
        NimbralOSXPMain osMain;
        osMain.showSplash();
        EXPECT_EQ(osMain.splashWindow(), nullptr);
    }
    writeDataFile("images/Q6Startup.bmp", SmallBitmap());
    {
        NimbralOSXPMain osMain;
        osMain.showSplash();
        ASSERT_NE(osMain.splashWindow(), nullptr);
        int width = 0, height = 0, x = 0, y = 0;
        SDL_GetWindowSize(osMain.splashWindow(), &width, &height);
        SDL_GetWindowPosition(osMain.splashWindow(), &x, &y);
        SDL_Rect screen{};
        SDL_GetDisplayBounds(0, &screen);
        EXPECT_EQ(width, 4);
        EXPECT_EQ(height, 2);
        // Centred in the full display bounds, not in the work area: on a screen 1024 wide starting
        // at 0, x is (1024 - 4) / 2 = 510.
        EXPECT_EQ(x, screen.x + (screen.w - 4) / 2);
        EXPECT_EQ(y, screen.y + (screen.h - 2) / 2);
        osMain.hideSplash();
        EXPECT_EQ(osMain.splashWindow(), nullptr);
    }
    std::filesystem::current_path(previous);
}

TEST_F(XPMainTest, OneMessageATurnTheTimerWhenIdleAndQuitOnceTheQueueIsEmpty) {
    NimbralOSXPMain& osMain = withWindow();
    // Making the window may queue events of its own; they are pumped in and dropped so that the
    // pushed key gives the first message.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.state = SDL_PRESSED;
    key.key.keysym.sym = SDLK_RETURN;
    key.key.windowID = SDL_GetWindowID(osMain.window());
    ASSERT_EQ(SDL_PushEvent(&key), 1);

    MainWindowMessage message;
    ASSERT_TRUE(osMain.takeMessage(message, 0));
    EXPECT_EQ(message.kind, MainWindowMessage::Kind::kKeyDown);
    // The quit is posted while the character for Return, made from the same key press, still
    // waits. It is held until the queue is empty, so the character comes out first.
    osMain.postQuit();
    ASSERT_TRUE(osMain.takeMessage(message, 0));
    EXPECT_EQ(message.kind, MainWindowMessage::Kind::kCharacter) << "a queued message goes before the quit";
    ASSERT_TRUE(osMain.takeMessage(message, 0));
    EXPECT_EQ(message.kind, MainWindowMessage::Kind::kQuit);
}

TEST_F(XPMainTest, TheTimerMessageComesEveryFortyMillisecondsWhenNothingElseWaits) {
    ClockedMain osMain;
    osMain.createMainWindow(false);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    MainWindowMessage message;
    // The clock started at 500: at 539 nothing is due, at 540 the timer comes, and asking again
    // gives nothing until 580.
    osMain.m_now += 39;
    EXPECT_FALSE(osMain.takeMessage(message, 0));
    osMain.m_now += 1;
    ASSERT_TRUE(osMain.takeMessage(message, 0));
    EXPECT_EQ(message.kind, MainWindowMessage::Kind::kTimer);
    EXPECT_FALSE(osMain.takeMessage(message, 0));
    osMain.m_now += 40;
    ASSERT_TRUE(osMain.takeMessage(message, 0));
    EXPECT_EQ(message.kind, MainWindowMessage::Kind::kTimer);
}

TEST_F(XPMainTest, AClosedWindowIsDestroyedAfterItsProcedureHearsOfIt) {
    NimbralOSXPMain& osMain = withWindow();
    // Declared before the scope object that installs it, so it is destroyed later and outlives its
    // time as the client.
    RecordingClient client;
    const ZendalInstanceSeam<MainWindowClient>::Scoped use(&client);
    MainWindowMessage close;
    close.kind = MainWindowMessage::Kind::kClose;
    osMain.dispatchMessage(close);
    EXPECT_EQ(osMain.window(), nullptr);
    EXPECT_EQ(NimbralOSXPMain::mainWindowHandle(), nullptr);
    // The client is told of the destruction but not of the close itself, which the main object
    // answers by destroying the window. With the window gone, the second close reaches nobody.
    EXPECT_EQ(client.m_kinds, std::vector<MainWindowMessage::Kind>{MainWindowMessage::Kind::kDestroy});
    osMain.dispatchMessage(close);
    EXPECT_EQ(client.m_kinds.size(), 1u) << "no window, no messages";
}
