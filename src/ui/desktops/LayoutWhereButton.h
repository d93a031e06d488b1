#pragma once

#include "LayoutModeButton.h"

// The definition view's two-state button "CoefWhereGraphShow" / "CoefWhereGraphHide" (48 x 48). Outside
// the test steps mode, while the edited coefficient has no graph tool for the graph kind shown, it shows
// icon 616 centred instead of its face (made at its first such paint and kept); otherwise it paints as a
// plain button. GUI thread only.
class LayoutWhereButton : public LayoutModeButton {
public:
    LayoutWhereButton(const ZendalDataGuid& id, int x, int y, int width, int height, Icon icon,
                      Value currentValue, int style = kStylePlain);
    ~LayoutWhereButton() override;

    void paintContent(DeviceContext dc) override;

    // The substitute icon once made; empty before.
    const Icon& substituteIcon() const { return m_substituteIcon; }

private:
    // True when the substitute icon stands for the face.
    bool showsSubstitute();

    Icon m_substituteIcon;
};
