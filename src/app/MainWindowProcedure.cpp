/*
 * Turns the main window's messages into layout events for the product and does the main loop's
 * work for each turn. handleWindowMessage picks a handler by the message's kind; input goes out
 * through dispatch, and mouse and touch handlers may then repaint at once or only when a frame is
 * due. Painting draws into the frame through a recorder and copies to the window what changed. The
 * poll flag and sample marks let idle turns skip the stand, and the finger count and two-finger
 * flag, kept by touch, make the left-button and move handling stand back during a gesture.
 */
#include "MainWindowProcedure.h"

#include "BaseException.h"
#include "DesktopManager.h"
#include "LimitSwitchStop.h"
#include "MainLog.h"
#include "TestDefinitionFile.h"
#include "MainWindowClosed.h"
#include "MainWindowMessage.h"
#include "MainWindowState.h"
#include "NimbralOSXPDeviceContext.h"
#include "NimbralOSXPMain.h"
#include "OSMainAccess.h"
#include "RecordedDeviceContext.h"
#include "RedrawRequest.h"
#include "QueuedSampleCount.h"
#include "SharedMemoryLog.h"
#include "ShellControllerCommands.h"
#include "SoundThread.h"
#include "StandChannelPoll.h"
#include "DeferredTestActions.h"
#include "StandHardwareStartup.h"
#include "TarvishProduct.h"
#include "ZendalLayoutWindow.h"
#include "ZendiTextConversion.h"

#include <SDL.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Kind = MainWindowMessage::Kind;
using Event = ZendalLayoutEvent;

constexpr int kVirtualKeyPageUp = 0x21;
constexpr int kVirtualKeyPageDown = 0x22;
constexpr int kVirtualKeyEnd = 0x23;
constexpr int kVirtualKeyHome = 0x24;
constexpr int kVirtualKeyLeft = 0x25;
constexpr int kVirtualKeyUp = 0x26;
constexpr int kVirtualKeyRight = 0x27;
constexpr int kVirtualKeyDown = 0x28;
constexpr int kVirtualKeyDelete = 0x2E;
constexpr int kVirtualKeyF1 = 0x70;
constexpr int kVirtualKeyF12 = 0x7B;

constexpr int kApplicationEvent = 300;

struct Point {
    int x;
    int y;
};

} // namespace

MainWindowProcedure::MainWindowProcedure(NimbralOSXPMain& osMain) : m_osMain(osMain) {}

int MainWindowProcedure::keyCodeOf(int virtualKey) {
    switch (virtualKey) {
    case kVirtualKeyLeft:
        return Event::kKeyCodeLeft;
    case kVirtualKeyRight:
        return Event::kKeyCodeRight;
    case kVirtualKeyUp:
        return Event::kKeyCodeUp;
    case kVirtualKeyDown:
        return Event::kKeyCodeDown;
    case kVirtualKeyPageUp:
        return Event::kKeyCodePageUp;
    case kVirtualKeyPageDown:
        return Event::kKeyCodePageDown;
    case kVirtualKeyHome:
        return Event::kKeyCodeHome;
    case kVirtualKeyEnd:
        return Event::kKeyCodeEnd;
    default:
        break;
    }
    // The function keys are mapped by their distance from F1, so 0x74 gives kKeyCodeF1 + 4. This
    // needs the event codes of F1 to F12 to be consecutive, as the virtual keys are.
    if (virtualKey >= kVirtualKeyF1 && virtualKey <= kVirtualKeyF12)
        return Event::kKeyCodeF1 + (virtualKey - kVirtualKeyF1);
    return Event::kKeyCodeOther;
}

// ---- the loop's per-turn work

void MainWindowProcedure::updateTopWindow() {
    TarvishProduct::instance().topWindow()->updateFrame();
}

void MainWindowProcedure::processMessages() {
    TarvishProduct& product = TarvishProduct::instance();
    // Looked at before the processing, because the queue may be empty afterwards and the poll
    // would not learn that a message had run.
    if (!product.messages().empty())
        m_messageSincePoll = true;
    product.processMessages();
}

