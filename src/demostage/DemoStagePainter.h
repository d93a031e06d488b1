#pragma once

#include "DemoStagePicture.h"

typedef struct _cairo cairo_t;

// Draws one picture of the stage window: the lamp, the jog arrows, the schematic stage and the
// controls, over a white client area. Works on any Cairo context, so a paint can be checked in a test.
class DemoStagePainter {
public:
    static void paint(cairo_t* cr, const DemoStagePicture& picture);

private:
    static void paintLamp(cairo_t* cr, LampColour colour);
    static void paintArrows(cairo_t* cr, const DemoStagePicture& picture);
    static void paintStage(cairo_t* cr, const DemoStagePicture& picture);
    static void paintControl(cairo_t* cr, const DemoStagePicture::Control& control);
};
