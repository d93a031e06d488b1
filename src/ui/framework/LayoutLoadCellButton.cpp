/*
 * Picks an icon from the current load's share of a fixed full scale and draws it, with the
 * capacity text in a band at the bottom. The readout is fetched at every paint, so the button
 * holds no load state of its own.
 */
#include "LayoutLoadCellButton.h"

#include "FrameworkStandReadout.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSIcon.h"
#include "NimbralOSMain.h"
#include "NimbralOSTextStyle.h"
#include "OSMainAccess.h"

#include <cmath>

namespace {

constexpr double kFullScale = 125.0;
constexpr int kIconSize = 64;
constexpr int kCapacityBand = 20;

} // namespace

LayoutLoadCellButton::LayoutLoadCellButton(const ZendalDataGuid& id, int x, int y, int width, int height)
    : ZendalLayoutButton(id, x, y, width, height, kStylePlain) {}

LayoutLoadCellButton::~LayoutLoadCellButton() = default;

int LayoutLoadCellButton::iconForLoad(double load) {
    // The sign is dropped, so both load directions count alike: -100 gives 0.8 and the middle
    // icon, 112.5 gives 0.9 and the high one.
    const double fraction = std::fabs(load / kFullScale);
    if (std::isnan(fraction))
        return kIconLow;
    if (fraction >= 0.9)
        return kIconHigh;
    if (fraction >= 0.66)
        return kIconMiddle;
    return kIconLow;
}

void LayoutLoadCellButton::paintContent(DeviceContext dc) {
    const FrameworkStandReadout& readout = FrameworkStandReadout::current();
    const SmartCountedPtr<NimbralOSMain> osMain = OSMainAccess::current();
    const SmartCountedPtr<NimbralOSIcon> icon =
        osMain->newIcon(iconForLoad(readout.load()), kIconSize, kIconSize);
    // Without an icon the capacity text below is still drawn.
    if (icon)
        dc->drawIcon(icon, 0, 3, width(), height());
    if (!readout.loadCellIdentified())
        return;
    dc->drawTextFittedCentred(0, height() - kCapacityBand, width(), height(), {255, 255, 255, 0, false},
                              readout.loadCellCapacityText(),
                              osMain->newTextStyle(L"Segoe UI Semibold", 20, 0));
}