void MainWindowProcedure::saveCurrentTestOnPowerOff() {
    SaveCurrentTestOnQuit();
}

// The readout changes only with a sample or with what a message did; an idle loop turn has neither.
bool MainWindowProcedure::standPollDue() {
    // The count is read once and the same value is stored below, so a sample queued in between
    // still differs at the next turn. With 40 stored, 41 makes the poll due; another turn at 41
    // without a message does not.
    const std::uint64_t samples = SamplesQueuedSoFar();
    if (!m_messageSincePoll && samples == m_samplesAtPoll)
        return false;
    m_messageSincePoll = false;
    m_samplesAtPoll = samples;
    return true;
}

bool MainWindowProcedure::isIdle() {
    const std::uint64_t samples = SamplesQueuedSoFar();
    // Idle asking has a sample mark of its own, apart from the poll's, so neither uses up the
    // other's news. The call changes that mark: after one new sample the first call answers false,
    // and a second may answer true.
    const bool sampleCame = samples != m_samplesAtIdleAsk;
    m_samplesAtIdleAsk = samples;
    return !sampleCame && TarvishProduct::instance().messages().empty() && DeferredTestActions::empty();
}

void MainWindowProcedure::animateTopWindow() {
    // The top window's poll reads the stand only when something may have changed.
    SetStandReadoutDue(standPollDue());
    // Runs whether or not the poll is due, so the limit switches do not depend on the readout's
    // saving of work.
    PostStopOnLimitSwitch();
    TarvishProduct::instance().topWindow()->animate();
}

bool MainWindowProcedure::passEvent(const ZendalLayoutEvent& event) {
    // dispatchInputEvent wants a place for its close flag; the caller gets only the returned
    // answer.
    int closeFlag = 0;
    return TarvishProduct::instance().dispatchInputEvent(event, &closeFlag);
}

// ---- messages

void MainWindowProcedure::handleWindowMessage(const MainWindowMessage& message) {
    // A paint only shows what is there and the timer only ends a tooltip; every other message may
    // change what the stand's poll reads.
    if (message.kind != Kind::kPaint && message.kind != Kind::kTimer)
        m_messageSincePoll = true;
    // Whatever a handler throws ends here with a log line, so one failed message does not unwind
    // into the code that delivered it.
    try {
        switch (message.kind) {
        case Kind::kDestroy:
            destroy();
            break;
        case Kind::kSize:
            resize(message.sizeState);
            break;
        case Kind::kPaint:
            paint();
            break;
        case Kind::kKeyDown:
            keyDown(message.virtualKey);
            break;
        case Kind::kKeyUp:
            // The virtual key goes out as it is, without the translation by keyCodeOf that a key
            // down gets.
            dispatch(Event(Event::kKeyUp, static_cast<char16_t>(message.virtualKey)));
            break;
        case Kind::kCharacter:
            character(message.character, message.leftControl);
            break;
        case Kind::kTimer:
            timer();
            break;
        case Kind::kLeftDown:
            leftDown(message);
            break;
        case Kind::kLeftUp:
            if (!m_twoFingers) {
                dispatch(pointerEvent(Event::kLeftUp, message));
                repaintNow();
            }
            // Outside the two-finger test, so the timer is cleared when the left button goes up
            // during a gesture too.
            ClearTouchDownTimer();
            break;
        case Kind::kLeftDoubleClick:
            if (!m_twoFingers) {
                dispatch(pointerEvent(Event::kLeftDoubleClick, message));
                repaintWhenDue();
            }
            break;
        case Kind::kRightDown:
            dispatch(pointerEvent(Event::kRightDown, message));
            break;
        case Kind::kRightUp:
            dispatch(pointerEvent(Event::kRightUp, message));
            break;
        case Kind::kRightDoubleClick:
            dispatch(pointerEvent(Event::kRightDoubleClick, message));
            break;
        case Kind::kMiddleDown:
            dispatch(pointerEvent(Event::kMiddleDown, message));
            break;
        case Kind::kMiddleUp:
            dispatch(pointerEvent(Event::kMiddleUp, message));
            break;
        case Kind::kWheel: {
            Event wheel(Event::kWheel, message.x, message.y);
            wheel.setWheelDelta(message.wheelDelta);
            dispatch(wheel);
            break;
        }
        // Moves can come faster than frames are worth drawing, so each is dispatched but a repaint
        // waits until one is due. Presses and releases of the left button repaint at once.
        case Kind::kMouseMove:
            if (!m_twoFingers) {
                dispatch(Event(Event::kPointerMove, message.x, message.y));
                repaintWhenDue();
            }
            break;
        case Kind::kTouch:
            touch(message);
            break;
        default:
            break;
        }
    } catch (...) {
        WriteMainLog(L"EXCEPTION: WndProc");
    }
}

