#pragma once

#include "TargetPointVisualTool.h"

#include <cstdint>
#include <string>

// A note on the graph: its markup-text coefficient's note word-wrapped in a box the operator places
// anywhere on the plot, with a leader and an arrow head to its target point. The box grows to the rows
// the note needs from the frame after it was drawn. Nothing to recompute when it moves. GUI thread only.
class MarkupTextVisualTool final : public TargetPointVisualTool {
public:
    MarkupTextVisualTool(CurvePosition position, bool addToDataStep, std::int32_t graphKind);

    std::wstring shortName() const override;
    void drawBody(Context& context, std::int32_t graphKind, std::int32_t pass) override;
    // The note's box at the target point, while the tool's first coefficient shows on graphs.
    void drawPinnedText(Context& context, double x, double y, std::int32_t lineCount) override;
    // The note.
    std::wstring getStartPositionValueText(std::int32_t) const override { return note(); }
};
