#pragma once

#include <source_location>
#include <vector>

// One display of the desktop in screen pixels.
struct DisplayArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The displays come from the shell's window layer, which sits above this folder and installs the
// function that lists them. The first display is the primary one.
using DisplayAreasFunction = std::vector<DisplayArea> (*)();

// Null goes back to the default.
void SetDisplayAreasFunction(DisplayAreasFunction function,
                             std::source_location where = std::source_location::current());

// The displays of positive size that the installed function lists; one 1920 x 1080 display at 0,0
// when none is installed or it lists none.
std::vector<DisplayArea> CurrentDisplayAreas();
