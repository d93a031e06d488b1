/*
 * Draws a row of tabs for the tool's coefficients and turns a press on one into a request to
 * switch to it. Drawing and hit testing both take a tab's left edge from tabLeft(), so a press is
 * matched against the row as last drawn. The section itself switches nothing: it posts the chosen
 * label and leaves the rest to the owner.
 */
#include "CoefficientDefinitionSectionTabs.h"

#include "LargestFittingSize.h"
#include "LayoutHost.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "ZendalLayoutEvent.h"

namespace {

constexpr NimbralOSColor kHiddenGrey{192, 192, 192, 0, false};
constexpr int kTabTextSize = 24;
constexpr int kSmallestTabTextSize = 9;
constexpr int kTabTextInset = 6;

SmartCountedPtr<NimbralOSTextStyle> TabFont(int size) {
    return OSMainAccess::current()->newTextStyle(L"Segoe UI Semibold", size, 0);
}

// The slope mode and the pin do not count here: a coefficient with just those set still gets a
// grey label.
bool ShowsAnywhere(const KvCoefficient& coefficient) {
    return coefficient.isModeResults() || coefficient.isModeDataView() || coefficient.isModeGraph();
}

} // namespace

bool CoefficientDefinitionSectionTabs::hitTitleBar(const ZendalLayoutEvent& event, std::int32_t) const {
    return hitsRecordedRect(event, kTabHeight);
}

bool CoefficientDefinitionSectionTabs::handleClick(const ZendalLayoutEvent& event, std::int32_t) {
    if (event.kind() != ZendalLayoutEvent::kLeftDown)
        return false;
    const KvCoefficient& tool = *coefficient();
    for (std::int32_t i = 0; i < tool.toolCoefficientCount(); ++i) {
        // Both edges count as inside, so neighbours share a border and the lower index wins. With
        // x() at 0, tab 0 covers 10 to 110 and tab 1 covers 110 to 210; a press at 110 picks tab
        // 0.
        const std::int32_t left = tabLeft(i);
        if (event.x() < left || event.x() > left + kTabWidth || event.y() < y() ||
            event.y() > y() + kTabHeight)
            continue;
        // A press on the current tab is still consumed, but posts nothing and leaves the focus
        // alone.
        if (i != tool.toolIndex()) {
            ClearAllFocus();
            const KvCoefficientPtr chosen = tool.toolCoefficientAt(i);
            postUpdate(chosen ? chosen->label() : std::wstring());
        }
        return true;
    }
    return false;
}

void CoefficientDefinitionSectionTabs::draw(const DeviceContext& dc, std::int32_t x, std::int32_t y,
                                            std::int32_t width) {
    drawHeader(dc, x, y, width);
    if (!isExpanded())
        return;
    const std::int32_t base = y + kTabHeight;
    dc->drawLine(0, base, x + 10, base, kSectionBlack);
    const KvCoefficient& tool = *coefficient();
    const std::int32_t count = tool.toolCoefficientCount();
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t left = tabLeft(i);
        if (const KvCoefficientPtr entry = tool.toolCoefficientAt(i)) {
            // One line within its own tab, smaller for a long label, so neighbouring names never meet.
            const std::wstring label = entry->label();
            // The label gets 100 - 2 * 6 = 88 units of width, at sizes from 24 down to 9.
            const int size = LargestFittingSize(
                kTabTextSize, kSmallestTabTextSize, kTabWidth - 2 * kTabTextInset, [&](int candidate) {
                    return dc->textWidth(TabFont(candidate), label, static_cast<int>(label.size()));
                });
            dc->drawTextCentred(left + kTabTextInset, y, left + kTabWidth - kTabTextInset, base,
                                ShowsAnywhere(*entry) ? kSectionBlack : kHiddenGrey, label, TabFont(size));
        }
        if (i == tool.toolIndex()) {
            dc->drawLine(left, base, left + 10, y, kSectionBlack);
            // The 90 is kTabWidth less the 10 of slant, so it must change together with the tab
            // width.
            dc->drawLine(left + kTabWidth, base, left + 90, y, kSectionBlack);
            dc->drawLine(left + 10, y, left + 90, y, kSectionBlack);
        } else {
            dc->drawLine(left, base, left + kTabWidth, base, kSectionBlack);
        }
    }
    const std::int32_t after = tabLeft(count);
    dc->drawLine(after, base, after + width, base, kSectionBlack);
}
