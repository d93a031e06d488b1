#pragma once

#include "SmartCountedPtr.h"
#include "ZendalLayoutWindow.h"

#include <initializer_list>
#include <vector>

// The buttons that settings pages add of their own: each a shaded button at (0, 0) of the size the
// phrase "Channels" takes, whose id is also the event it raises.
SmartCountedPtr<ZendalLayoutWindow> MakeStandardButton(const wchar_t* id);

// Adds the buttons in order: the first anchored to the page with the first placement, each further one
// to the button added before it with the next placement. Answers the buttons added.
std::vector<SmartCountedPtr<ZendalLayoutWindow>> AddButtonColumn(ZendalLayoutWindow& page,
                                                                 const std::vector<const wchar_t*>& ids,
                                                                 int firstPlacement, int nextPlacement);
