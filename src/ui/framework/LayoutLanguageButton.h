#pragma once

#include "ZendalLayoutButton.h"

#include <string>

// The button of one language, marked green while that language is the current one.
class LayoutLanguageButton : public ZendalLayoutButton {
public:
    LayoutLanguageButton(const ZendalDataGuid& id, int x, int y, int width, int height,
                         std::wstring language);
    ~LayoutLanguageButton() override;

    void paintContent(DeviceContext dc) override;

private:
    std::wstring m_language;
};
