/*
 * Holds the look shared by the settings pages, kept outside the QuorbitForm template because none
 * of it depends on the record type.
 */
#include "QuorbitForm.h"

#include "ColorCatalogSource.h"
#include "NimbralOSMain.h"
#include "NimbralOSTextStyle.h"
#include "OSMainAccess.h"

namespace {

constexpr int kCornerDiameter = 40;

} // namespace

namespace Vantrel::SettingsPages {

// The page's build reaches this through applyPageColours, so the colours are looked up again at
// each rebuild.
void ApplyPageColours(ZendalLayoutWindow& page) {
    const ColorCatalogSource& colours = ColorCatalogSource::current();
    page.setBackgroundColour(colours.colourOf(L"AppSettingsBackground"));
    page.setTextColour(colours.colourOf(L"AppSettingsText"));
}

SmartCountedPtr<NimbralOSTextStyle> EntryButtonTextStyle() {
    return OSMainAccess::current()->newTextStyle(L"Segoe UI Semibold", 20, 0);
}

void PaintRoundedBackground(ZendalLayoutWindow& page, NimbralOSDeviceContext& dc) {
    // Extents and corner diameter must match those in PaintRoundedBorder, or the outline leaves
    // the fill's edge; a 200 by 100 page passes 199 and 99.
    dc.fillRoundRectSmooth(0, 0, page.width() - 1, page.height() - 1, kCornerDiameter, page.backgroundColour());
}

void PaintRoundedBorder(ZendalLayoutWindow& page, NimbralOSDeviceContext& dc) {
    dc.drawRoundRectSmooth(0, 0, page.width() - 1, page.height() - 1, kCornerDiameter, page.borderColour(), 1);
}

} // namespace Vantrel::SettingsPages
