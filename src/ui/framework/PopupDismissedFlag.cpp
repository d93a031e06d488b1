/*
 * Holds one process-wide atomic flag, false at start, shared without a lock.
 */
#include "PopupDismissedFlag.h"

#include <atomic>

namespace {

std::atomic<bool> gDismissed{false};

} // namespace

bool PopupDismissedFlag() {
    return gDismissed.load();
}

void SetPopupDismissedFlag(bool dismissed) {
    gDismissed.store(dismissed);
}
