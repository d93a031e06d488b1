/*
 * Translates between a tool's markers on the curve and the scopes of its coefficients, each a
 * text, a connect code and an offset. After a drag the position kinds are completed, in phase 2
 * the scopes are rebuilt from the markers, and then the coefficients are computed. A scope is tied
 * to a nearby result, to an end of the run, or to a plain coordinate. Anchors are tried out: the
 * label is written into the tool's scopes, the dependency evaluated, and the old text put back on
 * refusal. The helpers that look through the data step need gKvTestPtr to be set.
 */
#include "ToolDefinitionFields.h"

#include "ApplicationMessagePoster.h"
#include "CoefficientTestContext.h"
#include "CoordinateMapping.h"
#include "GraphKindTables.h"
#include "KvTest.h"
#include "KvTestStep.h"
#include "RunCurve.h"
#include "ScopeResolution.h"
#include "ToolSetup.h"
#include "ZendalDataNumber4.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <utility>

namespace {

// The snap distance on the screen; MakeScopeAxis turns it into units of the scope's axis.
constexpr double kSnapPixels = 10.0;

// Sent after the scopes have their new contents, so that whoever rebuilds the definition fields
// reads the finished state.
void PostRegenerate() {
    ApplicationMessagePoster::instance().postMessage(ZendalDataGuid(L"RegenerateCoefDefinitionFields"),
                                                     ApplicationMessagePoster::kApplicationMessage, {}, {}, {}, {},
                                                     {});
}

// Scope 0 gets the key Ofs1, any other Ofs2. The offset starts at zero and carries the data kind
// of the axis it is measured on.
CoefficientFieldPtr NewOffsetField(std::int32_t scopeIndex, std::int32_t axisKind) {
    return MakeCounted<CoefficientField>(scopeIndex == 0 ? L"Ofs1" : L"Ofs2", L"0", 1, ZendalDataNumber4(6), axisKind,
                                         0);
}

std::wstring ScopeText(const KvScope& scope) {
    return scope.field().toWideString();
}

void SetScopeText(KvScope& scope, const std::wstring& text) {
    scope.field().fromWideString(text);
}

void SetOffset(KvScope& scope, double offset) {
    // A scope without an offset field is left as it is; no field is made here.
    if (scope.fromOffset())
        scope.fromOffset()->setDouble(offset);
}

// The run's points and the snap distance, as both placements of a scope read them.
struct ScopeAxis {
    // May be null when no run is selected; coordinateAt then answers false and no sample counts as
    // near.
    KvRunPtr run;
    bool vertical = false;
    double marker = 0.0;
    double snap = 0.0;

