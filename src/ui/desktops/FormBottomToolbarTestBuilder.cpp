/*
 * Builds the step kind buttons, an optional tail of edit buttons and Done, each to the right of
 * the one before. TailOf derives the tail from what is selected in the current test. The selection
 * is read only while building, so a change of selection needs another build to show.
 */
#include "FormBottomToolbarTestBuilder.h"

#include "EditedCoefficient.h"
#include "KvTest.h"
#include "ToolbarRow.h"

#include <algorithm>
#include <utility>

namespace {

struct StepKindButton {
    const wchar_t* id;
    int icon;
};

// The order of the table is the order of the buttons from left to right.
constexpr StepKindButton kStepKinds[] = {
    {L"TbBreak", 637},
    {L"TbBurst", 638},
    {L"TbHold", 519},
    {L"TbCycle", 516},
    {L"TbPreset", 518},
    {L"TbMessage", 517},
    {L"TbAutomationModule", 542},
    {L"TbOutput", 525},
};

enum class Tail { kNone, kCoefficient, kStep };

Tail TailOf(const KvTest& test) {
    // A selected coefficient in the open step wins over a marked step, so at most one delete
    // button appears.
    if (test.stepExpanded()) {
        const KvTestStepPtr open = test.getSelectedStep();
        if (open && open->hasSelectedCoefficient())
            return Tail::kCoefficient;
    }
    const auto& steps = test.steps();
    // Only the first marked step counts: if it is not removable, no delete is offered, even if a
    // later marked step could be removed.
    const auto marked =
        std::find_if(steps.begin(), steps.end(), [](const KvTestStepPtr& step) { return step->isMarked(); });
    if (marked != steps.end() && (*marked)->isRemovable())
        return Tail::kStep;
    return Tail::kNone;
}

} // namespace

FormBottomToolbarTestBuilder::FormBottomToolbarTestBuilder(int x, int y, int width, int height,
                                                           std::wstring name)
    : ZendalLayoutWindow(x, y, width, height, std::move(name)) {}

FormBottomToolbarTestBuilder::~FormBottomToolbarTestBuilder() = default;

void FormBottomToolbarTestBuilder::build() {
    if (!gKvTestPtr)
        return;
    ToolbarRow row(*this);
    // The first button has no predecessor and goes to the toolbar's corner; later ones attach to
    // the previous button.
    const auto add = [&row](const wchar_t* id, int icon, int gapX) -> ZendalLayoutButton& {
        const ToolbarRow::Button button = ToolbarRow::iconButton(id, 64, 70, icon);
        ToolbarRow::setCommonLook(*button, 24);
        row.add(button, row.previous() ? kPlaceRight : kPlaceTopLeft, gapX, 0);
        return *button;
    };
    for (const StepKindButton& kind : kStepKinds)
        add(kind.id, kind.icon, 10);
    const Tail tail = TailOf(*gKvTestPtr);
    if (tail == Tail::kCoefficient) {
        ToolbarRow::setLongPress(add(L"ToggleCoefficientLock", EditedCoefficientIsLocked() ? 245 : 244, 0),
                                 L"ToggleAllCoefficientLocks");
        add(L"DeteteCoef", 374, 10);
    } else if (tail == Tail::kStep) {
        add(L"DeleteStep", 374, 10);
    }
    ToolbarRow::setLongPress(add(L"Done", 393, 10), L"DoneAndReset");
}

ZendalLayoutWindow::Window FormBottomToolbarTestBuilder::createInstance() {
    return Window(new FormBottomToolbarTestBuilder());
}
