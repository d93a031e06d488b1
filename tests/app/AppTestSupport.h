#pragma once

#include "MainLog.h"
#include "MainWindowClient.h"
#include "MainWindowProcedure.h"
#include "MainWindowState.h"
#include "NimbralOSXPFileForReading.h"
#include "NimbralOSXPFileForWriting.h"
#include "NimbralOSXPMain.h"
#include "NimbralOSXPTextStyle.h"
#include "OSMainAccess.h"
#include "RedrawRequest.h"
#include "SdlMessageTranslator.h"
#include "ShellControllerCommands.h"
#include "SmartCountedPtr.h"
#include "TarvishProductBasicDro.h"
#include "TempDataFolder.h"
#include "ZendalInstanceSeam.h"
#include "ZendalLayoutWindow.h"
#include "ZendiTextConversion.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The fields of an event record that the procedure fills, comparable in one go.
struct EventRecord {
    int kind = 0;
    // Positions start at -1 and not 0, because 0 is a real pixel. Expected key and text records
    // leave them so, and hence match just those events that carry no point.
    int x = -1;
    int y = -1;
    int screenX = -1;
    int screenY = -1;
    int dx = 0;
    int dy = 0;
    char16_t character = 0;
    int keyCode = 0;
    int wheelDelta = 0;
    bool fromTouch = false;

    // The values are matched to the fields by position, and most are plain ints, so changing the
    // order on one side alone would still compile and mix them up.
    static EventRecord of(const ZendalLayoutEvent& event) {
        return {event.kind(),    event.x(),          event.y(),        event.screenX(),
                event.screenY(), event.dx(),         event.dy(),       event.character(),
                event.keyCode(), event.wheelDelta(), event.fromTouch()};
    }
    // A pointer record: point and screen point the same.
    static EventRecord at(int kind, int x, int y, bool fromTouch = false) {
        EventRecord record;
        record.kind = kind;
        record.x = record.screenX = x;
        record.y = record.screenY = y;
        record.fromTouch = fromTouch;
        return record;
    }
    // Stands for a key press; a release or a typed character needs a record of another kind.
    static EventRecord key(int keyCode) {
        EventRecord record;
        record.kind = ZendalLayoutEvent::kKeyDown;
        record.keyCode = keyCode;
        return record;
    }
    static EventRecord typed(int kind, char16_t character) {
        EventRecord record;
        record.kind = kind;
        record.character = character;
        return record;
    }
    // Compares every field, so a field added above joins the comparison by itself but also has to
    // be filled in of().
    bool operator==(const EventRecord&) const = default;
};

// Lets a failed comparison print both records in readable form. The character is written as a
// number because char16_t has no output to a narrow stream.
inline std::ostream& operator<<(std::ostream& out, const EventRecord& record) {
    return out << "{kind " << record.kind << " at " << record.x << "," << record.y << " screen "
               << record.screenX << "," << record.screenY << " d " << record.dx << "," << record.dy
               << " char " << static_cast<int>(record.character) << " key " << record.keyCode << " wheel "
               << record.wheelDelta << (record.fromTouch ? " touch" : "") << "}";
}

// A product that records the input it is handed, and the messages posted to it, instead of routing them.
class RecordingProduct : public TarvishProductBasicDro {
public:
    // The event is noted first and then still goes to the base class, whose result and close flag
    // the caller gets. A test therefore sees the record and the effects of the normal dispatch.
    bool dispatchInputEvent(ZendalLayoutEvent event, int* closeFlag) override {
        m_events.push_back(EventRecord::of(event));
        return TarvishProductBasicDro::dispatchInputEvent(event, closeFlag);
    }
    // Counted, not played: the sound thread stays out of the window tests.
    void playButtonPressSound() override { ++m_pressSounds; }
    // Lists the ids in the order in which the product holds its messages, so a test can compare
    // the whole sequence at once.
    std::vector<std::wstring> postedIds() const {
        std::vector<std::wstring> ids;
        for (const auto& message : messages())
            ids.push_back(message->id().text());
        return ids;
    }

