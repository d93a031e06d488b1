/*
 * Runs the application's main window over SDL and hands out the platform's files, pictures,
 * clipboard, GUIDs and clock. doMainLoop repeats runMainLoopTurn: takeMessage turns SDL events,
 * timer ticks and a posted quit into window messages, dispatchMessage passes them to the current
 * MainWindowClient, and then the client is updated and a due repaint is done. Video starts on
 * first need through startVideo. The size methods combine SDL's client area, the borders and the
 * sizes stored in the settings file.
 */
#include "NimbralOSXPMain.h"

#include "BaseException.h"
#include "IniSettings.h"
#include "MainLog.h"
#include "MainLoopWake.h"
#include "MainWindowClient.h"
#include "MainWindowState.h"
#include "MainWindowTitle.h"
#include "MonotonicClock.h"
#include "NamedMutex.h"
#include "NimbralOSPrinting.h"
#include "NimbralOSXPDateTime.h"
#include "NimbralOSXPFileForReading.h"
#include "NimbralOSXPFileForWriting.h"
#include "NimbralOSXPIcon.h"
#include "NimbralOSXPImage.h"
#include "NimbralOSXPPrinting.h"
#include "NimbralOSXPTextStyle.h"
#include "RedrawRequest.h"
#include "ShellControllerCommands.h"
#include "ShellPrograms.h"
#include "SoundThread.h"
#include "ZendiTextConversion.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>
#include <utility>

