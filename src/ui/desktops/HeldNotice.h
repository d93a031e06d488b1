#pragma once

#include "SmartCountedPtr.h"

#include <cstdint>
#include <string>

class ZendalLayoutWindow;

// The notices of the two-step commands that must stay up a while ("CopyingData" at least 2 s,
// "Printing" 1 s after the report) without the GUI thread waiting for it: the command hands its notice
// over with the tick it may close at, and the desktop's frame closes each notice that is due, that very
// popup, whatever opened after it. The notice openers remember the notice of each pending event, so
// the second command finds the notice that announced it. GUI thread only.
class HeldNotice {
public:
    // The notice whose first paint posts `pendingEvent`.
    static void remember(const std::wstring& pendingEvent, SmartCountedPtr<ZendalLayoutWindow> notice);
    // That notice, forgotten; empty when none was remembered.
    static SmartCountedPtr<ZendalLayoutWindow> take(const std::wstring& pendingEvent);
    // Closes the notice once the millisecond tick reaches `closeTick` (wrap-safe).
    static void holdUntil(SmartCountedPtr<ZendalLayoutWindow> notice, std::uint32_t closeTick);
    // The frame's part: every held notice that is due is closed.
    static void closeDue(std::uint32_t now);
    static bool holds(const SmartCountedPtr<ZendalLayoutWindow>& notice);
    // Forgets everything. For tests.
    static void reset();
};

// Removes that popup when it is still open (a programming dialog's output choice goes with it, as with
// every closed popup); false when it was not open.
bool ClosePopupByIdentity(const SmartCountedPtr<ZendalLayoutWindow>& popup);