// The quit message goes out even when the place cannot be stored: without it the loop would run on with
// no window.
void MainWindowProcedure::destroy() {
    // Raised before anything else here, so a background worker that starts from now on already
    // sees that the window is gone.
    gMainWindowClosed = true;
    StopSoundThread();
    m_tooltip.destroy();
    try {
        // A minimised window's rectangle is not its place on the desktop, so the values stored
        // earlier are kept.
        if (!IsMainWindowMinimized()) {
            int left = 0, top = 0, right = 0, bottom = 0;
            m_osMain.windowRectangle(left, top, right, bottom);
            const DesktopManager::RecordPtr desktop = DesktopManager::instance().desktop();
            desktop->atKey(L"DesktopLeft")->fromInt(left);
            desktop->atKey(L"DesktopTop")->fromInt(top);
            // The size is stored, not the far edge: left 100 and right 1380 give a width of 1280.
            desktop->atKey(L"DesktopWidth")->fromInt(right - left);
            desktop->atKey(L"DesktopHeight")->fromInt(bottom - top);
        }
    } catch (...) {
        WriteMainLog(L"EXCEPTION: WndProc");
    }
    m_osMain.postQuit();
}

void MainWindowProcedure::resize(int sizeState) {
    // Returns before the layout: a minimised window has no client area worth fitting the top
    // window to, and the layout it had is kept for the restore.
    if (sizeState == MainWindowMessage::kSizeMinimised) {
        SetMainWindowMinimized(true);
        return;
    }
    SetMainWindowMinimized(false);
    // The coordinator's set-up mode, which keeps its layout when the window is restored, comes with the
    // coordinator.
    if (sizeState == MainWindowMessage::kSizeMaximised)
        post(kSizeChanged);
    relayout();
}

void MainWindowProcedure::relayout() {
    if (m_twoFingers)
        return;
    // The top window fills the client area, with the title bar shown or not: without one the client
    // area is the whole window, and with one the frame is not the windows' to draw on.
    int width = 0, height = 0;
    m_osMain.clientSize(width, height);
    const ZendalLayoutWindow::Window top = TarvishProduct::instance().topWindow();
    if (!top)
        return;
    // Both measures are set before the rebuild, so that it works with the new size and not with a
    // mix of old and new.
    top->setWidth(width);
    top->setHeight(height);
    top->rebuildAfterResize();
}

RedrawRequest& MainWindowProcedure::redrawRequest() {
    return *m_osMain.redrawRequest();
}

