#pragma once

#include "LayoutMoveableSides.h"

// The border panel of the vertical desktop's left row: a press on its 12-pixel right strip starts the
// drag of the row's width (the first movable side), unless the desktop locks its windows or the
// Coordinator builds tests ("TestsStepsMode"). The strip is shaded and no child is drawn over it.
// GUI thread only.
class QuorbitFormPanelBorder : public LayoutMoveableSides {
public:
    static constexpr int kStripWidth = 12;

    QuorbitFormPanelBorder(int x, int y, int width, int height);
    ~QuorbitFormPanelBorder() override;

    // A left press inside the panel is refused in "TestsStepsMode"; everything else as the base decides.
    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    // The base background, then 12 vertical lines over the strip from grey 153 down by 9.
    void paintBackground(DeviceContext dc) override;
    // The children clipped to the panel left of the strip.
    void paintChildren(DeviceContext dc) override;
    // On the strip: x from width - 12 to width, both included.
    bool hitsFirstSide(const ZendalLayoutEvent& event) const override;
    bool hitsSecondSide(const ZendalLayoutEvent& event) const override;
};
