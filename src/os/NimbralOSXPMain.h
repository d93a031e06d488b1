#pragma once

#include "MainWindowFrame.h"
#include "MainWindowMessage.h"
#include "NimbralOSMain.h"
#include "SdlMessageTranslator.h"
#include "X11ClipboardOwner.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace Vantrel::Platform {
class NamedMutex;
}

// The one operating-system main object, on SDL2: the single-instance lock, the splash and main windows,
// the main loop and its message queue, placement and sizes, the clock, key states, clipboard, GUIDs and
// the factories of files, dates, fonts, images and icons. The window procedure is the installed
// MainWindowClient; this object turns SDL's events into its messages (SdlMessageTranslator) and hands
// it one per turn. Printing is not here yet: newPrinting answers a job that does nothing. GUI thread
// only.
class NimbralOSXPMain : public NimbralOSMain {
public:
    // The single-instance lock: a lock file in the runtime folder that the kernel frees when the
    // process ends, however it ends.
    static constexpr const char* kSingleInstanceName = "Q6PlusRunning";
    static constexpr const wchar_t* kAlreadyRunningText = L"The application is already running.";
    static constexpr const char* kSplashFile = "images/Q6Startup.bmp";
    static constexpr std::uint32_t kSplashMilliseconds = 100;
    // When no event is pending a turn waits this long for one, so an idle loop does not spin.
    static constexpr int kIdleWaitMilliseconds = 1;
    // When the client is idle as well, a turn sleeps up to this long; input, a stand sample or the
    // timer's period end it sooner.
    static constexpr int kIdleSleepMilliseconds = 10;
    // The main window's timer: a timer message when this much time passed and no other message waits.
    static constexpr std::uint32_t kTimerPeriodMilliseconds = 40;

    explicit NimbralOSXPMain(std::wstring commandLine = {}, int showMode = 0);
    // Shuts down as shutDown does.
    ~NimbralOSXPMain() override;

    // Ends what the object started: the sound thread, the windows and SDL's video (the program's end;
    // the object itself may live on in the product, which is never destroyed).
    void shutDown();

    // Power and single instance
    // Runs the power-off command of the INI file ([System] PowerOffCommand).
    void powerOff() override;
    void releaseSingleInstance() override;

    // Splash, main window and main loop
    // Shows "images/Q6Startup.bmp" (relative to the current folder) centred on the screen for 100 ms;
    // no splash when the file is missing or not a bitmap.
    void showSplash() override;
    void hideSplash() override;
    // Creates the main window, hidden, at INI [Window] Left, Top, Width, Height (the work area by
    // default), reads the tooltip switch ([Display] ToolTips) and starts the sound thread. The flag is
    // not used. Throws std::runtime_error "Could not
    // create main application window class." when SDL's video cannot start and "Could not create main
    // application window." when the window cannot be made.
    void createMainWindow(bool titleBar) override;
    void showMainWindow() override;
    // Until the quit message is taken: one message to the window procedure, the top window's per-frame
    // update, the application messages, the repaint when due, the top window's per-frame work.
    void doMainLoop() override;
    // Takes the single-instance lock; when another process holds it (or it cannot be made) shows "The
    // application is already running." (message box; standard error when headless), logs it and
    // answers true.
    bool isAlreadyRunning() override;

    // Sizes: INI [Window] Width and Height when present, else the work area or the client area.
    int screenWidth() const override;
    int screenHeight() const override;
    int clientWidth() const override;
    int clientHeight() const override;
    int usableWidth() const override;
    int usableHeight() const override;

    // With the flag true (the desktop's title bar hidden), or a width or height of -1: a window without
    // frame over the whole work area (screenWidth by screenHeight); else a framed, sizable window whose
    // outer rectangle is x, y, width, height.
    void setPlacement(bool titleBarHidden, int x, int y, int width, int height) override;
    // The outer rectangle's left and top.
    void moveMainWindow(int x, int y) override;
    void mainWindowPosition(int& x, int& y) const override;
    // Releases the elevator button, then destroys the main window (its procedure keeps the place and
    // posts the quit message).
    void closeMainWindow() override;
    // Releases the elevator button, saves the current test, posts the quit message and runs the
    // power-off command.
    void quitAndPowerOff() override;

    // Dates and text styles
    SmartCountedPtr<NimbralOSDateTime> newDateTime() override;
    SmartCountedPtr<NimbralOSTextStyle> newTextStyle(const std::wstring& name, int size, int flags) override;

    // Input and repainting
    bool passEvent(const ZendalLayoutEvent& event) override;
    void captureMouse() override;
    void releaseMouse() override;
    RedrawRequest* redrawRequest() override;

