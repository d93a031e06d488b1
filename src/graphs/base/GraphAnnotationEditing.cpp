/*
 * Turns pointer presses, moves and releases into edits of one annotation: a position on the curve,
 * its box, or a tool still being placed. The press finds what was hit and keeps it in m_editState,
 * the moves act by that state and the release clears it, so the calls must come in that order.
 * AnnotationDragPhase runs beside it: 1 after a marker press, 2 once a position has moved, 3 after
 * the release. Dragged positions are looked up on the selected run's curve, and the anchor kind
 * decides whether that lookup goes by x or by y.
 */
#include "GraphAnnotation.h"

#include "AnnotationEditingSeams.h"
#include "ApplicationMessagePoster.h"
#include "KvRun.h"
#include "KvTest.h"
#include "RedrawRequest.h"
#include "RequestRedraw.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using Point = GraphAnnotation::Point;
using Rect = GraphAnnotation::Rect;

// The hit margin, half of it on each side of a rectangle.
constexpr double kHitMarginPixels = 10.0;
// Moves this close to the press do not place a new tool yet.
constexpr double kDeadZonePixels = 5.0;

void Post(const wchar_t* id, const std::wstring& text = {}) {
    ApplicationMessagePoster::instance().postMessage(ZendalDataGuid(id), ApplicationMessagePoster::kApplicationMessage,
                                                     text, {}, {}, {}, {});
}

// The edges count as inside, so a rectangle of zero size is still hit by a point exactly on its
// corner.
bool Hits(const Rect& rect, Point point) {
    return rect.m_x <= point.m_x && point.m_x <= rect.m_x + rect.m_width && rect.m_y <= point.m_y &&
           point.m_y <= rect.m_y + rect.m_height;
}

double DistanceToCentre(const Rect& rect, Point point) {
    return std::hypot(point.m_x - (rect.m_x + rect.m_width / 2.0), point.m_y - (rect.m_y + rect.m_height / 2.0));
}

// The first run of the current test with the selection mark; empty without a test or such a run.
KvRunPtr SelectedRun() {
    return CurrentTestSelectedRun();
}

} // namespace

// When the test may not be edited, a fixed annotation is still allowed and its own lock is not
// asked. When the test may be edited, the lock refuses just a selected annotation, so a press can
// still select a locked one.
GraphAnnotation::Permission GraphAnnotation::editPermission() const {
    if (!CurrentTestEditAllowed())
        return isFixed() ? Permission::Allowed : Permission::Refused;
    if (m_selected && isLockedFromEditing())
        return Permission::Refused;
    return Permission::Allowed;
}

// Returns 2, the value pointerDown also gives for a marker press it has handled.
std::int32_t GraphAnnotation::refuseLocked() const {
    Post(L"PermanentError", ZendiTextManager::instance().phraseText(L"TestIsLocked"));
    return 2;
}

// The margin is converted from pixels to world units, so it looks the same at any zoom: 5 pixels
// on each side.
GraphAnnotation::Rect GraphAnnotation::hitRect(const Rect& rect, Mapping& mapping) const {
    const double dx = mapping.widthToWorld(kHitMarginPixels);
    const double dy = mapping.heightToWorld(kHitMarginPixels);
    Rect grown;
    grown.m_x = rect.m_x - dx / 2.0;
    grown.m_y = rect.m_y - dy / 2.0;
    grown.m_width = rect.m_width + dx;
    grown.m_height = rect.m_height + dy;
    // A negative size after growing would make Hits fail everywhere, so the result falls back to a
    // default rectangle at the original corner.
    if (grown.m_width < 0.0 || grown.m_height < 0.0) {
        grown = Rect();
        grown.m_x = rect.m_x;
        grown.m_y = rect.m_y;
    }
    return grown;
}

// Phase 1 means pressed but not yet moved. pointerUp relies on it to leave the position alone
// after a plain click.
void GraphAnnotation::startPositionDrag(Point point, std::int32_t state) {
    m_dragStart = point;
    m_editState = state;
    expireLabelTimers();
    AnnotationDragPhase = 1;
}

