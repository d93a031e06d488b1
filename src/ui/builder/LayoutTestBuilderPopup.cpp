/*
 * Holds the button table of each step-kind family and turns a table into a column of popup
 * buttons. A subclass constructor names its family, familyButtons returns a view of the matching
 * table, and addButtonColumn makes and places one button per entry. The order of a table is
 * therefore the order on screen.
 */
#include "LayoutTestBuilderPopup.h"

#include "NimbralOSDeviceContext.h"
#include "PopupToolbarButtons.h"
#include "ToolbarRow.h"

namespace {

constexpr int kButtonSide = 64;
constexpr int kCornerRadius = 20;
constexpr NimbralOSColor kPopupGrey{224, 224, 224, 12, false};

} // namespace

std::span<const LayoutTestBuilderPopup::StepKindButton> LayoutTestBuilderPopup::familyButtons(Family family) {
    // The tables are static, so the spans returned below stay valid after the call.
    static constexpr StepKindButton kBreak[] = {
        {L"TbGotoHome", 541},    {L"TbPullToLoad", 454},       {L"TbPullToDistance", 453},
        {L"TbPullToBreak", 578}, {L"TbPullToLoadAtRate", 624}, {L"TbPullToBreakAtLoadRate", 634},
        {L"TbPullToIO", 455},
    };
    static constexpr StepKindButton kBurst[] = {
        {L"TbGotoHome", 541},    {L"TbPushToLoad", 452},       {L"TbPushToDistance", 451},
        {L"TbPushToBreak", 434}, {L"TbPushToLoadAtRate", 626}, {L"TbPushToBurstAtLoadRate", 633},
        {L"TbPushToIO", 456},
    };
    static constexpr StepKindButton kCycle[] = {
        {L"TbCycleForNumber", 450}, {L"TbCycleForDuration", 449}, {L"TbLoop", 468}};
    static constexpr StepKindButton kHold[] = {
        {L"TbHoldLoad", 460},   {L"TbHoldDistance", 459},   {L"TbPause", 605},
        {L"TbHoldIOLoad", 529}, {L"TbHoldIODistance", 528},
    };
    static constexpr StepKindButton kMessage[] = {{L"TbAsk", 441}, {L"TbTell", 457}, {L"TbComment", 630}};
    // TbPause, with the same icon, is also in the hold family, so a change to that entry concerns
    // both tables.
    static constexpr StepKindButton kAutomation[] = {
        {L"TbCalc", 543},  {L"TbIf", 545},        {L"TbElse", 544},   {L"TbEndTest", 546},
        {L"TbPause", 605}, {L"TbClearRuns", 374}, {L"TbExport", 186},
    };
    switch (family) {
    case Family::kBreak:
        return kBreak;
    case Family::kBurst:
        return kBurst;
    case Family::kCycle:
        return kCycle;
    case Family::kHold:
        return kHold;
    case Family::kMessage:
        return kMessage;
    case Family::kAutomation:
        break;
    }
    // The automation family breaks out of the switch to here, which gives every path through the
    // function a return value.
    return kAutomation;
}

LayoutTestBuilderPopup::LayoutTestBuilderPopup(const ZendalDataGuid& id, int x, int y, int width, int height)
    : LayoutBreakoutWindow(id, x, y, width, height, 1) {}

LayoutTestBuilderPopup::~LayoutTestBuilderPopup() = default;

void LayoutTestBuilderPopup::paintBackground(DeviceContext dc) {
    // The far corner is given as size minus one: a popup 84 pixels wide passes 83.
    dc->fillRoundRectSmooth(0, 0, width() - 1, height() - 1, kCornerRadius, kPopupGrey);
}

void LayoutTestBuilderPopup::addButtonColumn(std::span<const StepKindButton> buttons, int nextMode) {
    // The row object is needed only while the buttons are placed. An empty span adds nothing.
    ToolbarRow column(*this);
    for (const StepKindButton& button : buttons)
        column.addInColumn(MakePopupButton(button.key, button.icon, kButtonSide, kButtonSide, false),
                           kPlaceTopLeft, nextMode);
}