// A paint that fails still ends its frame: the window keeps its last picture and the heartbeat goes out.
void MainWindowProcedure::paint() {
    RedrawRequest& redraw = redrawRequest();
    if (!IsMainWindowMinimized() && redraw.isDue()) {
        // Cleared before the drawing, so a request made while drawing stays for the next frame.
        // When repaintNow is the caller, its own clear afterwards drops that request as well.
        redraw.clearPending();
        m_paintedFrames.countPaintedFrame(OSMainAccess::milliseconds());
        try {
            int width = 0, height = 0;
            m_osMain.clientSize(width, height);
            MainWindowFrame& frame = m_osMain.frame();
            // Thrown only to reach the handlers below, which log it; the heartbeat still follows.
            if (!frame.prepare(width, height))
                throw std::runtime_error("Could not get bitmap.");
            // A frame that draws what the picture already shows leaves the picture and the window alone.
            // A frame that changed only a part of it copies only that part.
            bool drawn = true;
            RecordedDeviceContext::Reach part;
            if (PaintingEnabled()) {
                cairo_t* const drawing = cairo_create(frame.surface());
                NimbralOSXPDeviceContext picture(m_osMain.window(), drawing);
                // Cairo contexts are reference-counted and this gives up the local reference, so
                // picture has to hold one of its own for the drawing that follows.
                cairo_destroy(drawing);
                // The counted pointer dc owns the recorder; the plain pointer is kept beside it to
                // call finish. dc is declared after picture and so is released first, which
                // matters because the recorder was made from picture.
                RecordedDeviceContext* const recorded = new RecordedDeviceContext(picture, frame.shown());
                const SmartCountedPtr<NimbralOSDeviceContext> dc(recorded);
                TarvishProduct::instance().paint(dc);
                // Has to follow the product's paint, as only then is the whole frame recorded. The
                // answer says whether the window needs a copy at all, and part says which area.
                drawn = recorded->finish(&part);
            }
            if (drawn && part.anywhere)
                frame.present(m_osMain.window());
            else if (drawn)
                frame.presentPart(m_osMain.window(), part.left, part.top, part.right, part.bottom);
            if (m_windowList.enabled()) {
                int screenX = 0, screenY = 0;
                SDL_GetWindowPosition(m_osMain.window(), &screenX, &screenY);
                TarvishProduct& product = TarvishProduct::instance();
                m_windowList.write(product.topWindow(), product.popups(), screenX, screenY, width, height);
            }
        } catch (const BaseException& failure) {
            // The source file may be null, and adding a null pointer to a std::string is
            // undefined, hence the empty text in its place. This handler stands first because it
            // can also log the file and line.
            SharedMemoryLog::instance().write(
                Vantrel::Text::FromUtf8(std::string("WM_PAINT Catch: ") + failure.message() + " " +
                                        (failure.sourceFile() ? failure.sourceFile() : "") + " " +
                                        std::to_string(failure.line()) + "\n"));
            WriteMainLog(L"EXCEPTION: BaseException in Paint 1");
        } catch (const std::exception& failure) {
            SharedMemoryLog::instance().write(
                Vantrel::Text::FromUtf8(std::string("WM_PAINT Catch: ") + failure.what() + "\n"));
            WriteMainLog(L"EXCEPTION: in Paint 2");
        } catch (...) {
            SharedMemoryLog::instance().write(L"WM_PAINT Catch\n");
            WriteMainLog(L"EXCEPTION: in Paint 3");
        }
    }
    // Outside the test above, so it goes out for a minimised window and for a frame that was not
    // due. repaintNow sends one too, since it goes through paint.
    ShellControllerCommands::current().sendHeartbeat();
}

void MainWindowProcedure::repaintNow() {
    RedrawRequest& redraw = redrawRequest();
    // Marks the request so that paint's own test lets the frame through. The clear after paint
    // matters when the window is minimised: paint then leaves the request standing. Restarting the
    // timer counts the wait for the next due frame from this one.
    redraw.setPending();
    paint();
    redraw.clearPending();
    redraw.restartTimer();
}

void RepaintNow() {
    // With another client installed, as a test may do, the cast gives null and the call does
    // nothing.
    if (auto* const procedure = dynamic_cast<MainWindowProcedure*>(&MainWindowClient::current()))
        procedure->repaintNow();
}

void MainWindowProcedure::repaintWhenDue() {
    if (redrawRequest().isDue())
        repaintNow();
}

// ---- tooltips

