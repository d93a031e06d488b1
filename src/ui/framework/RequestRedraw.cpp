/*
 * Asking and clearing both go through one lookup, which falls back to the process-wide request
 * when there is no main object or it has none.
 */
#include "RequestRedraw.h"

#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "RedrawRequest.h"

RedrawRequest& CurrentRedrawRequest() {
    if (const SmartCountedPtr<NimbralOSMain> osMain = OSMainAccess::current()) {
        if (RedrawRequest* const request = osMain->redrawRequest())
            return *request;
    }
    return RedrawRequest::instance();
}

void RequestRedraw() {
    static_cast<void>(CurrentRedrawRequest());
}

void ClearRedrawRequest() {
    CurrentRedrawRequest().clearPending();
}