    // The coordinate on the scope axis of the run's point at the sample index; false when not found.
    bool coordinateAt(std::int32_t graphKind, double index, double& coordinate) const {
        double x = 0.0;
        double y = 0.0;
        double third = 0.0;
        if (!run ||
            !RunValuesAtIndex(run->runId(), std::as_const(*run).samples(), graphKind, index, x, y, third))
            return false;
        // Left untouched when the run has no point at the index, so callers must look at the
        // return value first.
        coordinate = vertical ? y : x;
        return true;
    }
    bool nearSample(std::int32_t graphKind, double index) const {
        double coordinate = 0.0;
        // A distance equal to the snap distance still counts as near; a sample that is not found
        // does not.
        return coordinateAt(graphKind, index, coordinate) && std::fabs(coordinate - marker) <= snap;
    }
    bool nearFirst(std::int32_t graphKind) const { return nearSample(graphKind, 0.0); }
    bool nearLast(std::int32_t graphKind) const {
        // Converted to double before the subtraction: with no samples the unsigned size would
        // otherwise wrap round to a huge index instead of giving -1.
        return run && nearSample(graphKind, static_cast<double>(std::as_const(*run).samples().size()) - 1.0);
    }
};

ScopeAxis MakeScopeAxis(double x, double y, bool vertical, GraphAnnotation::Mapping& mapping) {
    ScopeAxis axis;
    axis.run = CurrentTestSelectedRun();
    axis.vertical = vertical;
    axis.marker = vertical ? y : x;
    // The absolute value matters, as no distance could ever be within a negative snap.
    axis.snap = std::fabs(vertical ? mapping.heightToWorld(kSnapPixels) : mapping.widthToWorld(kSnapPixels));
    return axis;
}

// The scope tied to the run's first or last sample.
void AtRunEnd(KvScope& scope, const std::wstring& stepText) {
    // Text, code and offset change together. An offset or a KbAdd left over from an earlier anchor
    // would otherwise be applied to the step number.
    SetScopeText(scope, stepText);
    scope.setConnectCode(0, L"KbAt");
    SetOffset(scope, kUnsetValue);
}

// The data step's results a scope of the tool may be anchored on: curve points with a value, none of
// the tool's own, of the offset's data kind.
std::vector<KvCoefficientPtr> AnchorCandidates(const VisualTool& tool, const KvScope& scope) {
    std::vector<KvCoefficientPtr> candidates;
    KvTestStep* const dataStep = gKvTestPtr->findDataStep();
    if (!dataStep || !dataStep->dataCoefficients() || !scope.fromOffset())
        return candidates;
    const std::int32_t kind = scope.fromOffset()->textType();
    for (const KvCoefficientPtr& candidate : *dataStep->dataCoefficients()) {
        if (!candidate || !candidate->marksCurvePoint() || !candidate->isValueSet() || !candidate->valueHolder() ||
            candidate->valueHolder()->textType() != kind)
            continue;
        // Compared by label and not by pointer, because scopes name their anchor by label: another
        // result with the label of one of the tool's own is left out too.
        const bool own = std::any_of(tool.m_coefficients.begin(), tool.m_coefficients.end(),
                                     [&](const KvCoefficientPtr& each) { return each->label() == candidate->label(); });
        if (!own)
            candidates.push_back(candidate);
    }
    return candidates;
}

// Every tool coefficient's scope at the index takes the text; the texts they had are answered.
std::vector<std::wstring> SetAnchorOnAll(VisualTool& tool, std::int32_t scopeIndex, const std::wstring& text) {
    std::vector<std::wstring> previous;
    for (const KvCoefficientPtr& coefficient : tool.m_coefficients) {
        const KvScopePtr scope = coefficient->getScope(scopeIndex);
        // A missing scope still adds an empty text, which keeps the list in step with
        // m_coefficients for RestoreAnchors.
        previous.push_back(scope ? ScopeText(*scope) : std::wstring());
        if (scope)
            SetScopeText(*scope, text);
    }
    return previous;
}

void RestoreAnchors(VisualTool& tool, std::int32_t scopeIndex, const std::vector<std::wstring>& texts) {
    // Texts are matched by position, so the tool's coefficient list must not change between
    // SetAnchorOnAll and this call.
    for (std::size_t i = 0; i < tool.m_coefficients.size() && i < texts.size(); ++i)
        if (const KvScopePtr scope = tool.m_coefficients[i]->getScope(scopeIndex))
            SetScopeText(*scope, texts[i]);
}

// The data step's first result of that label; empty when there is none.
KvCoefficientPtr FindResultByLabel(const std::wstring& label) {
    KvTestStep* const dataStep = gKvTestPtr->findDataStep();
    if (!dataStep || !dataStep->dataCoefficients())
        return {};
    for (const KvCoefficientPtr& each : *dataStep->dataCoefficients())
        if (each && each->label() == label)
            return each;
    return {};
}

// Both callers write the anchor into the tool's scopes before asking, and put a text back when the
// answer is no. The evaluation works on a copy, so the candidate's label cannot be altered by it.
bool MayAnchorOn(const std::wstring& label, const std::wstring& anchor) {
    std::wstring dependency = anchor;
    return EvaluateDependentCoefficient(label, dependency);
}

} // namespace