void MainWindowProcedure::showTooltip(int x, int y, const std::wstring& text) {
    // The same text leaves at once, whether its tooltip is still up or has timed out, so a pointer
    // resting on one spot does not bring it back again and again.
    if (!TooltipsEnabled() || text == m_tooltipText)
        return;
    if (m_tooltip.exists()) {
        m_tooltip.destroy();
        m_tooltipText.clear();
    }
    // An empty text is the request to hide: by now a tooltip that was up is gone and its text
    // forgotten.
    if (text.empty())
        return;
    int originX = 0, originY = 0;
    // The point comes in client coordinates and the tooltip is placed on the screen: origin (100,
    // 50) and point (20, 30) give (120, 80).
    m_osMain.clientOrigin(originX, originY);
    if (!m_tooltip.show(originX + x, originY + y, text))
        return;
    // Remembered only once the tooltip is really up, so a show that failed is tried again at the
    // next call.
    m_tooltipText = text;
    m_tooltipTimer.start(kTooltipSeconds);
}

void MainWindowProcedure::timer() {
    // The text is remembered after the window goes, so it does not come back while it is asked again.
    if (m_tooltip.exists() && m_tooltipTimer.elapsed() >= m_tooltipTimer.duration())
        m_tooltip.destroy();
}

std::uint32_t MainWindowProcedure::touchDownStartTick() const {
    return TouchDownStartTick();
}

bool MainWindowProcedure::isWindows8OrLater() const {
    return IsWindows8OrLater();
}

// ---- keys

void MainWindowProcedure::keyDown(int virtualKey) {
    // Windows sends no character message for the Delete key, so it is turned into a character
    // event here and no key-down event goes out for it.
    if (virtualKey == kVirtualKeyDelete) {
        dispatch(Event(Event::kCharacter, Event::kCharacterDelete));
        return;
    }
    dispatch(Event(Event::kKeyDown, keyCodeOf(virtualKey)));
}

void MainWindowProcedure::character(char16_t typed, bool leftControl) {
    // With Ctrl held, a letter arrives as its place in the alphabet: S is the 19th, so Ctrl+S
    // comes as 19 and goes on as a typed sigma. Copy and paste are posted as application messages
    // and type nothing. Codes not listed, and all typed with only the right Ctrl key, pass
    // unchanged.
    if (leftControl) {
        switch (typed) {
        case 19: // Ctrl+S
            typed = u'\u03C3';
            break;
        case 12: // Ctrl+L
            typed = u'\u03BB';
            break;
        case 5: // Ctrl+E
            typed = u'\u03B5';
            break;
        case 4: // Ctrl+D
            typed = u'\u0394';
            break;
        case 3: // Ctrl+C
            post(kCtrlCopy);
            return;
        case 22: // Ctrl+V
            post(kCtrlPaste);
            return;
        default:
            break;
        }
    }
    dispatch(Event(Event::kCharacter, typed));
}

// ---- mouse

ZendalLayoutEvent MainWindowProcedure::pointerEvent(int kind, const MainWindowMessage& message) {
    Event event(kind, message.x, message.y);
    // Button events carry the touch mark from here; pointer moves, the wheel and the finger events
    // are built without it.
    event.setFromTouch(message.fromTouch);
    return event;
}

void MainWindowProcedure::leftDown(const MainWindowMessage& message) {
    // A capture still held at a new press is left over from an earlier one, so it is let go before
    // the press is dispatched. Either the framework's flag or the system's capture is enough, and
    // this happens during a two-finger gesture too.
    if (ZendalLayoutWindow::isMouseCaptured() || m_osMain.holdsMouseCapture()) {
        // Released the way a window releases it, which also clears the framework's capture flag.
        if (const ZendalLayoutWindow::Window top = TarvishProduct::instance().topWindow())
            top->releaseMouse();
        else
            m_osMain.releaseMouse();
    }
    if (m_twoFingers)
        return;
    dispatch(pointerEvent(Event::kLeftDown, message));
    repaintNow();
}

// ---- touch

