#include "KvAutomationModule.h"

#include "KvTest.h"

#include <vector>

namespace {

// Ifs nest at most this deep.
constexpr std::int32_t kIfIndentLimit = 3;

} // namespace

KvAutomationModule::KvAutomationModule(const ZendalDataGuid& id, int x, int y, int width, int height)
    : LayoutTestBuilderPopup(id, x, y, width, height) {
    std::int32_t level = 0;
    const std::int32_t index = gKvTestPtr->insertionIndex(KvTestStepPtr(), false, level);
    std::vector<StepKindButton> buttons = {{L"TbCalc", 543}};
    if (level < kIfIndentLimit)
        buttons.push_back({L"TbIf", 545});
    if (gKvTestPtr->elseAllowedAt(index))
        buttons.push_back({L"TbElse", 544});
    buttons.insert(buttons.end(),
                   {{L"TbEndTest", 546}, {L"TbPause", 605}, {L"TbClearRuns", 374}, {L"TbExport", 186}});
    addButtonColumn(buttons, kPlaceBelow);
}

KvAutomationModule::~KvAutomationModule() = default;