    // Files, images, icons and printing
    SmartCountedPtr<NimbralOSFileForReading> newFileForReading(const std::wstring& path, bool decipher,
                                                               bool detectPlain) override;
    SmartCountedPtr<NimbralOSFileForWriting> newFileForWriting(const std::wstring& path, bool encipher,
                                                               bool append) override;
    SmartCountedPtr<NimbralOSImage> newImageFromResource(int id, int width, int height) override;
    SmartCountedPtr<NimbralOSImage> newImageFromFile(const std::wstring& path) override;
    SmartCountedPtr<NimbralOSIcon> newIcon(int id, int width, int height) override;
    // Printer jobs are not built yet: a job whose operations do nothing.
    SmartCountedPtr<NimbralOSPrinting> newPrinting() override;

    // Clipboard: the text up to its first zero unit; UTF-8 is only SDL's side of it.
    void setClipboardText(const std::wstring& text) override;
    // As PNG through our own X11 selection owner; false without an X11 display.
    bool setClipboardImage(const ClipboardImage& image) override;
    std::wstring clipboardText() const override;

    // A random (version 4) GUID from /dev/urandom; throws BaseException when it cannot be read.
    ZendalDataGuid newGuid() override;
    std::uint32_t milliseconds() const override;
    // The left-hand keys only.
    bool isShiftDown() const override;
    bool isControlDown() const override;
    bool isAltDown() const override;

    // Not of the interface: what the window procedure and the main loop use.

    // The main window, null before it is made and after it is destroyed; the process-wide handle.
    SDL_Window* window() const { return m_window; }
    static SDL_Window* mainWindowHandle();
    // The main object whose main window exists, or null.
    static NimbralOSXPMain* withMainWindow();
    SDL_Window* splashWindow() const { return m_splash; }
    // The window has its frame and title bar (made so, or placed with the title bar shown).
    bool framed() const { return m_framed; }
    // The client area's size (0 without a window).
    void clientSize(int& width, int& height) const;
    // The outer rectangle of the window on the screen (left, top, right, bottom, right and bottom outside).
    void windowRectangle(int& left, int& top, int& right, int& bottom) const;
    // The client area's left and top on the screen.
    void clientOrigin(int& x, int& y) const;
    // The off-screen picture the window is painted through.
    MainWindowFrame& frame() { return m_frame; }
    // The window holds the mouse capture (captureMouse without releaseMouse).
    bool holdsMouseCapture() const { return m_mouseCaptured; }
    // The quit message: taken once the messages already queued are handled; it ends doMainLoop.
    void postQuit() { m_quitPosted = true; }
    // Hands the procedure its destroy message, then destroys the window.
    void destroyMainWindow();
    // Repaints now through the procedure's paint message.
    void paintMainWindow();
    // The next message: a queued one, the quit message, what SDL's next event (with the finger events
    // pending right behind it) becomes, or the timer message when it is due; waits up to waitMs for an
    // event when none is pending. False when there was none.
    bool takeMessage(MainWindowMessage& message, int waitMs);
    // An idle turn's wait for SDL's next event; false when none came.
    bool waitWhileIdle(SDL_Event& event);
    // What the system does with a message: a close request destroys the window; every other message
    // goes to the window procedure while the window exists.
    void dispatchMessage(const MainWindowMessage& message);
    // One turn of the main loop: a message taken (waiting up to `waitMs` when none is queued) and
    // handled, the top window's update and queued messages, the paint when it is due, the animation.
    // False once the loop is to end (a quit, or a failure taking a message); other failures are logged.
    bool runMainLoopTurn(int waitMs);
    SdlMessageTranslator::Context translationContext() const;

private:
    bool startVideo() const;
    void forgetMainWindow();
    void workArea(int& left, int& top, int& width, int& height) const;
    void borders(int& left, int& top, int& right, int& bottom) const;

    std::unique_ptr<Vantrel::Platform::NamedMutex> m_instanceLock;
    std::wstring m_commandLine;
    // The show mode the system started the program with; SDL windows open as they are made.
    int m_showMode = 0;
    SDL_Window* m_window = nullptr;
    SDL_Window* m_splash = nullptr;
    SmartCountedPtr<NimbralOSImage> m_splashImage;
    MainWindowFrame m_frame;
    std::deque<MainWindowMessage> m_queue;
    bool m_quitPosted = false;
    std::uint32_t m_lastTimerTick = 0;
    // A turn that took a message is followed by one that does not sleep.
    bool m_lastTurnTookMessage = true;
    bool m_mouseCaptured = false;
    bool m_framed = false;
    mutable bool m_videoStarted = false;
    std::unique_ptr<X11ClipboardOwner> m_imageClipboard;
};
