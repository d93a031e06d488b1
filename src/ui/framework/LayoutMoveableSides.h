#pragma once

#include "ZendalDataGuid.h"
#include "ZendalLayoutWindow.h"

// A window whose two sides start a change of the desktop layout when pressed, unless the desktop locks
// its windows.
class LayoutMoveableSides : public ZendalLayoutWindow {
public:
    LayoutMoveableSides(int x, int y, int width, int height);
    ~LayoutMoveableSides() override;

    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;

    virtual bool hitsFirstSide(const ZendalLayoutEvent&) const { return true; }
    virtual bool hitsSecondSide(const ZendalLayoutEvent&) const { return true; }

    ZendalDataGuid m_firstSideKey;
    ZendalDataGuid m_secondSideKey;
};
