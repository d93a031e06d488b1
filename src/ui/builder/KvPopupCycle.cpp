#include "KvPopupCycle.h"

KvPopupCycle::KvPopupCycle(const ZendalDataGuid& id, int x, int y, int width, int height)
    : LayoutTestBuilderPopup(id, x, y, width, height) {
    static constexpr StepKindButton kButtons[] = {
        {L"TbCycleForNumber", 450},
        {L"TbCycleForDuration", 449},
        {L"TbLoop", 468},
    };
    addButtonColumn(kButtons, kPlaceBelowRightAligned);
}

KvPopupCycle::~KvPopupCycle() = default;