// A kind found on neither axis also gives kAnchorByY; only a match with the horizontal kind gives
// kAnchorByX.
std::int32_t AnchorCodeForKind(std::int32_t graphKind, std::int32_t dataKind) {
    return dataKind == GraphHorizontalDataKind(graphKind) ? GraphAnnotation::kAnchorByX : GraphAnnotation::kAnchorByY;
}

// ---- anchors of the positions

std::int32_t VisualTool::setAnchorsForGraphKind(std::int32_t graphKind) {
    // The start position's kinds decide for both ends. The vertical test comes second, so y wins
    // when both axes match; when neither does, the anchors stay as they were. The vertical kind is
    // returned in each case.
    if (GraphHorizontalDataKind(graphKind) == m_startPosition.xKind)
        m_startPosition.anchor = m_endPosition.anchor = kAnchorByX;
    const std::int32_t vertical = GraphVerticalDataKind(graphKind);
    if (vertical == m_startPosition.yKind)
        m_startPosition.anchor = m_endPosition.anchor = kAnchorByY;
    return vertical;
}

void VisualTool::completePositionKinds(std::int32_t graphKind) {
    const auto complete = [](const CurvePosition& position) {
        return position.anchor != 0 && position.xKind != 0 && position.yKind != 0;
    };
    // One incomplete position is enough to go on, and the kinds of all three are then overwritten,
    // including those that were complete.
    if (complete(m_pointPosition) && complete(m_startPosition) && complete(m_endPosition))
        return;
    const KvCoefficient* const coefficient = first();
    const KvScopePtr scope = coefficient ? coefficient->getScope(0) : KvScopePtr();
    if (!scope || !scope->fromOffset())
        return;
    const std::int32_t kind = scope->fromOffset()->textType();
    for (CurvePosition* position : {&m_pointPosition, &m_startPosition, &m_endPosition})
        position->xKind = position->yKind = kind;
    // The point is always anchored by y, while the start and the end keep an anchor they already
    // have and get one from the kind only where it is 0.
    m_pointPosition.anchor = kAnchorByY;
    for (CurvePosition* position : {&m_startPosition, &m_endPosition})
        if (position->anchor == 0)
            position->anchor = AnchorCodeForKind(graphKind, kind);
}

void VisualTool::refreshAnchorsFromScope(std::int32_t graphKind) {
    const KvCoefficient* const coefficient = first();
    const KvScopePtr scope = coefficient ? coefficient->getScope(0) : KvScopePtr();
    if (!scope || !scope->fromOffset())
        return;
    const std::int32_t kind = scope->fromOffset()->textType();
    // Only the start is looked at. Otherwise both ends take the kind of the scope's offset, and
    // their anchors are replaced even when set, which completePositionKinds does not do.
    if (kind == m_startPosition.xKind && kind == m_startPosition.yKind)
        return;
    for (CurvePosition* position : {&m_startPosition, &m_endPosition}) {
        position->xKind = position->yKind = kind;
        position->anchor = AnchorCodeForKind(graphKind, kind);
    }
}

void VisualTool::computeOnSelectedRun() {
    const KvRunPtr run = CurrentTestSelectedRun();
    if (!gKvTestPtr || !run)
        return;
    // Each coefficient is handed its own new id object and sample list. Without a test or a
    // selected run the loop is not reached and earlier results stay.
    for (const KvCoefficientPtr& coefficient : m_coefficients)
        coefficient->compute(MakeCounted<ZendalDataGuid>(run->runId()),
                             MakeCounted<CoefficientSampleList>(std::as_const(*run).samples()));
}

void VisualTool::regenerateAfterDrag(std::int32_t graphKind, std::int32_t phase, Mapping& mapping) {
    // Must come first: the rebuilding below reads the axis from the start's anchor and would treat
    // an anchor of 0 as horizontal.
    completePositionKinds(graphKind);
    if (phase == 2)
        RegenerateToolDefinitionFields(*this, graphKind, 2, mapping);
    // Comes last, so that in phase 2 the results follow the rebuilt scopes; in other phases the
    // scopes are unchanged and only the results are renewed.
    computeOnSelectedRun();
}

