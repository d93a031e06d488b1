#pragma once

#include "LayoutBreakoutWindow.h"

// The file menu of the main screen, one column: print (with runs to print), the desktop set-up (from the
// tests view), page set-up, logout and exit. Built by its constructor; slides in from above.
class PopupToolbarFile : public LayoutBreakoutWindow {
public:
    PopupToolbarFile(const ZendalDataGuid& id, int x, int y, int width, int height);
    ~PopupToolbarFile() override;
};
