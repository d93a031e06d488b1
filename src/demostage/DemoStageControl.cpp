/*
 * Holds the fixed layout of the stage window's controls in one constant table and looks entries up
 * by id. The rectangles are computed at compile time, and table() and find() both hand out views
 * of the same static entries, so their results stay valid for the whole run.
 */
#include "DemoStageControl.h"

#include <algorithm>

namespace {

using Kind = DemoStageControl::Kind;

// Turns a size into exclusive edges: Box(390, 20, 90, 30) ends at 480 and 50, so x = 479 is inside
// and x = 480 is not.
constexpr DemoStageRect Box(int x, int y, int width, int height) {
    return DemoStageRect{x, y, x + width, y + height};
}

// Input-line boxes: odd ids in the left column, even ids in the right, two to a row.
constexpr DemoStageRect LineBox(int id) {
    // Id 2004 has index 3, which gives the right column at x = 440 and the second row at y = 380 +
    // 35 = 415.
    const int index = id - DemoStageControl::kFirstInputLine;
    return Box(index % 2 == 0 ? 390 : 440, 380 + 35 * (index / 2), 40, 30);
}

constexpr DemoStageControl kControls[] = {
    {DemoStageControl::kReset, "Reset", Kind::kPushButton, Box(390, 20, 90, 30)},
    {DemoStageControl::kBreak, "Break", Kind::kPushButton, Box(390, 60, 90, 30)},
    {DemoStageControl::kSteeper, "Steeper", Kind::kPushButton, Box(390, 100, 90, 30)},
    {DemoStageControl::kPauseResume, "Paus/Rest", Kind::kPushButton, Box(390, 140, 90, 30)},
    {DemoStageControl::kWatchdog, "Watchdog", Kind::kPushButton, Box(390, 180, 90, 30)},
    {DemoStageControl::kMassUp, "Mass Up", Kind::kPushButton, Box(390, 220, 90, 30)},
    {DemoStageControl::kMassDown, "Mass Down", Kind::kPushButton, Box(390, 260, 90, 30)},
    {DemoStageControl::kError, "Error", Kind::kPushButton, Box(390, 300, 90, 30)},
    {DemoStageControl::kExtensometer, "Extens.", Kind::kCheckBox, Box(390, 345, 90, 30)},
    {2001, "3", Kind::kCheckBox, LineBox(2001)},
    {2002, "4", Kind::kCheckBox, LineBox(2002)},
    {2003, "5", Kind::kCheckBox, LineBox(2003)},
    {2004, "6", Kind::kCheckBox, LineBox(2004)},
    {2005, "7", Kind::kCheckBox, LineBox(2005)},
    {2006, "8", Kind::kCheckBox, LineBox(2006)},
    {2007, "9", Kind::kCheckBox, LineBox(2007)},
    {2008, "10", Kind::kCheckBox, LineBox(2008)},
};

} // namespace

std::span<const DemoStageControl> DemoStageControl::table() {
    return kControls;
}

const DemoStageControl* DemoStageControl::find(int id) {
    const auto found = std::find_if(std::begin(kControls), std::end(kControls),
                                    [id](const auto& c) { return c.m_id == id; });
    return found == std::end(kControls) ? nullptr : &*found;
}
