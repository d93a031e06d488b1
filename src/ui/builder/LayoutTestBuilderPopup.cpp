#include "LayoutTestBuilderPopup.h"

#include "NimbralOSDeviceContext.h"
#include "PopupToolbarButtons.h"
#include "ToolbarRow.h"

namespace {

constexpr int kButtonSide = 64;
constexpr int kCornerRadius = 20;
constexpr NimbralOSColor kPopupGrey{224, 224, 224, 12, false};

} // namespace

LayoutTestBuilderPopup::LayoutTestBuilderPopup(const ZendalDataGuid& id, int x, int y, int width, int height)
    : LayoutBreakoutWindow(id, x, y, width, height, 1) {}

LayoutTestBuilderPopup::~LayoutTestBuilderPopup() = default;

void LayoutTestBuilderPopup::paintBackground(DeviceContext dc) {
    dc->fillRoundRectSmooth(0, 0, width() - 1, height() - 1, kCornerRadius, kPopupGrey);
}

void LayoutTestBuilderPopup::addButtonColumn(std::span<const StepKindButton> buttons, int nextMode) {
    ToolbarRow column(*this);
    for (const StepKindButton& button : buttons)
        column.addInColumn(MakePopupButton(button.key, button.icon, kButtonSide, kButtonSide, false),
                           kPlaceTopLeft, nextMode);
}
