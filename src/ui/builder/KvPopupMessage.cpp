#include "KvPopupMessage.h"

KvPopupMessage::KvPopupMessage(const ZendalDataGuid& id, int x, int y, int width, int height)
    : LayoutTestBuilderPopup(id, x, y, width, height) {
    static constexpr StepKindButton kButtons[] = {
        {L"TbAsk", 441},
        {L"TbTell", 457},
        {L"TbComment", 630},
    };
    addButtonColumn(kButtons, kPlaceBelowRightAligned);
}

KvPopupMessage::~KvPopupMessage() = default;
