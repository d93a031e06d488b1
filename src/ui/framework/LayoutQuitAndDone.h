#pragma once

#include "LayoutToolbarSubgroup.h"

// The group of the bottom toolbar that holds Done and Quit; its creator adds the buttons.
class LayoutQuitAndDone : public LayoutToolbarSubgroup {
public:
    LayoutQuitAndDone(const ZendalDataGuid& id, int x, int y, int width, int height)
        : LayoutToolbarSubgroup(id, x, y, width, height) {}
};
