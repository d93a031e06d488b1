/*
 * Draws a label whose text is fetched from a value object during painting, either as it stands or
 * through a phrase lookup, with an optional white sunken box behind it.
 */
#include "ZendalLayoutVariableLabel.h"

#include "NimbralOSDeviceContext.h"
#include "ZendalData.h"
#include "ZendiTextManager.h"

#include <utility>

// The base label gets an empty text because paintContent takes the text from the value, which must
// be set: it is used there without a check.
ZendalLayoutVariableLabel::ZendalLayoutVariableLabel(int x, int y, int width, int height,
                                                     SmartCountedPtr<ZendalData> value, bool rightAligned,
                                                     bool boxed, bool literal)
    : ZendalLayoutLabel(x, y, width, height, std::wstring(), false, false), m_value(std::move(value)),
      m_rightAligned(rightAligned), m_boxed(boxed), m_literal(literal) {}

void ZendalLayoutVariableLabel::paintBackground(DeviceContext dc) {
    if (m_boxed)
        dc->fillRect(0, 0, width() - 1, height() - 1, NimbralOSColor{255, 255, 255, 0, false});
}

void ZendalLayoutVariableLabel::paintBorder(DeviceContext dc) {
    if (m_boxed)
        dc->drawSunkenFrame(0, 0, width() - 1, height() - 1, borderColour());
}

void ZendalLayoutVariableLabel::paintContent(DeviceContext dc) {
    std::wstring shown = m_value->toWideString();
    // An empty value shows nothing: it names no phrase.
    if (!m_literal && !shown.empty())
        shown = ZendiTextManager::instance().phraseText(ZendalDataGuid(shown));
    // Right-aligned text keeps a wider margin: at width 100 it ends at 95, other text at 99.
    if (m_rightAligned)
        dc->drawTextRight(0, 0, width() - 5, height() - 1, textColour(), shown, textStyle());
    else
        dc->drawTextShrunk(0, 0, width() - 1, height() - 1, textColour(), shown, textStyle());
}
