/*
 * Declares a text window whose constructors set either a literal text or a phrase key, while two
 * one-way switches alter how paintContent chooses and draws it.
 */
#pragma once

#include "ZendalDataGuid.h"
#include "ZendalLayoutWindow.h"

#include <string>

// A transparent text: a literal text or a translated phrase, one line, wrapped or fitted to the window.
class ZendalLayoutLabel : public ZendalLayoutWindow {
public:
    ZendalLayoutLabel(int x, int y, int width, int height, std::wstring text, bool wrapped, bool fitted);
    ZendalLayoutLabel(int x, int y, int width, int height, const ZendalDataGuid& phraseKey, bool wrapped,
                      bool fitted);

    void sizeToContent() override;
    void paintBackground(DeviceContext dc) override;
    void paintBorder(DeviceContext dc) override;
    void paintContent(DeviceContext dc) override;

    // Makes the phrase win over a literal text; nothing here turns it off again.
    virtual void showPhrase();
    virtual void setPlainLine();

    const std::wstring& text() const { return m_text; }
    const ZendalDataGuid& phraseKey() const { return m_phraseKey; }

private:
    ZendalDataGuid m_phraseKey;
    std::wstring m_text;
    bool m_wrapped = false;
    bool m_phraseShown = false;
    // Tested first in paintContent, so it overrides the three other flags.
    bool m_plainLine = false;
    bool m_fitted = false;
};