// Splits the grown box into equal bands, with y rising upwards, so the first coefficient is the
// top line. With three lines, bottom 0 and height 30, y 25 gives coefficient 0, y 15 gives 1 and y
// 5 gives 2. A point exactly on a border belongs to the lower band for two lines and to the upper
// one for three.
KvCoefficientPtr GraphAnnotation::coefficientOfLine(Point point, const Rect& grownBox) const {
    const double bottom = grownBox.m_y;
    const double height = grownBox.m_height;
    switch (shownCoefficientCount()) {
    case 1:
        return graphCoefficientFrom(0);
    case 2:
        return point.m_y > bottom + height / 2.0 ? graphCoefficientFrom(0) : graphCoefficientFrom(1);
    case 3:
        if (point.m_y < bottom + height / 3.0)
            return graphCoefficientFrom(2);
        if (point.m_y < bottom + 2.0 * height / 3.0)
            return graphCoefficientFrom(1);
        return graphCoefficientFrom(0);
    default:
        return {};
    }
}

std::int32_t GraphAnnotation::pointerDown(Point point, Point downPoint, Mapping& mapping, const Plot& plot,
                                          std::int32_t graphKind) {
    // Asked before anything below changes m_selected, because the answer depends on it.
    const bool allowed = editPermission() == Permission::Allowed;

    // The order of the tests is the priority where rectangles overlap: point marker, range tabs,
    // then the box. Markers are tested just while the annotation is selected; otherwise a press on
    // the same spot goes to the box or beyond it.
    if (m_selected && pointMarkerCount() >= 1 && Hits(hitRect(m_pointMarkerRect, mapping), point)) {
        if (!allowed)
            return refuseLocked();
        setSelected(true);
        startPositionDrag(point, kEditPoint);
        markCoefficientsChanged();
        return 2;
    }

    if (m_selected) {
        // The distance from the press to the centre of a tab it hits.
        const auto tabHit = [&](std::int32_t needed, const Rect& tab) -> std::optional<double> {
            if (rangeMarkerCount() < needed)
                return std::nullopt;
            const Rect grown = hitRect(tab, mapping);
            if (!Hits(grown, point))
                return std::nullopt;
            return DistanceToCentre(grown, point);
        };
        const std::optional<double> startHit = tabHit(1, m_startMarkerRect);
        if (startHit && !allowed)
            return refuseLocked();
        const std::optional<double> endHit = tabHit(2, m_endMarkerRect);
        if (endHit && !allowed)
            return refuseLocked();
        if (startHit || endHit) {
            // When both tabs are hit, the one whose centre is nearer wins, and a tie goes to the
            // end tab. With distances 3 to the start and 2 to the end, the end is dragged.
            const bool end = endHit && (!startHit || *endHit <= *startHit);
            m_selected = true;
            CurrentRedrawRequest().setPending();
            startPositionDrag(point, end ? kEditEnd : kEditStart);
            // The flags note which scopes switchAtToAdd reported as switched; pointerUp takes the
            // flag of the dragged marker away again.
            if (const KvCoefficientPtr first = coefficientAt(0)) {
                if (const KvScopePtr scope = first->getScope(0); scope && scope->switchAtToAdd())
                    m_editFlags |= kFlagScope0Added;
                if (const KvScopePtr scope = first->getScope(1); scope && scope->switchAtToAdd())
                    m_editFlags |= kFlagScope1Added;
            }
            markCoefficientsChanged();
            return 2;
        }
    }

    const Rect box = hitRect(m_boxRect, mapping);
    if (!Hits(box, point))
        return hitOutsideBox(point, downPoint, mapping, plot, graphKind);
    if (!allowed)
        return refuseLocked();
    // While a test is being edited, a press on the box chooses a coefficient instead of starting a
    // drag. The label of the pressed line is posted, or an empty text when no coefficient belongs
    // to it.
    if (IsTestEditingActive() && graphCoefficientFrom(0)) {
        const KvCoefficientPtr picked = coefficientOfLine(point, box);
        Post(L"UseCoefChoiceForSomething", picked ? picked->label() : std::wstring());
        return 2;
    }
    // A box drag does not go through startPositionDrag: the drag phase keeps its value and the
    // coefficients are not marked as changed, since moving the box alters no curve position.
    m_dragStart = point;
    m_selected = true;
    CurrentRedrawRequest().setPending();
    m_editState = kEditBox;
    expireLabelTimers();
    return 1;
}

// Shared end of a marker move. The caller must have stored the new position already, because
// positionsChanged is told of the change here. Phase 2 lets pointerUp know that there was a real
// move.
void GraphAnnotation::finishMove(Point point, Mapping& mapping, std::int32_t graphKind) {
    m_lastDragPoint = point;
    positionsChanged(graphKind, 2, mapping);
    AnnotationDragPhase = 2;
    markCoefficientsChanged();
}

