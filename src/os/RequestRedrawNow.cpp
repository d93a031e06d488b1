/*
 * Sets the flag first, so a repaint stays due even without a main window.
 */
#include "RequestRedrawNow.h"

#include "NimbralOSXPMain.h"
#include "RedrawRequest.h"

void RequestRedrawNow() {
    RedrawRequest::instance().setPending();
    if (NimbralOSXPMain* const osMain = NimbralOSXPMain::withMainWindow())
        osMain->paintMainWindow();
}
