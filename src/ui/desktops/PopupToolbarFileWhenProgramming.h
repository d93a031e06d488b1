#pragma once

#include "LayoutBreakoutWindow.h"

// The file menu of the programming mode: new, run, open, save, print and exit in two columns; the print
// button is captioned by the big view it prints. Built by its constructor; slides in from above.
class PopupToolbarFileWhenProgramming : public LayoutBreakoutWindow {
public:
    PopupToolbarFileWhenProgramming(const ZendalDataGuid& id, int x, int y, int width, int height);
    ~PopupToolbarFileWhenProgramming() override;
};