// A successful choice sets every coefficient's scope and ends the cycle; only a wrap-around goes on to
// the next coefficient, which would otherwise walk on from the anchor just chosen.
void VisualTool::assignNextAnchor(std::int32_t scopeIndex) {
    for (const KvCoefficientPtr& coefficient : m_coefficients) {
        const KvScopePtr scope = coefficient->getScope(scopeIndex);
        if (!scope)
            continue;
        if (!gKvTestPtr->findDataStep())
            continue;
        // Holds the label of the present anchor while the loop below is still looking for it.
        // Empty means that the next candidate may be tried, which is so from the start when
        // switchAtToAdd answers false.
        std::wstring current;
        if (scope->switchAtToAdd())
            current = ScopeText(*scope);
        const std::vector<KvCoefficientPtr> candidates = AnchorCandidates(*this, *scope);
        for (const KvCoefficientPtr& candidate : candidates) {
            // Passes over the candidates up to and including the present anchor. With A, B, C and
            // the present anchor B, A is skipped, B clears the text and C is tried.
            if (!current.empty()) {
                if (candidate->label() == current)
                    current.clear();
                continue;
            }
            const std::wstring kept = ScopeText(*scope);
            SetAnchorOnAll(*this, scopeIndex, candidate->label());
            if (MayAnchorOn(coefficient->label(), candidate->label())) {
                PrepareAnnotationsForDrawing();
                PostRegenerate();
                return;
            }
            RestoreAnchors(*this, scopeIndex, std::vector<std::wstring>(m_coefficients.size(), kept));
        }
        // Reached when no candidate was accepted: the present anchor was the last one, it is no
        // longer among the candidates, or those after it were refused. The choice then wraps round
        // to the first.
        if (candidates.empty())
            continue;
        SetScopeText(*scope, candidates.front()->label());
        PrepareAnnotationsForDrawing();
        PostRegenerate();
    }
}

// ---- scopes from the markers

void RegenerateToolDefinitionFields(VisualTool& tool, std::int32_t graphKind, std::int32_t phase,
                                    GraphAnnotation::Mapping& mapping) {
    const KvRunPtr run = CurrentTestSelectedRun();
    if (gKvTestPtr && run) {
        // The start's anchor settles the axis for both ends, and the end takes over the same data
        // kind even if it had another.
        const bool vertical = tool.m_startPosition.anchor == GraphAnnotation::kAnchorByY;
        const std::int32_t axisKind = vertical ? GraphVerticalDataKind(graphKind) : GraphHorizontalDataKind(graphKind);
        if (vertical)
            tool.m_startPosition.yKind = tool.m_endPosition.yKind = axisKind;
        else
            tool.m_startPosition.xKind = tool.m_endPosition.xKind = axisKind;

        static constexpr const wchar_t* kScopeKeys[] = {L"BeginAtFixedOfs", L"EndAtFixedOfs"};
        // First pass: the scopes are replaced by new ones that keep only their texts. Earlier
        // connect codes and offsets are gone, and the second pass sets them from the markers.
        for (const KvCoefficientPtr& coefficient : tool.m_coefficients) {
            const std::int32_t count = std::min(coefficient->scopeCount(), 2);
            // Copied out before clearScopes, which drops the scopes they are read from. At most
            // two are carried over.
            std::vector<std::wstring> texts;
            for (std::int32_t i = 0; i < count; ++i)
                texts.push_back(ScopeText(*coefficient->getScope(i)));
            coefficient->clearScopes();
            for (std::int32_t i = 0; i < count; ++i) {
                auto scope = MakeCounted<KvScope>(kScopeKeys[i], texts[static_cast<std::size_t>(i)], 1, 4, 8);
                scope->setNextOffset(NewOffsetField(i, axisKind));
                scope->setConnectCode(0, L"KbAt");
                coefficient->addScope(scope);
            }
        }

        // The second pass starts only when all coefficients have their new scopes, because
        // snapping one writes into the scopes of the whole tool. Once a multi-run tool coefficient
        // has been met, snapping stays off for it and those after it.
        bool snappingAllowed = true;
        for (const KvCoefficientPtr& coefficient : tool.m_coefficients) {
            if (coefficient->isMultiRunTool())
                snappingAllowed = false;
            for (std::int32_t i = 0; i < 2; ++i) {
                const KvScopePtr scope = coefficient->getScope(i);
                if (!scope)
                    continue;
                const CurvePosition& position = i == 0 ? tool.m_startPosition : tool.m_endPosition;
                double x = 0.0;
                double y = 0.0;
                double third = 0.0;
                // Where the run has no point at the marker's index, the scope keeps its text with
                // the fresh zero offset.
                if (!RunValuesAtIndex(run->runId(), std::as_const(*run).samples(), graphKind,
                                      position.sampleIndex, x, y, third))
                    continue;
                if (!scope->fromOffset()) {
                    scope->setNextOffset(NewOffsetField(i, axisKind));
                    scope->setConnectCode(0, L"KbAt");
                }
                // On the anchored axis the marker's own coordinate replaces the curve's, so a
                // marker that lies between samples is not pulled to the curve's value.
                if (tool.m_startPosition.anchor == GraphAnnotation::kAnchorByY)
                    y = position.y;
                else if (tool.m_startPosition.anchor == GraphAnnotation::kAnchorByX)
                    x = position.x;
                SetScopeFromPosition(tool, coefficient->label(), i, scope, x, y, graphKind, vertical, mapping,
                                     snappingAllowed);
            }
        }
        PostRegenerate();
    }
    // Done even without a test or a run. Only the states 0 and 1 become 3 at phase 2; any other
    // state is kept.
    const std::int32_t pinned = tool.getInfoBoxDisplayRectanglePinned();
    if (phase == 2 && (pinned == 0 || pinned == 1))
        tool.setInfoBoxDisplayRectanglePinned(3);
}

