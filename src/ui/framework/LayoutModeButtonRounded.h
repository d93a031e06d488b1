#pragma once

#include "LayoutModeButton.h"

#include <string>

// A mode button drawn as a rounded glossy bar; a caption text set by the creator replaces the mode's.
class LayoutModeButtonRounded : public LayoutModeButton {
public:
    LayoutModeButtonRounded(const ZendalDataGuid& id, int x, int y, int width, int height,
                            ZendalDataGuid* currentKey, int style, bool postsOwnEvent);
    ~LayoutModeButtonRounded() override;

    void paintBackground(DeviceContext dc) override;
    void paintBorder(DeviceContext dc) override;
    std::wstring captionText() const override;

    std::wstring m_captionText;
};
