/*
 * Puts the hold family's buttons into the popup as it is constructed.
 */
#include "KvPopupHold.h"

KvPopupHold::KvPopupHold(const ZendalDataGuid& id, int x, int y, int width, int height)
    : LayoutTestBuilderPopup(id, x, y, width, height) {
    addFamilyColumn(Family::kHold);
}

KvPopupHold::~KvPopupHold() = default;
