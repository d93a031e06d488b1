/*
 * Builds the four readout dimensions from a fixed table and draws them as rows of a list view.
 * Each table entry becomes one catalogue record, and the list methods read those records back by
 * row index, so rows follow the order in which the constructor adds them. The row icon is shared
 * by all rows and is loaded in the constructor or at the first draw.
 */
#include "QuorbitDimensionManager.h"

#include "ColorCatalogSource.h"
#include "NimbralOSDeviceContext.h"
#include "OSMainAccess.h"

namespace {

struct DefaultDimension {
    const wchar_t* name;
    const wchar_t* coordinateSystem;
    const wchar_t* formulaPhrase;
};
// Order matters: the constructor numbers the keys by position, so X gets "DimensionNo1" and Q
// "DimensionNo4". An entry put in the middle would shift the key of each one after it.
constexpr DefaultDimension kDefaults[] = {
    {L"X", L"CoordinateSystemAxis1", L"ChanX"},
    {L"Y", L"CoordinateSystemAxis2", L"ChanY"},
    {L"Z", L"CoordinateSystemAxis3", L"ChanZ"},
    {L"Q", L"CoordinateSystemNone", L"ChanQ"},
};

SmartCountedPtr<NimbralOSIcon> NewRowIcon() {
    return OSMainAccess::current()->newIcon(QuorbitDimensionManager::kRowIconResource, 96, 96);
}

} // namespace

QuorbitDimensionManager::QuorbitDimensionManager() {
    int position = 1;
    for (const DefaultDimension& dimension : kDefaults) {
        const ZendalDataGuid key(L"DimensionNo" + std::to_wstring(position++));
        addRecord(new QuorbitDimension(key, ZendalDataGuid(dimension.coordinateSystem), dimension.name,
                                       ZendalDataGuid(dimension.formulaPhrase)));
    }
    // A formula can make the manager before the program has its main object; the icon then waits for
    // the first row drawn.
    if (OSMainAccess::current())
        m_rowIcon = NewRowIcon();
}

// Loads the icon at most once when loading succeeds; drawing goes through here rather than to the
// member, since the constructor may have left it empty.
SmartCountedPtr<NimbralOSIcon> QuorbitDimensionManager::rowIcon() {
    if (!m_rowIcon)
        m_rowIcon = NewRowIcon();
    return m_rowIcon;
}

int QuorbitDimensionManager::rowCount() {
    return size();
}

int QuorbitDimensionManager::columnCount() {
    return 3;
}

std::wstring QuorbitDimensionManager::cellText(int, int row, int) {
    return at(row)->fieldText(QuorbitDimension::kNameField);
}

int QuorbitDimensionManager::rowHeight() {
    return 112;
}

int QuorbitDimensionManager::drawCell(DeviceContext dc, int, int, int pixelOffset, int row, int left, int top,
                                      int, int bottom, Style, double) {
    const Style nameStyle = OSMainAccess::current()->newTextStyle(L"Segoe UI Semibold", 112, 0);
    // Both the name and the icon are placed from this one origin: with left 10 and offset 20 the
    // name is centred between 80 and 142 and the icon starts at 682.
    const int origin = left + pixelOffset;
    dc->drawTextCentred(origin + 50, top, origin + 112, bottom,
                        ColorCatalogSource::current().colourOf(ZendalDataGuid(L"AppColorText")),
                        cellText(0, row, 0), nameStyle);
    const SmartCountedPtr<NimbralOSIcon> icon = rowIcon();
    dc->drawIcon(icon, origin + 652, top + 5, icon->width(), icon->height());
    return 0;
}

VANTREL_CATALOGUE_MADE(QuorbitDimensionManager, QuorbitDimension);