namespace {

using Vantrel::Platform::ElapsedTicks;
using Vantrel::Platform::MonotonicMilliseconds;

// Set together by createMainWindow and cleared together by forgetMainWindow; neither owns what it
// points to.
SDL_Window* gMainWindow = nullptr;
NimbralOSXPMain* gMainObject = nullptr;

// Headless runs (tests, servers) have nobody to press OK.
bool Headless() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

int IniInt(const wchar_t* section, const wchar_t* key, int defaultValue) {
    return ReadIniInt(IniFileName, section, key, std::to_wstring(defaultValue));
}

bool ReadRandomBytes(unsigned char* bytes, std::size_t count) {
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    // One read may give fewer bytes than asked, so the loop goes on from where it stopped. A read
    // interrupted by a signal is repeated; an end or an error leaves done short, which makes the
    // result false.
    while (done < count) {
        const ssize_t got = ::read(fd, bytes + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    return done == count;
}

} // namespace

NimbralOSXPMain::NimbralOSXPMain(std::wstring commandLine, int showMode)
    : m_commandLine(std::move(commandLine)), m_showMode(showMode) {}

NimbralOSXPMain::~NimbralOSXPMain() {
    shutDown();
}

void NimbralOSXPMain::shutDown() {
    // The sound thread ends after the sound it plays, if any; it is joined when the process ends.
    StopSoundThread();
    hideSplash();
    // The globals are cleared before the window is destroyed, so mainWindowHandle cannot hand out
    // a dead window. The pointer is cleared as well, so a second call, such as the destructor's,
    // skips this step.
    if (m_window) {
        forgetMainWindow();
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    m_frame.release();
    if (m_videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_videoStarted = false;
}

bool NimbralOSXPMain::startVideo() const {
    // Only the first success starts the subsystem, which shutDown then quits once. A failed start
    // leaves the flag false and is tried again on the next call.
    if (m_videoStarted)
        return true;
    // A software window surface is all the pictures need, and it keeps GPU drivers out of the process.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The press that activates the window is a press like any other (touch screens).
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    m_videoStarted = true;
    return true;
}

// ---- power and single instance

void NimbralOSXPMain::powerOff() {
    RunPowerOffCommand();
}

void NimbralOSXPMain::releaseSingleInstance() {
    m_instanceLock.reset();
}

bool NimbralOSXPMain::isAlreadyRunning() {
    // The lock stays in m_instanceLock until releaseSingleInstance or the end of this object. A
    // mutex that could not be made is answered like one held elsewhere: as already running.
    m_instanceLock = std::make_unique<Vantrel::Platform::NamedMutex>(kSingleInstanceName);
    if (m_instanceLock->isValid() && m_instanceLock->tryLock())
        return false;
    m_instanceLock.reset();
    WriteMainLog(kAlreadyRunningText);
    if (Headless())
        std::fprintf(stderr, "Error: %s\n", Vantrel::Text::ToUtf8(kAlreadyRunningText).c_str());
    else
        ShowErrorBox(kAlreadyRunningText);
    return true;
}

// ---- splash, main window and main loop

void NimbralOSXPMain::showSplash() {
    if (!startVideo())
        return;
    SmartCountedPtr<NimbralOSXPImage> image(new NimbralOSXPImage);
    image->loadFile(Vantrel::Text::FromUtf8(kSplashFile));
    if (!image->surface() || image->width() <= 0 || image->height() <= 0)
        return;
    // On a display 1920 wide that starts at 0, an image 600 wide goes to (1920 - 600) / 2 = 660.
    // Adding screen.x keeps the image centred when the display starts elsewhere.
    SDL_Rect screen{0, 0, 0, 0};
    SDL_GetDisplayBounds(0, &screen);
    m_splash = SDL_CreateWindow("", screen.x + (screen.w - image->width()) / 2,
                                screen.y + (screen.h - image->height()) / 2, image->width(), image->height(),
                                SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR |
                                    SDL_WINDOW_SHOWN);
    if (!m_splash)
        return;
    m_splashImage = image;
    SDL_RaiseWindow(m_splash);
    MainWindowFrame::copyToWindow(m_splash, image->surface(), image->width(), image->height());
    // Events stay queued for the main loop; the splash only needs the window system to show it.
    const std::uint32_t start = MonotonicMilliseconds();
    while (ElapsedTicks(start, MonotonicMilliseconds()) < kSplashMilliseconds) {
        SDL_PumpEvents();
        SDL_Delay(1);
    }
    // Copied once more, since the window system may have shown the window only during the wait,
    // after the first copy.
    MainWindowFrame::copyToWindow(m_splash, image->surface(), image->width(), image->height());
}

void NimbralOSXPMain::hideSplash() {
    if (m_splash)
        SDL_DestroyWindow(m_splash);
    m_splash = nullptr;
    m_splashImage.reset();
}

void NimbralOSXPMain::createMainWindow(bool) {
    if (!startVideo())
        throw std::runtime_error("Could not create main application window class.");
    int areaLeft = 0, areaTop = 0, areaWidth = 0, areaHeight = 0;
    workArea(areaLeft, areaTop, areaWidth, areaHeight);
    // Each value falls back on the work area when the settings file has none, so a first start
    // fills the usable screen.
    const int left = IniInt(L"Window", L"Left", areaLeft);
    const int top = IniInt(L"Window", L"Top", areaTop);
    const int width = IniInt(L"Window", L"Width", areaWidth);
    const int height = IniInt(L"Window", L"Height", areaHeight);
    const std::string title = Vantrel::Text::ToUtf8(BuildMainWindowTitle());
    // Created hidden, so nothing shows before showMainWindow. A stored width or height of 0 or
    // less is raised to 1.
    m_window = SDL_CreateWindow(title.c_str(), left, top, std::max(width, 1), std::max(height, 1),
                                SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!m_window)
        throw std::runtime_error("Could not create main application window.");
    m_framed = true;
    gMainWindow = m_window;
    gMainObject = this;
    m_lastTimerTick = milliseconds();
    SetTooltipsEnabled(ReadIniInt(IniFileName, L"Display", L"ToolTips", L"0") != 0);
    StartSoundThread();
}

void NimbralOSXPMain::showMainWindow() {
    if (!m_window)
        return;
    SDL_ShowWindow(m_window);
    SDL_RaiseWindow(m_window);
}

void NimbralOSXPMain::doMainLoop() {
    while (runMainLoopTurn(kIdleWaitMilliseconds)) {
    }
}

// Does one round of the loop and returns false to end it. An exception while taking or dispatching
// a message ends the loop; one from updating or painting is logged and the loop goes on.
bool NimbralOSXPMain::runMainLoopTurn(int waitMs) {
    try {
        MainWindowMessage message;
        // Remembered for the next turn: takeMessage uses the idle sleep only if the turn before
        // brought no message.
        m_lastTurnTookMessage = takeMessage(message, waitMs);
        if (m_lastTurnTookMessage) {
            if (message.kind == MainWindowMessage::Kind::kQuit)
                return false;
            dispatchMessage(message);
        }
    } catch (...) {
        WriteMainLog(L"EXCEPTION: FATAL: doMainLoop");
        return false;
    }
    try {
        MainWindowClient& client = MainWindowClient::current();
        client.updateTopWindow();
        client.processMessages();
        // The work above may have destroyed the window. Then there is nothing to paint, but the
        // loop runs on until a quit arrives.
        if (!m_window)
            return true;
        RedrawRequest& redraw = *redrawRequest();
        if (redraw.isDue()) {
            redraw.setPending();
            paintMainWindow();
            redraw.clearPending();
            redraw.restartTimer();
        }
        MainWindowClient::current().animateTopWindow();
    } catch (...) {
        WriteMainLog(L"EXCEPTION: doMainLoop");
    }
    return true;
}

bool NimbralOSXPMain::takeMessage(MainWindowMessage& message, int waitMs) {
    // A posted quit waits until the queued messages have been handed out, one per turn, and is
    // then answered before any new SDL event is read.
    if (m_queue.empty() && m_quitPosted) {
        message = MainWindowMessage{};
        message.kind = MainWindowMessage::Kind::kQuit;
        return true;
    }
    if (m_queue.empty()) {
        SDL_Event event;
        const bool idle = !m_lastTurnTookMessage && MainWindowClient::current().isIdle();
        if (!(idle ? waitWhileIdle(event) : SDL_WaitEventTimeout(&event, waitMs) != 0)) {
            // A timer message is made only when the wait brought no event, so steady input holds
            // it back. Setting the tick to now, not one period further, means that missed periods
            // are not made up later.
            const std::uint32_t now = milliseconds();
            if (!m_window || ElapsedTicks(m_lastTimerTick, now) < kTimerPeriodMilliseconds)
                return false;
            m_lastTimerTick = now;
            message = MainWindowMessage{};
            message.kind = MainWindowMessage::Kind::kTimer;
            return true;
        }
        // What was copied onto a window that was covered is gone; the next frame copies it again.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
            m_frame.forgetShown();
        const SdlMessageTranslator::Context context = translationContext();
        if (SdlMessageTranslator::isFingerEvent(event)) {
            // Finger events that belong together become one message. Each following event is first
            // peeked at and removed only if it joins the group, so the first one that does not
            // stays in SDL's queue for a later turn.
            std::vector<SDL_Event> group{event};
            SDL_Event next;
            while (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
                   SdlMessageTranslator::joinsTouchGroup(group, next)) {
                SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
                group.push_back(next);
            }
            MainWindowMessage touch = SdlMessageTranslator::translateTouchGroup(group, context);
            if (touch.kind != MainWindowMessage::Kind::kNone)
                m_queue.push_back(std::move(touch));
        } else {
            for (MainWindowMessage& translated : SdlMessageTranslator::translate(event, context))
                m_queue.push_back(std::move(translated));
        }
    }
    if (m_queue.empty())
        return false;
    message = std::move(m_queue.front());
    m_queue.pop_front();
    return true;
}

// SDL's own wait turns every millisecond where the video driver cannot wait (offscreen, for one); an idle
// loop sleeps on its wake instead, at most until the timer's next message is due.
bool NimbralOSXPMain::waitWhileIdle(SDL_Event& event) {
    if (SDL_PollEvent(&event) != 0)
        return true;
    const std::uint32_t sinceTick = ElapsedTicks(m_lastTimerTick, milliseconds());
    // With 30 ms gone since the last tick, the sleep is at most the period less 30. An overdue
    // tick gives 0, which also keeps the unsigned subtraction from wrapping round.
    const int untilTick = sinceTick >= kTimerPeriodMilliseconds ? 0 : static_cast<int>(kTimerPeriodMilliseconds - sinceTick);
    MainLoopWake::waitFor(std::min(kIdleSleepMilliseconds, untilTick));
    // The result of the sleep is not used, so SDL is asked again whether an event has come.
    return SDL_PollEvent(&event) != 0;
}

void NimbralOSXPMain::dispatchMessage(const MainWindowMessage& message) {
    // A close request is acted on here and is not passed to the client, which hears kDestroy from
    // destroyMainWindow instead.
    if (message.kind == MainWindowMessage::Kind::kClose) {
        destroyMainWindow();
        return;
    }
    if (m_window)
        MainWindowClient::current().handleWindowMessage(message);
}

SdlMessageTranslator::Context NimbralOSXPMain::translationContext() const {
    SdlMessageTranslator::Context context;
    context.windowId = m_window ? SDL_GetWindowID(m_window) : 0;
    clientSize(context.clientWidth, context.clientHeight);
    context.modifiers = SDL_GetModState();
    return context;
}

void NimbralOSXPMain::paintMainWindow() {
    MainWindowMessage paint;
    paint.kind = MainWindowMessage::Kind::kPaint;
    MainWindowClient::current().handleWindowMessage(paint);
}

void NimbralOSXPMain::destroyMainWindow() {
    if (!m_window)
        return;
    MainWindowMessage destroy;
    destroy.kind = MainWindowMessage::Kind::kDestroy;
    MainWindowClient::current().handleWindowMessage(destroy);
    // Handling kDestroy can itself lead to the window being destroyed, so the pointer is looked at
    // again before it is used.
    if (!m_window)
        return;
    forgetMainWindow();
    SDL_DestroyWindow(m_window);
    m_window = nullptr;
    m_mouseCaptured = false;
}

SDL_Window* NimbralOSXPMain::mainWindowHandle() {
    return gMainWindow;
}

NimbralOSXPMain* NimbralOSXPMain::withMainWindow() {
    return gMainWindow ? gMainObject : nullptr;
}

void NimbralOSXPMain::forgetMainWindow() {
    // Only the object that last created a window may clear the globals; another one being shut
    // down leaves them alone.
    if (gMainObject != this)
        return;
    gMainWindow = nullptr;
    gMainObject = nullptr;
}

// ---- sizes and placement

void NimbralOSXPMain::workArea(int& left, int& top, int& width, int& height) const {
    // The interface's own answers when there is no display to ask.
    left = 0;
    top = 0;
    width = 100;
    height = 100;
    if (!startVideo())
        return;
    // SDL answers a negative index when it cannot tell the display, and that becomes the first
    // display, 0.
    const int display = m_window ? std::max(SDL_GetWindowDisplayIndex(m_window), 0) : 0;
    SDL_Rect area;
    if (SDL_GetDisplayUsableBounds(display, &area) != 0 || area.w <= 0 || area.h <= 0)
        return;
    left = area.x;
    top = area.y;
    width = area.w;
    height = area.h;
}

void NimbralOSXPMain::borders(int& left, int& top, int& right, int& bottom) const {
    left = top = right = bottom = 0;
    if (!m_window || !m_framed)
        return;
    // SDL gives the sizes in the order top, left, bottom, right, unlike this method's own
    // parameters. After a failure all four are set back to 0.
    if (SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right) != 0)
        left = top = right = bottom = 0;
}

void NimbralOSXPMain::clientSize(int& width, int& height) const {
    width = 0;
    height = 0;
    if (m_window)
        SDL_GetWindowSize(m_window, &width, &height);
}

void NimbralOSXPMain::clientOrigin(int& x, int& y) const {
    x = 0;
    y = 0;
    if (m_window)
        SDL_GetWindowPosition(m_window, &x, &y);
}

void NimbralOSXPMain::windowRectangle(int& left, int& top, int& right, int& bottom) const {
    int x = 0, y = 0, width = 0, height = 0;
    clientOrigin(x, y);
    clientSize(width, height);
    int borderLeft = 0, borderTop = 0, borderRight = 0, borderBottom = 0;
    borders(borderLeft, borderTop, borderRight, borderBottom);
    // SDL answers for the client area, so the borders are added around it: x 100, width 800 and
    // borders of 4 give left 96 and right 904.
    left = x - borderLeft;
    top = y - borderTop;
    right = x + width + borderRight;
    bottom = y + height + borderBottom;
}

int NimbralOSXPMain::screenWidth() const {
    int left = 0, top = 0, width = 0, height = 0;
    workArea(left, top, width, height);
    // A stored width replaces the measured one, so the configured size holds whatever the display
    // offers. screenHeight, clientWidth and clientHeight work the same way.
    return IniInt(L"Window", L"Width", width);
}

int NimbralOSXPMain::screenHeight() const {
    int left = 0, top = 0, width = 0, height = 0;
    workArea(left, top, width, height);
    return IniInt(L"Window", L"Height", height);
}

int NimbralOSXPMain::clientWidth() const {
    int width = 0, height = 0;
    clientSize(width, height);
    return IniInt(L"Window", L"Width", width);
}

int NimbralOSXPMain::clientHeight() const {
    int width = 0, height = 0;
    clientSize(width, height);
    return IniInt(L"Window", L"Height", height);
}

int NimbralOSXPMain::usableWidth() const {
    int left = 0, top = 0, right = 0, bottom = 0;
    borders(left, top, right, bottom);
    return screenWidth() - left - right;
}

int NimbralOSXPMain::usableHeight() const {
    int left = 0, top = 0, right = 0, bottom = 0;
    borders(left, top, right, bottom);
    return screenHeight() - top - bottom;
}

void NimbralOSXPMain::setPlacement(bool titleBarHidden, int x, int y, int width, int height) {
    if (!m_window)
        return;
    // Without a title bar, or with -1 for either size, the position asked for is replaced by the
    // corner of the work area and the size by the screen size.
    if (titleBarHidden || width == -1 || height == -1) {
        int areaWidth = 0, areaHeight = 0;
        workArea(x, y, areaWidth, areaHeight);
        width = screenWidth();
        height = screenHeight();
    }
    // Has to be set before borders is called below, which answers zeros for an unframed window.
    m_framed = !titleBarHidden;
    SDL_SetWindowBordered(m_window, titleBarHidden ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowResizable(m_window, titleBarHidden ? SDL_FALSE : SDL_TRUE);
    // SDL places the client area; the place asked for is the outer rectangle.
    int left = 0, top = 0, right = 0, bottom = 0;
    borders(left, top, right, bottom);
    SDL_SetWindowPosition(m_window, x + left, y + top);
    // An outer width of 800 with borders of 4 on each side leaves a client width of 792. The floor
    // of 1 covers borders larger than the size asked for.
    SDL_SetWindowSize(m_window, std::max(width - left - right, 1), std::max(height - top - bottom, 1));
}

void NimbralOSXPMain::moveMainWindow(int x, int y) {
    if (!m_window)
        return;
    int left = 0, top = 0, right = 0, bottom = 0;
    borders(left, top, right, bottom);
    // The same shift as in setPlacement: x and y name the outer corner, which is also what
    // mainWindowPosition answers, so a position read there can be given back here.
    SDL_SetWindowPosition(m_window, x + left, y + top);
}

void NimbralOSXPMain::mainWindowPosition(int& x, int& y) const {
    int right = 0, bottom = 0;
    windowRectangle(x, y, right, bottom);
}

void NimbralOSXPMain::closeMainWindow() {
    ShellControllerCommands::current().releaseElevatorButton();
    destroyMainWindow();
}

void NimbralOSXPMain::quitAndPowerOff() {
    ShellControllerCommands::current().releaseElevatorButton();
    // Saving comes before the power-off command, since the system may go down before the loop
    // reaches the posted quit.
    MainWindowClient::current().saveCurrentTestOnPowerOff();
    postQuit();
    RunPowerOffCommand();
}

// ---- dates and text styles

SmartCountedPtr<NimbralOSDateTime> NimbralOSXPMain::newDateTime() {
    SmartCountedPtr<NimbralOSDateTime> now(new NimbralOSXPDateTime);
    now->setToNow();
    return now;
}

SmartCountedPtr<NimbralOSTextStyle> NimbralOSXPMain::newTextStyle(const std::wstring& name, int size,
                                                                  int flags) {
    return SmartCountedPtr<NimbralOSTextStyle>(new NimbralOSXPTextStyle(name, size, flags));
}

// ---- input and repainting

bool NimbralOSXPMain::passEvent(const ZendalLayoutEvent& event) {
    return MainWindowClient::current().passEvent(event);
}

void NimbralOSXPMain::captureMouse() {
    // A repeated call does nothing, so captures are not counted: one releaseMouse ends them
    // however often this was called.
    if (m_mouseCaptured || !m_window)
        return;
    // Not every video system can capture (the off-screen one cannot); the flag is what the window
    // procedure asks.
    SDL_CaptureMouse(SDL_TRUE);
    m_mouseCaptured = true;
}

void NimbralOSXPMain::releaseMouse() {
    if (!m_mouseCaptured)
        return;
    SDL_CaptureMouse(SDL_FALSE);
    m_mouseCaptured = false;
}

RedrawRequest* NimbralOSXPMain::redrawRequest() {
    return &RedrawRequest::instance();
}

// ---- files, images, icons and printing

SmartCountedPtr<NimbralOSFileForReading> NimbralOSXPMain::newFileForReading(const std::wstring& path,
                                                                            bool decipher, bool detectPlain) {
    return SmartCountedPtr<NimbralOSFileForReading>(
        new NimbralOSXPFileForReading(path, decipher, detectPlain));
}

SmartCountedPtr<NimbralOSFileForWriting> NimbralOSXPMain::newFileForWriting(const std::wstring& path,
                                                                            bool encipher, bool append) {
    return SmartCountedPtr<NimbralOSFileForWriting>(new NimbralOSXPFileForWriting(path, encipher, append));
}

SmartCountedPtr<NimbralOSImage> NimbralOSXPMain::newImageFromResource(int id, int width, int height) {
    SmartCountedPtr<NimbralOSImage> image(new NimbralOSXPImage);
    // A missing resource still gives an image object, of the size asked for but with handle 0, so
    // callers must test the handle and not the pointer.
    image->loadResource(id, width, height);
    return image;
}

SmartCountedPtr<NimbralOSImage> NimbralOSXPMain::newImageFromFile(const std::wstring& path) {
    SmartCountedPtr<NimbralOSImage> image(new NimbralOSXPImage);
    image->loadFile(path);
    return image;
}

SmartCountedPtr<NimbralOSIcon> NimbralOSXPMain::newIcon(int id, int width, int height) {
    SmartCountedPtr<NimbralOSIcon> icon(new NimbralOSXPIcon);
    icon->load(id, 0, width, height);
    return icon;
}

SmartCountedPtr<NimbralOSPrinting> NimbralOSXPMain::newPrinting() {
    return SmartCountedPtr<NimbralOSPrinting>(new NimbralOSXPPrinting);
}

// ---- clipboard

void NimbralOSXPMain::setClipboardText(const std::wstring& text) {
    if (!startVideo())
        return;
    // SDL takes a zero-terminated string, so the text is cut at its first zero character. Without
    // one, find answers npos and substr keeps everything.
    const std::wstring upToZero = text.substr(0, text.find(L'\0'));
    SDL_SetClipboardText(Vantrel::Text::ToUtf8(upToZero).c_str());
}

bool NimbralOSXPMain::setClipboardImage(const ClipboardImage& image) {
    // Made on first use and kept by this object, because on X11 the owner of a clipboard picture
    // must still be there to serve it when another program pastes.
    if (!m_imageClipboard)
        m_imageClipboard = std::make_unique<X11ClipboardOwner>();
    return m_imageClipboard->offer(image);
}

std::wstring NimbralOSXPMain::clipboardText() const {
    if (!startVideo() || !SDL_HasClipboardText())
        return {};
    // SDL allocates this text and the caller must give it back with SDL_free, here once it has
    // been converted.
    char* const text = SDL_GetClipboardText();
    if (!text)
        return {};
    std::wstring wide = Vantrel::Text::FromUtf8(text);
    SDL_free(text);
    return wide;
}

// ---- GUIDs, clock and modifier keys

ZendalDataGuid NimbralOSXPMain::newGuid() {
    // All 16 bytes come from the system's random source. A short read throws, so a GUID is never
    // built from the zeros the array starts with.
    std::array<unsigned char, 16> bytes{};
    if (!ReadRandomBytes(bytes.data(), bytes.size()))
        throw BaseException("newGuid: /dev/urandom cannot be read", __FILE__, __LINE__);
    // The first byte is the highest: 12 34 56 78 gives 0x12345678. The top byte is widened to
    // unsigned first, since shifting 0x80 or more by 24 does not fit a signed int.
    const std::uint32_t part1 = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
                                (std::uint32_t{bytes[2]} << 8) | bytes[3];
    // The same byte order holds here and in part3, where bytes AB CD make 0xABCD, are masked to
    // 0x0BCD and end as 0x4BCD.
    const auto part2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
    // Version 4 (random) and the standard variant, as the system's own GUIDs are.
    const auto part3 = static_cast<std::uint16_t>((((bytes[6] << 8) | bytes[7]) & 0x0FFF) | 0x4000);
    std::array<std::uint8_t, 8> part4{};
    std::copy(bytes.begin() + 8, bytes.end(), part4.begin());
    // Keeps the low 6 bits and sets the top two to binary 10, so 0xFF becomes 0xBF and 0x00
    // becomes 0x80.
    part4[0] = static_cast<std::uint8_t>((part4[0] & 0x3F) | 0x80);
    return ZendalDataGuid(part1, part2, part3, part4);
}

std::uint32_t NimbralOSXPMain::milliseconds() const {
    return MonotonicMilliseconds();
}

bool NimbralOSXPMain::isShiftDown() const {
    // Only the left key counts, here and in the two methods below; the right-hand keys have bits
    // of their own in SDL.
    return (SDL_GetModState() & KMOD_LSHIFT) != 0;
}

bool NimbralOSXPMain::isControlDown() const {
    return (SDL_GetModState() & KMOD_LCTRL) != 0;
}

bool NimbralOSXPMain::isAltDown() const {
    return (SDL_GetModState() & KMOD_LALT) != 0;
}