bool GraphAnnotation::movePlacing(Point point, Point downPoint, Mapping& mapping, const Plot& plot,
                                  std::int32_t graphKind, std::int32_t dragging) {
    // The distance is measured in world units and then converted to pixels for the comparison.
    // Exactly 5 pixels still counts as no move; with dragging 0 the dead zone is not applied. True
    // is returned inside it as well, so the move counts as handled.
    const double moved = std::hypot(point.m_x - downPoint.m_x, point.m_y - downPoint.m_y);
    if (dragging != 0 && mapping.lengthToScreen(moved) <= kDeadZonePixels)
        return true;
    const CurvePosition located = locateRangePosition(point, plot, graphKind, mapping);
    // An anchor of 0 means that no position was located; the stored positions then stay as they
    // were.
    const bool found = located.anchor != 0;
    if (dragsRangeEnds()) {
        const std::int32_t startKind = m_startPosition.anchor;
        if (found) {
            (rangeMarkerCount() > 1 ? m_endPosition : m_startPosition) = located;
            m_lastDragPoint = point;
        }
        if (rangeMarkerCount() > 1 && m_startPosition.anchor != startKind)
            m_endPosition.anchor = m_startPosition.anchor;
        // On the first placing move both ends land on the same spot, so the range grows from
        // there. Phase 2 is set below, which keeps later moves of the gesture from collapsing the
        // range again.
        if (found && placesBothRangeEndsOnFirstMove() && AnnotationDragPhase == 1) {
            m_startPosition = located;
            m_endPosition = located;
        }
    } else if (found) {
        m_pointPosition = located;
        m_lastDragPoint = point;
    }
    positionsChanged(graphKind, 2, mapping);
    AnnotationDragPhase = 2;
    markCoefficientsChanged();
    return true;
}

// Moves the box by the step since the last call, not since the press, and stores its place as
// indents so that it is kept relative to the world bounds.
bool GraphAnnotation::moveBox(Point point, Mapping& mapping) {
    setInfoBoxDisplayRectanglePinned(kPinnedByDrag);
    m_boxRect.m_x += point.m_x - m_dragStart.m_x;
    m_boxRect.m_y += point.m_y - m_dragStart.m_y;
    const Vector3D& origin = mapping.m_bounds.corner();
    const double extentX = mapping.m_bounds.sizeX();
    const double extentY = mapping.m_bounds.sizeY();
    // A world without extent has no place to measure from: the indents stay.
    if (extentX != 0.0 && extentY != 0.0) {
        // The indents run from the left and top edges to the centre of the box and are fractions,
        // not hundredths. With origin 0 and extent 200, a box at x 40 of width 20 has its centre
        // at 50 and gets 0.25.
        const double left = std::fabs(origin.x() - (m_boxRect.m_x + m_boxRect.m_width / 2.0)) / extentX;
        const double top =
            std::fabs(origin.y() + extentY - (m_boxRect.m_y + m_boxRect.m_height / 2.0)) / extentY;
        setPinnedInfoBoxLeftIndentPercent(left);
        setPinnedInfoBoxTopIndentPercent(top);
    }
    // The next step is measured from here; without this, each move would add the earlier distance
    // again.
    m_dragStart = point;
    Post(L"UpdateVisibleFields");
    return true;
}

bool GraphAnnotation::pointerMove(Point point, Point downPoint, Mapping& mapping, const Plot& plot,
                                  std::int32_t graphKind, std::int32_t dragging) {
    if (!m_selected || isLockedFromEditing())
        return false;
    // The position drags need a selected run to look the curve up in. Without one they fall
    // through to false, while box and custom drags still work.
    const bool hasRun = static_cast<bool>(SelectedRun());
    if (m_editState == kEditPlacing && hasRun)
        return movePlacing(point, downPoint, mapping, plot, graphKind, dragging);
    if (m_editState == kEditPoint && pointMarkerCount() >= 1 && hasRun) {
        m_pointPosition = locatePointPosition(point, plot, graphKind, mapping);
        finishMove(point, mapping, graphKind);
        return true;
    }
    if (m_editState == kEditStart && rangeMarkerCount() >= 1 && hasRun) {
        m_startPosition = locateRangePosition(point, plot, graphKind, mapping);
        // Both ends of a range share one anchor kind, so whichever end is dragged hands its kind
        // to the other.
        m_endPosition.anchor = m_startPosition.anchor;
        finishMove(point, mapping, graphKind);
        return true;
    }
    if (m_editState == kEditEnd && rangeMarkerCount() >= 2 && hasRun) {
        m_endPosition = locateRangePosition(point, plot, graphKind, mapping);
        m_startPosition.anchor = m_endPosition.anchor;
        finishMove(point, mapping, graphKind);
        return true;
    }
    if (m_editState == kEditBox)
        return moveBox(point, mapping);
    if (m_editState == kEditCustom) {
        dragCustom(point, downPoint, mapping, plot, graphKind);
        return true;
    }
    return false;
}

