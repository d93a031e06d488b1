#include "KvPopupHold.h"

KvPopupHold::KvPopupHold(const ZendalDataGuid& id, int x, int y, int width, int height)
    : LayoutTestBuilderPopup(id, x, y, width, height) {
    static constexpr StepKindButton kButtons[] = {
        {L"TbHoldLoad", 460},   {L"TbHoldDistance", 459},   {L"TbPause", 605},
        {L"TbHoldIOLoad", 529}, {L"TbHoldIODistance", 528},
    };
    addButtonColumn(kButtons, kPlaceBelowRightAligned);
}

KvPopupHold::~KvPopupHold() = default;
