#pragma once

#include "SmartCountedPtr.h"

class ZendalLayoutWindow;

// The "Printing" notice that the desktop shows while the run report prints. The report closes this very
// popup when it is done, whatever opened after it; a report printed without a notice closes nothing.
// GUI thread only.
class RunPrintingNotice {
public:
    // The phrase of the notice's text.
    static constexpr const wchar_t* kPhrase = L"Printing";

    static void set(SmartCountedPtr<ZendalLayoutWindow> notice);
    // Removes the notice when it is still open (the output choice of a programming dialog goes with it,
    // as with every closed popup) and forgets it.
    static void close();
    // The notice, forgotten (the report then closes nothing); empty when none is set.
    static SmartCountedPtr<ZendalLayoutWindow> take();
    static bool isSet();
};
