#include "KvPopupBreak.h"

KvPopupBreak::KvPopupBreak(const ZendalDataGuid& id, int x, int y, int width, int height)
    : LayoutTestBuilderPopup(id, x, y, width, height) {
    static constexpr StepKindButton kButtons[] = {
        {L"TbGotoHome", 541},    {L"TbPullToLoad", 454},       {L"TbPullToDistance", 453},
        {L"TbPullToBreak", 578}, {L"TbPullToLoadAtRate", 624}, {L"TbPullToBreakAtLoadRate", 634},
        {L"TbPullToIO", 455},
    };
    addButtonColumn(kButtons, kPlaceBelowRightAligned);
}

KvPopupBreak::~KvPopupBreak() = default;
