/*
 * Puts the cycle family's buttons into the popup as it is constructed.
 */
#include "KvPopupCycle.h"

KvPopupCycle::KvPopupCycle(const ZendalDataGuid& id, int x, int y, int width, int height)
    : LayoutTestBuilderPopup(id, x, y, width, height) {
    addFamilyColumn(Family::kCycle);
}

KvPopupCycle::~KvPopupCycle() = default;
