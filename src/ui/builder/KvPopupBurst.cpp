/*
 * Puts the burst family's buttons into the popup as it is constructed.
 */
#include "KvPopupBurst.h"

KvPopupBurst::KvPopupBurst(const ZendalDataGuid& id, int x, int y, int width, int height)
    : LayoutTestBuilderPopup(id, x, y, width, height) {
    addFamilyColumn(Family::kBurst);
}

KvPopupBurst::~KvPopupBurst() = default;
