/*
 * Fills the popup with a column of automation step buttons, after asking the current test where a
 * new step would go and leaving out the flow-control kinds that do not fit there.
 */
#include "KvAutomationModule.h"

#include "KvTest.h"

#include <string_view>
#include <vector>

namespace {

// Ifs nest at most this deep.
constexpr std::int32_t kIfIndentLimit = 3;

} // namespace

KvAutomationModule::KvAutomationModule(const ZendalDataGuid& id, int x, int y, int width, int height)
    : LayoutTestBuilderPopup(id, x, y, width, height) {
    std::int32_t level = 0;
    const std::int32_t index = gKvTestPtr->insertionIndex(KvTestStepPtr(), false, level);
    // The level is read after insertionIndex has been given it. At level 2 an If is still offered;
    // at level 3 its button is left out.
    const bool ifAllowed = level < kIfIndentLimit;
    const bool elseAllowed = gKvTestPtr->elseAllowedAt(index);
    std::vector<StepKindButton> buttons;
    for (const StepKindButton& button : familyButtons(Family::kAutomation)) {
        const std::wstring_view key = button.key;
        if ((key == L"TbIf" && !ifAllowed) || (key == L"TbElse" && !elseAllowed))
            continue;
        buttons.push_back(button);
    }
    addButtonColumn(buttons, kPlaceBelow);
}

KvAutomationModule::~KvAutomationModule() = default;
