/*
 * Puts the break family's buttons into the popup as it is constructed.
 */
#include "KvPopupBreak.h"

KvPopupBreak::KvPopupBreak(const ZendalDataGuid& id, int x, int y, int width, int height)
    : LayoutTestBuilderPopup(id, x, y, width, height) {
    addFamilyColumn(Family::kBreak);
}

KvPopupBreak::~KvPopupBreak() = default;
