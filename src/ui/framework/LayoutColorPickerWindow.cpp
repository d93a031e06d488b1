/*
 * Fills a window with colour swatches that all edit the same record. The palette is read in order,
 * three colours to a group, and the groups follow the longer side of the window. The swatches also
 * share one id, so a receiver learns the chosen colour from the record and not from the event.
 */
#include "LayoutColorPickerWindow.h"

namespace {

constexpr int kFirst = 10;
// A swatch is 48 wide, so 8 remain between neighbours.
constexpr int kStep = 56;
// Exclusive end: positions run 10, 66 up to 458, which makes nine; across, 10, 66 and 122 make
// three.
constexpr int kColumnsEnd = 514;
constexpr int kRowsEnd = 178;

} // namespace

const std::array<LayoutColorButton::Colour, 27>& LayoutColorPickerWindow::palette() {
    static const std::array<LayoutColorButton::Colour, 27> colours = {{
        {0, 0, 0},       {64, 64, 64},    {128, 128, 128}, {170, 170, 170}, {222, 222, 222}, {255, 255, 255},
        {255, 0, 0},     {255, 84, 84},   {255, 168, 168}, {255, 0, 255},   {255, 84, 255},  {255, 168, 255},
        {0, 255, 0},     {84, 255, 84},   {168, 255, 168}, {255, 255, 0},   {255, 255, 84},  {255, 255, 168},
        {0, 0, 255},     {84, 84, 255},   {168, 168, 255}, {0, 255, 255},   {84, 255, 255},  {168, 255, 255},
        {222, 184, 135}, {146, 156, 158}, {70, 130, 180},
    }};
    return colours;
}

LayoutColorPickerWindow::LayoutColorPickerWindow(int x, int y, int width, int height,
                                                 LayoutColorButton::Record record)
    : ZendalLayoutWindow(x, y, width, height, L"Unknown"), m_record(std::move(record)) {
    // Nine groups of three along the window's longer side: across a wide picker, down a tall one, so
    // every swatch lies inside the window.
    const bool tall = height > width;
    std::size_t index = 0;
    for (int along = kFirst; along < kColumnsEnd; along += kStep) {
        for (int across = kFirst; across < kRowsEnd && index < palette().size(); across += kStep) {
            // Index 5 has along 66 and across 122: it lies at 66, 122 in a wide or square window
            // and at 122, 66 in a tall one.
            addChild(Window(new LayoutColorButton(kSwatchId, tall ? across : along, tall ? along : across,
                                                  kSwatchSize, kSwatchSize, palette()[index], m_record)));
            ++index;
        }
    }
}

LayoutColorPickerWindow::~LayoutColorPickerWindow() = default;
