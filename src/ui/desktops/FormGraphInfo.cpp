/*
 * Paints a framed popup with a title and one labelled row, taking the shared point count anew at
 * each paint.
 */
#include "FormGraphInfo.h"

#include "GraphDragState.h"
#include "InfoPopupFrame.h"
#include "NimbralOSDeviceContext.h"
#include "OSMainAccess.h"
#include "TedsChips.h"
#include "UiFont.h"

#include <string>

namespace {
using NimbralOSColors::kBlack;
} // namespace

FormGraphInfo::FormGraphInfo(int x, int y, int width, int height, int corner)
    : ZendalLayoutRoundedWindow(x, y, width, height, corner) {}

FormGraphInfo::~FormGraphInfo() = default;

void FormGraphInfo::paintContent(DeviceContext dc) {
    const int w = width();
    const auto text = UiFont(32);
    BeginInfoPopupFrame(dc, w, height());
    dc->drawPhraseCentred(0, 10, w, 50, kBlack, ZendalDataGuid(L"GraphInfo"), UiFont(40));
    // The key is spelled so.
    dc->drawPhrase(10, 70, w, 102, kBlack, ZendalDataGuid(L"GaphInfoNumPts"), text);
    // Only the number depends on the chip: with a model of 0 or less the label is still drawn,
    // with nothing beside it.
    if (LoadCellTedsModel() > 0)
        dc->drawText(310, 70, w, 102, kBlack, std::to_wstring(graphInfoPointCount), text);
    EndInfoPopupFrame(dc, w, height());
}
