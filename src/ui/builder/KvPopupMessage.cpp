/*
 * Puts the message family's buttons into the popup as it is constructed.
 */
#include "KvPopupMessage.h"

KvPopupMessage::KvPopupMessage(const ZendalDataGuid& id, int x, int y, int width, int height)
    : LayoutTestBuilderPopup(id, x, y, width, height) {
    addFamilyColumn(Family::kMessage);
}

KvPopupMessage::~KvPopupMessage() = default;