void MainWindowProcedure::touch(const MainWindowMessage& message) {
    // Holds the moves of this one message only, while the finger count and the two-finger flag
    // last from message to message. A two-finger move therefore goes out only when both fingers
    // moved in the same message.
    std::vector<Point> twoFingerPoints;
    for (const MainWindowMessage::TouchInput& input : message.touches) {
        const Point point{input.x, input.y};
        switch (input.action) {
        case MainWindowMessage::TouchAction::kMove:
            if (m_twoFingers) {
                if (twoFingerPoints.size() < 2) {
                    twoFingerPoints.push_back(point);
                } else {
                    // A third move in one message means more than two fingers, so the gesture is
                    // dropped and counting starts afresh.
                    m_fingerCount = 0;
                    m_twoFingers = false;
                }
            }
            dispatch(Event(Event::kFingerMoved, point.x, point.y));
            break;
        case MainWindowMessage::TouchAction::kDown:
            RestartTouchDownTimer();
            ++m_fingerCount;
            if (m_fingerCount == 2) {
                // Set before anything is dispatched, so the left-button and move messages that
                // arrive from now on are held back.
                m_twoFingers = true;
                if (m_osMain.holdsMouseCapture()) {
                    // The first finger's press may hold the capture. It gets its button-up while
                    // the capture still stands, and only then is the capture released, so the
                    // press is finished before the gesture begins.
                    dispatch(Event(Event::kLeftUp, point.x, point.y));
                    repaintNow();
                    m_osMain.releaseMouse();
                }
                dispatch(Event(Event::kSecondFingerDown, point.x, point.y));
                repaintNow();
            } else if (m_fingerCount == 1) {
                Event first(Event::kFirstFingerDown, point.x, point.y);
                int originX = 0, originY = 0;
                m_osMain.clientOrigin(originX, originY);
                // Carries the screen position as well: the client point plus the origin of the
                // client area.
                first.setScreenPoint(point.x + originX, point.y + originY);
                dispatch(first);
                repaintNow();
            } else {
                // A third finger ends the gesture, and the count returns to 0 although fingers are
                // still down.
                if (m_twoFingers) {
                    m_twoFingers = false;
                    dispatch(Event(Event::kTwoFingerEnd, point.x, point.y));
                    repaintNow();
                }
                m_fingerCount = 0;
            }
            break;
        case MainWindowMessage::TouchAction::kUp:
            --m_fingerCount;
            // Lifting one of two fingers leaves a count of 1, and the gesture lasts until the
            // other is lifted as well. After a third finger had zeroed the count, a lift brings it
            // to -1; that passes this test and is set back to 0 below.
            if (m_fingerCount > 0)
                break;
            if (m_twoFingers) {
                m_twoFingers = false;
                dispatch(Event(Event::kTwoFingerEnd, point.x, point.y));
                repaintNow();
            }
            m_fingerCount = 0;
            break;
        }
    }
    if (twoFingerPoints.size() == 2) {
        const Point& first = twoFingerPoints[0];
        const Point& second = twoFingerPoints[1];
        // The event stands at the second finger and carries the offset from the first: (100, 100)
        // and (160, 180) give (160, 180) with 60 and 80.
        dispatch(Event(Event::kTwoFingerMove, second.x, second.y, second.x - first.x, second.y - first.y));
        repaintNow();
    }
    // Covers messages with single moves, which were dispatched above without a repaint.
    repaintWhenDue();
}

// ---- out to the product

void MainWindowProcedure::dispatch(const ZendalLayoutEvent& event) {
    // Both the close flag and the returned answer are dropped here; a caller that needs the answer
    // uses passEvent.
    int closeFlag = 0;
    TarvishProduct::instance().dispatchInputEvent(event, &closeFlag);
}

void MainWindowProcedure::post(const wchar_t* id) {
    // The id alone tells the receiver what happened, as the texts all go out empty.
    TarvishProduct::instance().postMessage(id, kApplicationEvent, {}, {}, {}, {}, {});
}