    std::vector<EventRecord> m_events;
    int m_pressSounds = 0;
};

// Counts the heartbeats and elevator releases instead of sending them.
class CountingCommands : public ShellControllerCommands {
public:
    void sendHeartbeat() override { ++m_heartbeats; }
    void releaseElevatorButton() override { ++m_elevatorReleases; }
    int m_heartbeats = 0;
    int m_elevatorReleases = 0;
};

// Real files and text styles, and nothing of the windowing layer.
class PlainOSMain : public NimbralOSMain {
public:
    // The new object goes straight into a counted pointer, so the caller shares its ownership and
    // nothing has to be deleted by hand. The two file factories below work the same way.
    SmartCountedPtr<NimbralOSTextStyle> newTextStyle(const std::wstring& name, int size, int flags) override {
        return SmartCountedPtr<NimbralOSTextStyle>(new NimbralOSXPTextStyle(name, size, flags));
    }
    SmartCountedPtr<NimbralOSFileForReading> newFileForReading(const std::wstring& path, bool decipher,
                                                               bool detectPlain) override {
        return SmartCountedPtr<NimbralOSFileForReading>(
            new NimbralOSXPFileForReading(path, decipher, detectPlain));
    }
    SmartCountedPtr<NimbralOSFileForWriting> newFileForWriting(const std::wstring& path, bool encipher,
                                                               bool append) override {
        return SmartCountedPtr<NimbralOSFileForWriting>(new NimbralOSXPFileForWriting(path, encipher, append));
    }
};

// The main object on the off-screen video driver, with a clock the test moves.
class ClockedXPMain : public NimbralOSXPMain {
public:
    // Stands still until the test changes it, so time limits can be checked without waiting:
    // setting m_now from 1000 to 1250 makes 250 pass at once.
    std::uint32_t milliseconds() const override { return m_now; }
    std::uint32_t m_now = 1000;
};

// A real main window (off-screen) with its procedure, a recording product with an empty top window
// filling the client area, and counted controller commands; the redraw request is the test's own.
class MainWindowFixture : public TempDataFolder {
protected:
    static constexpr int kClientWidth = 200;
    static constexpr int kClientHeight = 100;

    void SetUp() override {
        // Comes first so that the data folder exists before the log is installed. The video driver
        // is chosen next, since SDL reads that variable when its video part starts.
        TempDataFolder::SetUp();
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        InstallMainLog();
        m_osMain = SmartCountedPtr<ClockedXPMain>(new ClockedXPMain);
        // Makes this main object the current one before the window is created and the procedure is
        // built on it.
        m_useMain.emplace(m_osMain);
        m_redraw.clearPending();
        m_redraw.restartTimer();
        m_osMain->createMainWindow(false);
        // A failure here leaves SetUp at once and skips the test body, but TearDown still runs;
        // resetting an optional that was not filled is harmless.
        ASSERT_NE(m_osMain->window(), nullptr);
        m_osMain->setPlacement(false, 30, 40, kClientWidth, kClientHeight);
        m_procedure.emplace(*m_osMain);
        m_top = ZendalLayoutWindow::Window(new ZendalLayoutWindow(0, 0, kClientWidth, kClientHeight, L"Top"));
        m_product.setTopWindow(m_top);
        // These states live outside the fixture, so they are put back to a known value in case an
        // earlier test changed them.
        SetMainWindowMinimized(false);
        SetPaintingEnabled(true);
        ClearTouchDownTimer();
    }

    void TearDown() override {
        // Takes things down from the users to the used: the product lets go of the window, the
        // procedure goes before the main object it refers to, and SDL is shut down last, after the
        // main object has been released.
        m_product.setTopWindow({});
        m_top.reset();
        m_procedure.reset();
        m_useMain.reset();
        m_osMain.reset();
        SDL_Quit();
        TempDataFolder::TearDown();
    }

    // Takes the translation settings from the live window but replaces the modifiers, so the
    // result does not depend on the keys held on the machine.
    SdlMessageTranslator::Context context(SDL_Keymod modifiers = KMOD_NONE) const {
        SdlMessageTranslator::Context translation = m_osMain->translationContext();
        translation.modifiers = modifiers;
        return translation;
    }

