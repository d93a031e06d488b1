/*
 * Paints a trail of phrases as two runs of text on one line, split at the first entry whose flag
 * is not set. The split is worked out afresh from the two public queues at each paint, so a change
 * to them needs no call here beyond a repaint. Both text methods take it from the same count, so
 * no entry is drawn twice or left out.
 */
#include "QuorbitLayoutNavigationBar.h"

#include "LayoutCodes.h"
#include "NimbralOSDeviceContext.h"
#include "ZendiTextManager.h"
#include "ZendiTextManager.h"

namespace {

constexpr const wchar_t* kPathSeparator = L" >> ";

} // namespace

QuorbitLayoutNavigationBar::QuorbitLayoutNavigationBar(int x, int y, int width, int height)
    : ZendalLayoutWindow(x, y, width, height, L"Unknown") {}

QuorbitLayoutNavigationBar::~QuorbitLayoutNavigationBar() = default;

// Counts only the unbroken run of set flags from the front: flags true, false, true give 1, and
// the third entry counts as ahead although its own flag is set.
std::size_t QuorbitLayoutNavigationBar::reachedCount() const {
    std::size_t count = 0;
    // A flag missing for an entry counts as not reached.
    while (count < m_entries.size() && count < m_reached.size() && m_reached[count])
        ++count;
    return count;
}

std::wstring QuorbitLayoutNavigationBar::reachedText() const {
    std::wstring text;
    const std::size_t reached = reachedCount();
    for (std::size_t index = 0; index < reached; ++index)
        text += (index == 0 ? L"" : kPathSeparator) + PhraseTextOf(m_entries[index]);
    return text;
}

std::wstring QuorbitLayoutNavigationBar::aheadText() const {
    std::wstring text;
    for (std::size_t index = reachedCount(); index < m_entries.size(); ++index)
        text += kPathSeparator + PhraseTextOf(m_entries[index]);
    return text;
}

void QuorbitLayoutNavigationBar::paintContent(DeviceContext dc) {
    const std::wstring reached = reachedText();
    dc->drawText(0, 0, width() - 1, height() - 1, textColour(), reached, textStyle());
    // The grey part starts where the reached text ends, so this width must be measured in the same
    // text style that drew it.
    const int reachedWidth = dc->textWidth(textStyle(), reached, static_cast<int>(reached.size()));
    const std::wstring ahead = aheadText();
    if (!ahead.empty())
        dc->drawText(reachedWidth, 0, width() - 1, height() - 1, NimbralOSColor{192, 192, 192}, ahead,
                     textStyle());
}

int QuorbitLayoutNavigationBar::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1,
                                            std::wstring text2, std::wstring text3, std::wstring text4,
                                            std::wstring text5) {
    const int answer = ZendalLayoutWindow::handleEvent(key, code, text1, text2, text3, text4, text5);
    // Any answer but the usual handled code is turned into not handled, so callers see just these
    // two.
    return answer == LayoutCode::kEventHandledUsual ? answer : LayoutCode::kEventNotHandled;
}