// The scope's own edit flag decides: when set, the offset is measured from the present anchor,
// otherwise a new place is looked for near the marker. Without a data step the second way is taken
// as well; it then finds no candidates and goes on to the run's ends or the plain coordinate.
void SetScopeFromPosition(VisualTool& tool, const std::wstring&, std::int32_t scopeIndex, const KvScopePtr& scope,
                          double x, double y, std::int32_t graphKind, bool vertical, GraphAnnotation::Mapping& mapping,
                          bool snappingAllowed) {
    const std::int32_t bit = scopeIndex == 0 ? GraphAnnotation::kFlagScope0Added : GraphAnnotation::kFlagScope1Added;
    if (!gKvTestPtr->findDataStep() || (tool.getEditFlags() & bit) == 0)
        SnapScopeToNearbyResult(tool, scopeIndex, scope, x, y, graphKind, vertical, mapping, snappingAllowed);
    else
        ComputeScopeOffsetFromAnchor(tool, scopeIndex, scope, x, y, graphKind, vertical, mapping, snappingAllowed);
}

void ComputeScopeOffsetFromAnchor(VisualTool&, std::int32_t, const KvScopePtr& scope, double x, double y,
                                  std::int32_t graphKind, bool vertical, GraphAnnotation::Mapping& mapping, bool) {
    const ScopeAxis axis = MakeScopeAxis(x, y, vertical, mapping);
    // Stands when the scope has no anchor, or when the anchor's label or its point on the curve is
    // not found.
    double offset = axis.marker;
    if (scope->switchAtToAdd()) {
        const KvCoefficientPtr anchor = FindResultByLabel(ScopeText(*scope));
        double anchorCoordinate = 0.0;
        if (anchor && axis.coordinateAt(graphKind, anchor->getResultIndex(), anchorCoordinate)) {
            // The sign goes into the connect code and the offset stays positive: a marker at 12
            // with its anchor at 15 gives a distance of -3, so KbSubtract with 3.
            const double distance = axis.marker - anchorCoordinate;
            scope->setConnectCode(0, distance >= 0.0 ? L"KbAdd" : L"KbSubtract");
            offset = std::fabs(distance);
        }
    }
    // An end of the run takes precedence over the anchor. The last sample is tested after the
    // first, so it wins when both lie within the snap distance.
    if (axis.nearFirst(graphKind)) {
        AtRunEnd(*scope, FirstStepNumberText());
        // Needed besides AtRunEnd: the final SetOffset writes this variable, and would otherwise
        // put the marker's offset back.
        offset = kUnsetValue;
    }
    if (axis.nearLast(graphKind)) {
        AtRunEnd(*scope, LastStepNumberText());
        offset = kUnsetValue;
    }
    SetOffset(*scope, offset);
}

