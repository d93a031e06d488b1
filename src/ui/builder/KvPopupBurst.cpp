#include "KvPopupBurst.h"

KvPopupBurst::KvPopupBurst(const ZendalDataGuid& id, int x, int y, int width, int height)
    : LayoutTestBuilderPopup(id, x, y, width, height) {
    static constexpr StepKindButton kButtons[] = {
        {L"TbGotoHome", 541},    {L"TbPushToLoad", 452},       {L"TbPushToDistance", 451},
        {L"TbPushToBreak", 434}, {L"TbPushToLoadAtRate", 626}, {L"TbPushToBurstAtLoadRate", 633},
        {L"TbPushToIO", 456},
    };
    addButtonColumn(kButtons, kPlaceBelowRightAligned);
}

KvPopupBurst::~KvPopupBurst() = default;
