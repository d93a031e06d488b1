#pragma once

#include "ZendalDataGuid.h"

#include <string>

class ZendalLayoutWindow;

// The event handler of the vertical desktop's toolbars: a message of code 307 first rebuilds the toolbar
// (children removed, build again); then, whatever the code, the message is offered to its children and
// their answer returned. GUI thread only.
int HandleVerticalToolbarEvent(ZendalLayoutWindow& toolbar, const ZendalDataGuid& key, int code,
                               std::wstring text1, std::wstring text2, std::wstring text3, std::wstring text4,
                               std::wstring text5);