void SnapScopeToNearbyResult(VisualTool& tool, std::int32_t scopeIndex, const KvScopePtr& scope, double x, double y,
                             std::int32_t graphKind, bool vertical, GraphAnnotation::Mapping& mapping,
                             bool snappingAllowed) {
    const ScopeAxis axis = MakeScopeAxis(x, y, vertical, mapping);
    if (snappingAllowed) {
        const KvCoefficientPtr firstCoefficient = tool.coefficientAt(0);
        // Takes the first candidate in the data step's order that is near and accepted, not the
        // nearest. With the marker at 10 and a snap of 0.5, a result at 10.4 listed before one at
        // 10.1 is chosen.
        for (const KvCoefficientPtr& candidate : AnchorCandidates(tool, *scope)) {
            double coordinate = 0.0;
            if (!axis.coordinateAt(graphKind, candidate->getResultIndex(), coordinate) ||
                std::fabs(coordinate - axis.marker) > axis.snap)
                continue;
            const std::vector<std::wstring> previous = SetAnchorOnAll(tool, scopeIndex, candidate->label());
            // Asked for the tool's first coefficient only; its answer holds for all of them.
            if (MayAnchorOn(firstCoefficient->label(), candidate->label())) {
                for (const KvCoefficientPtr& coefficient : tool.m_coefficients) {
                    if (const KvScopePtr each = coefficient->getScope(scopeIndex)) {
                        // The scope then lies on the result itself and not where the marker was
                        // dropped, so the marker's small distance is discarded.
                        SetOffset(*each, 0.0);
                        each->setConnectCode(0, L"KbAdd");
                    }
                }
                return;
            }
            RestoreAnchors(tool, scopeIndex, previous);
        }
        // Results come before the run's ends. Here the first sample wins when both ends are near,
        // since the function returns at once.
        if (axis.nearFirst(graphKind))
            return AtRunEnd(*scope, FirstStepNumberText());
        if (axis.nearLast(graphKind))
            return AtRunEnd(*scope, LastStepNumberText());
    }
    const double sign = AxisSignForGraphKind(graphKind, CoefficientTestContext::current().loadDirection(), vertical ? 1 : 0);
    // The unset value is passed on unchanged, since multiplied by -1 it would no longer be
    // recognised. A marker at -12 on an axis with sign -1 is stored as 12.
    SetOffset(*scope, axis.marker == kUnsetValue ? axis.marker : axis.marker * sign);
}

// A result is shown when its data kind lies on either axis of the graph. In a test that can be
// edited all four modes follow that; otherwise, and for multi-run tools, only the third does. A
// kind on neither axis thus gives four times No in the first case, and No, No, No, Yes in the
// second.
void SetCoefficientDisplayModes(const KvCoefficientPtr& coefficient, std::int32_t graphKind, std::int32_t dataKind) {
    const bool onAxis = dataKind == GraphHorizontalDataKind(graphKind) || dataKind == GraphVerticalDataKind(graphKind);
    const std::wstring shown = onAxis ? L"Yes" : L"No";
    if (CanEditCurrentTest() && !coefficient->isMultiRunTool())
        coefficient->setDisplayModes(shown, shown, shown, shown);
    else
        coefficient->setDisplayModes(L"No", L"No", shown, L"Yes");
}
