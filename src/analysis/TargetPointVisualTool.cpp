/*
 * Keeps the target point as fractions of the world box and turns them into world coordinates
 * whenever it is drawn or hit. Placing the tool raises two flags; the first placeBoxAndTarget
 * after that copies the box's indents to the target and lowers both. Later a press caught by
 * hitOutsideBox switches the edit state, dragCustom rewrites the fractions from the pointer, and
 * the next drawing takes the new place from them.
 */
#include "TargetPointVisualTool.h"

#include "ToolSetup.h"

#include <algorithm>
#include <cmath>

bool TextBoxPlacementPending = false;

namespace {

// Half the side of the hit square. The mapping turns it into world units, so the square keeps its
// size on the screen.
constexpr double kHitMarginPixels = 10.0;

} // namespace

TargetPointVisualTool::TargetPointVisualTool(CurvePosition first, CurvePosition second)
    : VisualTool({}, std::move(first), std::move(second)) {}

void TargetPointVisualTool::adoptTargetCoefficient(const KvCoefficientPtr& coefficient,
                                                   std::int32_t inputAxisType, bool addToDataStep) {
    coefficient->setGroupId(m_toolKey);
    coefficient->setInputAxisType(inputAxisType);
    if (addToDataStep)
        AddCoefficientToDataStep(coefficient);
    addCoefficient(coefficient);
}

VisualTool::WorldPoint TargetPointVisualTool::targetPoint(const Mapping& mapping) const {
    const Rect& world = mapping.m_worldRectangle;
    // The top indent is measured downwards while y grows upwards: with m_y 0, a height of 200 and
    // an indent of 0.25 the target lies at 200 - 50 = 150.
    return {world.m_x + getPinnedTextBoxLeftIndentPercent() * world.m_width,
            world.m_y + world.m_height - getPinnedTextBoxTopIndentPercent() * world.m_height};
}

bool TargetPointVisualTool::placeBoxAndTarget(Context& context, std::int32_t rows) {
    if (!canDraw())
        return false;
    placeInfoBox(context);
    Mapping& mapping = context.mapping();
    const Rect& world = mapping.m_worldRectangle;
    placeBox(world.m_x + getPinnedInfoBoxLeftIndentPercent() * world.m_width,
             world.m_y + world.m_height - getPinnedInfoBoxTopIndentPercent() * world.m_height, mapping, rows);
    if (TextBoxPlacementPending && m_targetPending) {
        setPinnedTextBoxLeftIndentPercent(getPinnedInfoBoxLeftIndentPercent());
        setPinnedTextBoxTopIndentPercent(getPinnedInfoBoxTopIndentPercent());
        TextBoxPlacementPending = false;
        m_targetPending = false;
    }
    // Worked out after the copy above, so that the first drawing already has the target at the
    // box.
    m_drawnResultPoint = targetPoint(mapping);
    return true;
}

std::int32_t TargetPointVisualTool::hitOutsideBox(Point point, Point, Mapping& mapping, const Plot&,
                                                  std::int32_t) {
    const WorldPoint target = targetPoint(mapping);
    // A negative width would turn every press away; held at 0 it still lets a press exactly on the
    // target through.
    const double halfWidth = std::max(0.0, mapping.widthToWorld(kHitMarginPixels));
    const double halfHeight = std::max(0.0, mapping.heightToWorld(kHitMarginPixels));
    if (std::fabs(point.m_x - target.x) > halfWidth || std::fabs(point.m_y - target.y) > halfHeight)
        return 0;
    setDragStart(point);
    setSelected(true);
    m_editState = kEditCustom;
    expireLabelTimers();
    return 1;
}

bool TargetPointVisualTool::dragCustom(Point point, Point, Mapping& mapping, const Plot&, std::int32_t) {
    const Rect& world = mapping.m_worldRectangle;
    // A world without extent has nothing to measure from: the target stays.
    if (world.m_width != 0.0 && world.m_height != 0.0) {
        setPinnedTextBoxLeftIndentPercent(std::fabs(world.m_x - point.m_x) / world.m_width);
        setPinnedTextBoxTopIndentPercent(std::fabs(world.m_y + world.m_height - point.m_y) / world.m_height);
    }
    setDragStart(point);
    return false;
}

void TargetPointVisualTool::addFixedOffsetScopesForGraphKind(std::int32_t graphKind) {
    VisualTool::addFixedOffsetScopesForGraphKind(graphKind);
    setSelected(true);
    m_editState = kEditBox;
    setInfoBoxDisplayRectanglePinned(kPinnedByDrag);
    Mapping none;
    positionsChanged(graphKind, 0, none);
    TextBoxPlacementPending = true;
    m_targetPending = true;
}
