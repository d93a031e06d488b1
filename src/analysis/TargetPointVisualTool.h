#pragma once

#include "VisualTool.h"

#include <cstdint>

// Set when a formula or markup-text tool is put on a graph and cleared when that tool is next drawn,
// which puts its target point at the place of its box. One flag for the whole program.
extern bool TextBoxPlacementPending;

// The base of the tools whose box the operator places anywhere on the plot, with a leader from the box
// to a target point dragged on its own (formula and markup text). The box's place is kept in the
// coefficients' pinned info-box indents, the target's in their pinned text-box indents, both fractions
// of the world box from its left and from its top, so both travel with the stored test. The target as
// last drawn is the drawn result point. GUI thread only.
class TargetPointVisualTool : public VisualTool {
public:
    TargetPointVisualTool(CurvePosition first, CurvePosition second);

    // A press in the 20-pixel square around the target point starts its drag (edit state 7): 1, else 0.
    std::int32_t hitOutsideBox(Point point, Point downPoint, Mapping& mapping, const Plot& plot,
                               std::int32_t graphKind) override;
    // The target follows the pointer; the box keeps its place.
    bool dragCustom(Point point, Point downPoint, Mapping& mapping, const Plot& plot,
                    std::int32_t graphKind) override;
    // Selected, its box pinned and being dragged, computed, and its target still to be placed.
    void addFixedOffsetScopesForGraphKind(std::int32_t graphKind) override;

protected:
    // The last steps of the tool's coefficient: the tool's id, the input axis, the data step when asked,
    // and the tool's list. The caller has set its display modes.
    void adoptTargetCoefficient(const KvCoefficientPtr& coefficient, std::int32_t inputAxisType,
                                bool addToDataStep);
    // The box at its pinned place with `rows` rows, and the target point into the drawn result point (the
    // box's place on the first drawing after placing). False, nothing drawn, when the tool cannot draw.
    bool placeBoxAndTarget(Context& context, std::int32_t rows);

private:
    WorldPoint targetPoint(const Mapping& mapping) const;

    // Only the tool that was placed takes the pending flag.
    bool m_targetPending = false;
};
