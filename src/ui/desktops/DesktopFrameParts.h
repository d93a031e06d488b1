#pragma once

#include "SmartCountedPtr.h"

#include <string>

class ZendalLayoutWindow;
class ZendalStateMachine;

// The parts that the working desktops lay out alike: the top toolbar across the top, the bottom
// toolbar container across the bottom, each handed to the Coordinator, and the content state machine
// with its one empty state. GUI thread only.

// A J4VerticalTopToolbar named "FormTopToolbar", W x 50 at the desktop's top-left corner, built, added
// and made the Coordinator's top toolbar.
SmartCountedPtr<ZendalLayoutWindow> AddTopToolbar(ZendalLayoutWindow& desktop);
// A J4VerticalBottomToolbarContainer, W x 70 at the desktop's bottom-left corner, built, added and
// made the Coordinator's bottom toolbar container.
SmartCountedPtr<ZendalLayoutWindow> AddBottomToolbarContainer(ZendalLayoutWindow& desktop);
// The desktop's own machine emptied, named `machineId` and given the one state "EmptyDesktop" (a 0 x 0
// placeholder "FormPlaceHolder"), which is entered at once: every build leaves one placeholder.
void EnterEmptyDesktopState(ZendalLayoutWindow& desktop, ZendalStateMachine& machine,
                            const std::wstring& machineId);
// Gaps 0 and 0, then the anchor and its placement mode.
void PlaceAt(ZendalLayoutWindow& window, ZendalLayoutWindow* anchor, int mode);
