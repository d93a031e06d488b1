#pragma once

#include "MainWindowClient.h"
#include "PaintedFrameCounter.h"
#include "Timer.h"
#include "TooltipWindow.h"
#include "WindowListLog.h"
#include "WindowProcedureAccess.h"
#include "ZendalLayoutEvent.h"

#include <cstdint>
#include <string>

class NimbralOSXPMain;
class RedrawRequest;

// The main window's procedure: it turns each message of the main window into the window framework's
// event records and hands them to the product's input dispatch, folds touch input into one-, two- and
// three-finger events, maps keys to the framework's key codes, paints through the window's off-screen
// picture, lays the top window out again on resize, keeps the desktop's place when the window goes, and
// shows the buttons' tooltips. It lives here, with the product, because it builds the framework's
// records and calls the product directly. Installed as the main window's client and as the buttons'
// window procedure at start-up; GUI thread only.
class MainWindowProcedure : public MainWindowClient, public WindowProcedureAccess {
public:
    // Named events the procedure posts (code 300, five empty texts).
    static constexpr const wchar_t* kCtrlCopy = L"CtrlCopy";
    static constexpr const wchar_t* kCtrlPaste = L"CtrlPaste";
    static constexpr const wchar_t* kSizeChanged = L"sizeChangedEvent";

    // A tooltip goes after this long.
    static constexpr double kTooltipSeconds = 3.0;

    explicit MainWindowProcedure(NimbralOSXPMain& osMain);

    // Any exception the message raises outside the paint is logged as "EXCEPTION: WndProc".
    void handleWindowMessage(const MainWindowMessage& message) override;
    void updateTopWindow() override;
    void processMessages() override;
    void animateTopWindow() override;
    bool isIdle() override;
    bool passEvent(const ZendalLayoutEvent& event) override;
    // SaveCurrentTestOnQuit.
    void saveCurrentTestOnPowerOff() override;

    // Tooltips (when INI [Display] ToolTips is on): the text in a small window at the point, given in
    // client coordinates, for 3 s. The text shown last is not shown again until another text (or an
    // empty one) was asked for.
    void showTooltip(int x, int y, const std::wstring& text) override;
    std::uint32_t touchDownStartTick() const override;
    bool isWindows8OrLater() const override;
    bool tooltipShown() const { return m_tooltip.exists(); }
    const std::wstring& tooltipText() const { return m_tooltipText; }

    // The touch state: fingers down and whether a two-finger gesture runs.
    int fingerCount() const { return m_fingerCount; }
    bool twoFingerGesture() const { return m_twoFingers; }
    const PaintedFrameCounter& paintedFrames() const { return m_paintedFrames; }

    // The framework's key code of a virtual-key code: the arrows 1 to 4, Page Up 5, Page Down 6, Home 7,
    // End 8, F1 to F12 9 to 20, any other key 0.
    static int keyCodeOf(int virtualKey);

    // Paints at once whether or not the redraw timer has run out.
    void repaintNow();

private:
    void destroy();
    void resize(int sizeState);
    void paint();
    void keyDown(int virtualKey);
    void character(char16_t character, bool leftControl);
    void leftDown(const MainWindowMessage& message);
    void touch(const MainWindowMessage& message);
    void relayout();
    void timer();

    // Hands a record to the product; the answer is not used.
    void dispatch(const ZendalLayoutEvent& event);
    void post(const wchar_t* id);
    static ZendalLayoutEvent pointerEvent(int kind, const MainWindowMessage& message);
    RedrawRequest& redrawRequest();
    // Paints when the redraw request is due.
    void repaintWhenDue();

    NimbralOSXPMain& m_osMain;
    int m_fingerCount = 0;
    bool m_twoFingers = false;
    PaintedFrameCounter m_paintedFrames;
    WindowListLog m_windowList;
    TooltipWindow m_tooltip;
    std::wstring m_tooltipText;
    // Whether the stand's poll has a cause: a message handled since the last poll, or samples queued
    // since then.
    bool standPollDue();
    bool m_messageSincePoll = true;
    std::uint64_t m_samplesAtPoll = 0;
    std::uint64_t m_samplesAtIdleAsk = 0;
    Vantrel::CommonData::Timer m_tooltipTimer;
};

// The installed main window procedure paints the main window at once; nothing while none is installed
// (tests, start-up).
void RepaintNow();
