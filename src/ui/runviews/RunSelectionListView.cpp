/*
 * Gives run-based list views their common cell alignment, value formatting and header corner. The
 * corner has two halves: the left toggles multiple selection, the right switches it on and extends
 * the selection from the runs already selected. Both halves then mark the test, the run list and
 * this view changed before the last refresh. Dragging the header posts the distance as a layout
 * message.
 */
#include "RunSelectionListView.h"

#include "Coordinator.h"
#include "KvCoefficient.h"
#include "KvTest.h"
#include "LayoutRunSelection.h"
#include "NimbralOSDeviceContext.h"
#include "RunManager.h"
#include "TarvishProduct.h"
#include "ZendalDisplayFormatManager.h"

#include <string>

int ChosenDecimals(const KvCoefficient& format) {
    // Without a format list the coefficient's own decimals are ignored and -1 is passed on.
    return format.getFormatListId().empty() ? -1 : format.getFormatDecimals();
}

std::wstring FormatInCoefficientFormat(const std::wstring& text, std::int32_t kind,
                                       const KvCoefficient& format) {
    return ZendalDisplayFormatManager::instance().formatTextByKind(text, kind, format.getCurrentFormatId(),
                                                                   ChosenDecimals(format));
}

void RunSelectionListView::drawAlignedCellText(DeviceContext dc, int column, int left, int top, int right,
                                               int bottom, const NimbralOSColor& colour, const std::wstring& text,
                                               Style style) {
    if (cellRightAligned(column))
        dc->drawTextRight(left + 2, top, right - 2, bottom, colour, text, style);
    else if (cellCentred(column))
        dc->drawTextCentred(left + 2, top, right - 2, bottom, colour, text, style);
    else
        dc->drawTextLeft(left + 2, top, right - 2, bottom, colour, text, style);
}

void RunSelectionListView::setHeaderExtraWidth(int x) {
    RunManager& runs = RunManager::instance();
    Coordinator& coordinator = Coordinator::instance();
    if (x <= kCornerButtonWidth / 2) {
        runs.setMultiSelect(!runs.multiSelect());
    } else {
        // Sets the flag alone, which leaves the runs' present multi-selection as it is.
        runs.storeMultiSelect(true);
        coordinator.refreshDesktopParts(0);
        int selected = 0;
        if (gKvTestPtr)
            for (const KvRunPtr& run : gKvTestPtr->runs())
                if (run->isSelected())
                    ++selected;
        // Counts selected flags, not multi-selected ones. One selected run passes true and false,
        // two pass true and true; none, or three and more, pass false twice.
        LayoutRunSelection::current().multiSelectRuns(selected == 1 || selected == 2, selected == 2);
    }
    if (gKvTestPtr) {
        gKvTestPtr->setStatisticsDirty(true);
        gKvTestPtr->setGraphsDirty(true);
        runs.markChanged();
        markChanged();
    }
    coordinator.refreshDesktopParts(0);
}

void RunSelectionListView::drawHeaderExtra(DeviceContext dc, int, int, int, int, int left, int top, int right,
                                           int bottom, Style) {
    // Splits the space left by two marks of 20 units into three gaps: a width of 100 gives gaps of
    // 20 and marks at 20 to 40 and 60 to 80. Two green bars mean the mode is on, one means it is
    // off.
    const int gap = (right - left - 40) / 3;
    const int middle = (top + bottom) / 2;
    constexpr NimbralOSColor kGreen{0, 128, 0, 0, false};
    const int barLeft = left + gap;
    if (RunManager::instance().multiSelect()) {
        dc->fillRect(barLeft, middle - 7, barLeft + 20, middle - 3, kGreen);
        dc->fillRect(barLeft, middle + 3, barLeft + 20, middle + 7, kGreen);
    } else {
        dc->fillRect(barLeft, middle - 2, barLeft + 20, middle + 2, kGreen);
    }
    dc->fillRect(left + 2 * gap + 20, middle - 7, left + 2 * gap + 40, middle + 7, {255, 255, 255, 0, false});
}

void RunSelectionListView::headerDragged(int dy) {
    TarvishProduct::instance().postMessage(ZendalDataGuid(L"ChangeDesktopLayoutStartY"), 300,
                                           L"DesktopGraphViewHeight", L"1", std::to_wstring(dy), {}, {});
}
