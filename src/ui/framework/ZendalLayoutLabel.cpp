/*
 * Draws a label's literal text or phrase by the first rule that fits: plain line, wrapped, phrase
 * without literal text, fitted, then centred. Each branch returns, so an earlier flag hides the
 * later ones. The size used is the window's own, which sizeToContent can set from the text's
 * width.
 */
#include "ZendalLayoutLabel.h"

#include "LayoutHost.h"
#include "NimbralOSDeviceContext.h"
#include "ZendiTextManager.h"

#include <utility>

ZendalLayoutLabel::ZendalLayoutLabel(int x, int y, int width, int height, std::wstring text, bool wrapped,
                                     bool fitted)
    : ZendalLayoutWindow(x, y, width, height, L"Unknown"), m_text(std::move(text)), m_wrapped(wrapped),
      m_fitted(fitted) {}

ZendalLayoutLabel::ZendalLayoutLabel(int x, int y, int width, int height, const ZendalDataGuid& phraseKey,
                                     bool wrapped, bool fitted)
    : ZendalLayoutWindow(x, y, width, height, L"Unknown"), m_phraseKey(phraseKey), m_wrapped(wrapped),
      m_fitted(fitted) {}

void ZendalLayoutLabel::sizeToContent() {
    // The literal text goes first, and the phrase is measured only when that text is empty. Just
    // the width changes; the height stays as constructed.
    const std::wstring shown = m_text.empty() ? ZendiTextManager::instance().phraseText(m_phraseKey) : m_text;
    DeviceContext dc = LayoutHost::current().deviceContext();
    setWidth(dc->textWidth(textStyle(), shown, static_cast<int>(shown.size())));
}

void ZendalLayoutLabel::paintBackground(DeviceContext) {}
void ZendalLayoutLabel::paintBorder(DeviceContext) {}

void ZendalLayoutLabel::paintContent(DeviceContext dc) {
    const NimbralOSColor colour = textColour();
    const auto style = textStyle();
    const int right = width() - 1;
    const int bottom = height() - 1;
    // A plain line draws m_text even when it is empty and looks at neither the phrase nor the
    // wrapped and fitted flags.
    if (m_plainLine) {
        dc->drawText(0, 0, right, bottom, colour, m_text, style);
        return;
    }
    if (m_wrapped) {
        // After showPhrase the phrase wins over a literal text; otherwise it only stands in for an
        // empty one.
        if (m_phraseShown)
            dc->drawPhraseWrapped(0, 0, right, bottom, colour, m_phraseKey, style, false);
        else if (m_text.empty())
            dc->drawPhraseBlock(0, 0, right, bottom, colour, m_phraseKey, style);
        else
            dc->drawTextWrapped(0, 0, right, bottom, colour, m_text, style, true);
        return;
    }
    if (m_text.empty() && !m_phraseShown) {
        if (m_fitted)
            dc->drawTextShrunk(0, 0, right, bottom, colour, ZendiTextManager::instance().phraseText(m_phraseKey),
                               style);
        else
            dc->drawPhrase(0, 0, right, bottom, colour, m_phraseKey, style);
        return;
    }
    if (m_fitted) {
        const std::wstring shown = m_phraseShown ? ZendiTextManager::instance().phraseText(m_phraseKey) : m_text;
        dc->drawTextFittedCentred(0, 0, right, bottom, colour, shown, style);
        return;
    }
    // An empty phrase key falls back to the literal text, even after showPhrase.
    if (m_phraseShown && !m_phraseKey.text().empty())
        dc->drawPhraseCentred(0, 0, right, bottom, colour, m_phraseKey, style);
    else
        dc->drawTextCentred(0, 0, right, bottom, colour, m_text, style);
}

void ZendalLayoutLabel::showPhrase() { m_phraseShown = true; }
void ZendalLayoutLabel::setPlainLine() { m_plainLine = true; }
