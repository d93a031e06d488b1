/*
 * Composes a unit caption from the button's id, looking up the units and the rate setting on each
 * paint, so a changed setting shows at the next redraw.
 */
#include "LayoutUnitsDisplay.h"

#include "FrameworkStandReadout.h"
#include "NimbralOSDeviceContext.h"

namespace {

std::wstring PerTime(const FrameworkStandReadout& readout) {
    // Any setting other than RateMinutes counts as per second.
    return readout.displaySetting(L"RateFlag") == L"RateMinutes" ? L"/min" : L"/s";
}

} // namespace

LayoutUnitsDisplay::LayoutUnitsDisplay(const ZendalDataGuid& id, int x, int y, int width, int height)
    : ZendalLayoutButton(id, x, y, width, height, kStyleShaded) {}

LayoutUnitsDisplay::~LayoutUnitsDisplay() = default;

std::wstring LayoutUnitsDisplay::unitText() const {
    const FrameworkStandReadout& readout = FrameworkStandReadout::current();
    const std::wstring kind = eventId().text();
    // With mm as the distance unit and RateMinutes set, this gives mm/min.
    if (kind == L"VelocityFlag")
        return readout.unitOf(L"DistanceFlag") + PerTime(readout);
    if (kind == L"AreaFlag")
        return readout.unitOf(L"DistanceFlag") + L"\u00B2";
    if (kind == L"LoadPerDistance")
        return readout.unitOf(L"LoadFlag") + L"/" + readout.unitOf(L"DistanceFlag");
    if (kind == L"LoadPerTime")
        return readout.unitOf(L"LoadFlag") + PerTime(readout);
    if (kind == L"Formula")
        return {};
    // Other ids go to the readout unchanged, so they must be flag names it knows, such as
    // LoadFlag.
    return readout.unitOf(kind);
}

void LayoutUnitsDisplay::paintContent(DeviceContext dc) {
    dc->drawText(0, 0, width() - 1, height() - 1, textColour(), unitText(), textStyle());
}