    // Translates the events as the main loop does and hands every message to the procedure.
    void feed(const std::vector<SDL_Event>& events, SDL_Keymod modifiers = KMOD_NONE) {
        // The context is read once for the whole batch. If an event must see a state changed by
        // the one before it, feed them in separate calls.
        for (const MainWindowMessage& message :
             SdlMessageTranslator::translateAll(events, context(modifiers)))
            m_procedure->handleWindowMessage(message);
    }

    // Goes straight to the procedure, with no SDL event and no wait for the system to ask for a
    // repaint.
    void paintMessage() {
        MainWindowMessage paint;
        paint.kind = MainWindowMessage::Kind::kPaint;
        m_procedure->handleWindowMessage(paint);
    }

    std::uint32_t windowId() const { return SDL_GetWindowID(m_osMain->window()); }

    std::wstring mainLogText() {
        // Flushed first because the text is read back from the file, and lines still in memory
        // would be missing. The file holds UTF-16 in little-endian order.
        FlushMainLog();
        return Vantrel::Text::FromUtf16LeBytes(readDataFile("mainlog.txt"));
    }

    RecordingProduct m_product;
    // Declared after the object it points to, since members are built in order and destroyed in
    // reverse: the seam is released while the product still exists. The same holds for the
    // commands and the redraw request below.
    ZendalInstanceSeam<TarvishProduct>::Scoped m_useProduct{&m_product};
    CountingCommands m_commands;
    ZendalInstanceSeam<ShellControllerCommands>::Scoped m_useCommands{&m_commands};
    RedrawRequest m_redraw;
    ZendalInstanceSeam<RedrawRequest>::Scoped m_useRedraw{&m_redraw};
    SmartCountedPtr<ClockedXPMain> m_osMain;
    // Optional because the main object it refers to is not made until SetUp.
    std::optional<OSMainAccess::Scoped> m_useMain;
    std::optional<MainWindowProcedure> m_procedure;
    ZendalLayoutWindow::Window m_top;
};

// SDL events as the platform delivers them.
namespace SdlEvents {

// The pressed state follows from the type, so the two cannot disagree. Fields not set here stay
// zero through the empty braces. Passing SDL_TOUCH_MOUSEID as the last argument gives a mouse
// event that SDL derived from a touch.
inline SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint8 clicks = 1, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    event.button.which = which;
    return event;
}

inline SDL_Event Motion(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.which = which;
    return event;
}

// The modifiers here travel inside the event itself; the ones given to feed() go into the
// translation context, so a test may have to set both.
inline SDL_Event Key(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    return event;
}

inline SDL_Event Text(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // Cuts the text to the event's fixed buffer and ends it with a zero, so a long string is
    // shortened and cannot overrun.
    SDL_strlcpy(event.text.text, utf8, sizeof(event.text.text));
    return event;
}

inline SDL_Event Wheel(int steps, int x, int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = steps;
    // The whole and the precise step count are kept equal, so the result is the same whichever one
    // is read. With a flipped direction SDL leaves the sign to the receiver.
    event.wheel.preciseY = static_cast<float>(steps);
    event.wheel.direction = direction;
    event.wheel.mouseX = x;
    event.wheel.mouseY = y;
    return event;
}

// A finger at a pixel of the fixture's 200 by 100 window, as SDL gives it: 0 at the first pixel, 1 at
// the last.
inline SDL_Event Finger(Uint32 type, SDL_FingerID finger, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    // The divisors are the client size less one: pixel 199 gives 1.0 and pixel 100 about 0.5025.
    // They have to change together with the fixture's width and height.
    event.tfinger.x = static_cast<float>(x) / 199.0f;
    event.tfinger.y = static_cast<float>(y) / 99.0f;
    return event;
}

// The id should come from the fixture's windowId() when the event is meant for the main window.
inline SDL_Event Window(Uint8 windowEvent, Uint32 windowId) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = windowEvent;
    event.window.windowID = windowId;
    return event;
}

} // namespace SdlEvents