bool GraphAnnotation::pointerUp(Point point, Point downPoint, Mapping& mapping, const Plot& plot,
                                std::int32_t graphKind) {
    // A press can select a locked annotation and start a box drag, although pointerMove then
    // refuses to move it. That drag must still be ended here, or kEditBox would remain set after
    // the release.
    if (isLockedFromEditing()) {
        if (m_editState != kEditBox)
            return false;
        AnnotationDragPhase = 3;
        m_editState = kEditNone;
        return true;
    }
    switch (m_editState) {
    case kEditPlacing:
        positionsChanged(graphKind, 3, mapping);
        AnnotationDragPhase = 3;
        markCoefficientsChanged();
        m_editState = kEditNone;
        return true;
    case kEditPoint:
    case kEditStart:
    case kEditEnd: {
        const std::int32_t state = m_editState;
        // Repeats the move at the release point so that the final position matches it. This must
        // happen before m_editState is cleared, because pointerMove chooses its action by that
        // state. After a press without a move the phase is still 1 and the position stays
        // untouched.
        if (AnnotationDragPhase == 2)
            pointerMove(point, downPoint, mapping, plot, graphKind, 1);
        AnnotationDragPhase = 3;
        m_editFlags &= ~(state == kEditEnd ? kFlagScope1Added : kFlagScope0Added);
        // The press expired the label timers; the released marker's label now gets its time
        // afresh.
        Timer& timer = state == kEditPoint ? m_pointLabelTimer : state == kEditStart ? m_startLabelTimer : m_endLabelTimer;
        timer.start(kLabelSeconds);
        m_editState = kEditNone;
        return true;
    }
    case kEditBox:
        AnnotationDragPhase = 3;
        m_editState = kEditNone;
        return true;
    default:
        return false;
    }
}

// ---- locating a dragged position

bool GraphAnnotation::keepsXAnchor(Point point, Mapping& mapping) const {
    const Rect& world = mapping.m_worldRectangle;
    return point.m_y <= world.m_y || point.m_x >= world.m_x;
}

bool GraphAnnotation::keepsYAnchor(Point point, Mapping& mapping) const {
    const Rect& world = mapping.m_worldRectangle;
    return point.m_x <= world.m_x || point.m_y >= world.m_y;
}

// The anchor of the result is taken from m_startPosition, not from the lookup, so callers must
// settle the start anchor first. Without a selected run the result is a default position.
CurvePosition GraphAnnotation::locateOnSelectedRun(Point point, std::int32_t graphKind,
                                                   std::int32_t anchorKind) const {
    const KvRunPtr run = SelectedRun();
    if (!run)
        return {};
    CurvePosition located = anchorKind == kAnchorByY ? run->curvePositionAtY(point.m_x, point.m_y, graphKind)
                                                     : run->curvePositionAtX(point.m_x, point.m_y, graphKind);
    located.anchor = m_startPosition.anchor;
    return located;
}

CurvePosition GraphAnnotation::locatePointPosition(Point point, const Plot&, std::int32_t graphKind, Mapping&) {
    m_pointPosition.anchor = kAnchorByY;
    return locateOnSelectedRun(point, graphKind, kAnchorByY);
}

CurvePosition GraphAnnotation::locateRangePosition(Point point, const Plot&, std::int32_t graphKind,
                                                   Mapping& mapping) {
    // The kind is settled before the lookup, because it selects the axis searched and is copied
    // into the result.
    if (mayChangeAnchorKind()) {
        if (m_startPosition.anchor == kAnchorByY)
            m_startPosition.anchor = keepsYAnchor(point, mapping) ? kAnchorByY : kAnchorByX;
        else
            m_startPosition.anchor = keepsXAnchor(point, mapping) ? kAnchorByX : kAnchorByY;
    }
    return locateOnSelectedRun(point, graphKind, m_startPosition.anchor);
}
