/*
 * Presents a group of coefficients on the graph as one annotation. Questions go to the first
 * coefficient, with a fallback when there is none, while setters write to every coefficient so
 * that they stay in step. The marker positions held by the base class decide which axis the tool's
 * labels, value texts and scopes refer to. Drag edits turn the dragged point into a coefficient
 * setting, pass it through the same setters and then post a message about the visible fields.
 */
#include "VisualTool.h"

#include "ApplicationMessagePoster.h"
#include "CoefficientTestContext.h"
#include "GraphKindTables.h"
#include "KvTest.h"
#include "LayoutHost.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "RunCurve.h"
#include "ToolCurveMemo.h"
#include "ToolSetup.h"
#include "WideTextFormat.h"
#include "ZendalDisplayFormatManager.h"
#include "ZendalOSServices.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Drags divide by the height of the series range, so a range no larger than this is refused as
// flat.
constexpr double kFlatRange = 5e-8;

void PostFieldsMessage(const wchar_t* id) {
    ApplicationMessagePoster::instance().postMessage(ZendalDataGuid(id), ApplicationMessagePoster::kApplicationMessage,
                                                     {}, {}, {}, {}, {});
}

std::wstring FormatByKind(double value, std::int32_t kind) {
    return ZendalDisplayFormatManager::instance().formatByKind(value, kind);
}

} // namespace

VisualTool::VisualTool(const Rect& bounds, CurvePosition firstPosition, CurvePosition secondPosition)
    : GraphAnnotation(bounds, std::move(firstPosition), std::move(secondPosition)) {}

VisualTool::~VisualTool() = default;

// Null for a tool with no coefficients yet; callers here either test it or go through ask(). The
// tool's list keeps ownership.
KvCoefficient* VisualTool::first() const {
    return m_coefficients.empty() ? nullptr : m_coefficients.front().get();
}

// The fallback is what an empty tool reports, so each caller picks a value its own callers can
// live with, such as 1 for a text height in rows. The question is a pointer to an interface
// member, so the coefficient's own override answers.
template <class Result, class... Params, class... Args>
Result VisualTool::ask(Result (ICoefficientOrVisualTool::*question)(Params...) const, Result fallback,
                       Args&&... args) const {
    const ICoefficientOrVisualTool* const coefficient = first();
    return coefficient ? (coefficient->*question)(std::forward<Args>(args)...) : fallback;
}

// The arguments are handed on as they are, not forwarded: a forwarded string could be moved into
// the first coefficient and reach the others empty. The list must hold no null pointers, as
// nothing here tests for them.
template <class... Params, class... Args>
void VisualTool::passToAll(void (KvCoefficient::*setter)(Params...), Args&&... args) {
    for (const KvCoefficientPtr& coefficient : m_coefficients)
        (coefficient.get()->*setter)(args...);
}

// ---- forwarding

bool VisualTool::attachToDataStep() {
    // Taken first: adding may touch the tool's own list.
    std::vector<KvCoefficientPtr> coefficients;
    for (std::int32_t index = 0; index < coefficientCount(); ++index)
        coefficients.push_back(coefficientAt(index));
    for (const KvCoefficientPtr& coefficient : coefficients)
        AddCoefficientToDataStep(coefficient);
    return false;
}

std::int32_t VisualTool::getInfoBoxDisplayRectanglePinned() const {
    return ask(&ICoefficientOrVisualTool::getInfoBoxDisplayRectanglePinned, 0);
}

void VisualTool::setInfoBoxDisplayRectanglePinned(std::int32_t pinned) {
    passToAll(&KvCoefficient::setInfoBoxDisplayRectanglePinned, pinned);
}

double VisualTool::getPinnedInfoBoxTopIndentPercent() const {
    return ask(&ICoefficientOrVisualTool::getPinnedInfoBoxTopIndentPercent, 0.0);
}

void VisualTool::setPinnedInfoBoxTopIndentPercent(double percent) {
    passToAll(&KvCoefficient::setPinnedInfoBoxTopIndentPercent, percent);
}

double VisualTool::getPinnedTextBoxTopIndentPercent() const {
    return ask(&ICoefficientOrVisualTool::getPinnedTextBoxTopIndentPercent, 0.0);
}

void VisualTool::setPinnedTextBoxTopIndentPercent(double percent) {
    passToAll(&KvCoefficient::setPinnedTextBoxTopIndentPercent, percent);
}

std::wstring VisualTool::getSlopeId() const {
    return ask(&ICoefficientOrVisualTool::getSlopeId, std::wstring());
}

void VisualTool::setSlopeId(const std::wstring& id) {
    passToAll(&KvCoefficient::setSlopeId, id);
}

std::wstring VisualTool::getSlopeId2() const {
    return ask(&ICoefficientOrVisualTool::getSlopeId2, std::wstring());
}

void VisualTool::setSlopeId2(const std::wstring& id) {
    passToAll(&KvCoefficient::setSlopeId2, id);
}

std::int32_t VisualTool::getLegLengthSamples() const {
    return ask(&ICoefficientOrVisualTool::getLegLengthSamples, 0);
}

void VisualTool::setLegLengthSamples(std::int32_t samples) {
    passToAll(&KvCoefficient::setLegLengthSamples, samples);
}

std::int32_t VisualTool::getMarkupTextHeightRows() const {
    return ask(&ICoefficientOrVisualTool::getMarkupTextHeightRows, 1);
}

void VisualTool::setMarkupTextHeightRows(std::int32_t rows) {
    passToAll(&KvCoefficient::setMarkupTextHeightRows, rows);
}

bool VisualTool::isValueSet() const {
    return ask(&ICoefficientOrVisualTool::isValueSet, false);
}

void VisualTool::setLockedFromEditing(std::int32_t locked) {
    passToAll(&KvCoefficient::setLockedFromEditing, locked);
}

std::int32_t VisualTool::isLockedFromEditing() const {
    return ask(&ICoefficientOrVisualTool::isLockedFromEditing, 0);
}

void VisualTool::setColour(const CoefficientColour& colour) {
    passToAll(&KvCoefficient::setColour, colour);
}

CoefficientColour VisualTool::colour() const {
    return ask(&ICoefficientOrVisualTool::colour, CoefficientColour());
}

void VisualTool::setNote(const std::wstring& note) {
    passToAll(&KvCoefficient::setNote, note);
}

std::wstring VisualTool::note() const {
    return ask(&ICoefficientOrVisualTool::note, std::wstring());
}

// Unlike the other questions this one asks all coefficients, as a click on one of them is a click
// on the tool.
bool VisualTool::isHitAt(double x, double y) const {
    return std::any_of(m_coefficients.begin(), m_coefficients.end(),
                       [x, y](const KvCoefficientPtr& coefficient) { return coefficient->isHitAt(x, y); });
}

// An empty tool gives the index -1 here although hasScopeStartIndex answers true, so the one
// cannot be told from the other; the end scope works the same way.
double VisualTool::getScopeStartIndex() const {
    return ask(&ICoefficientOrVisualTool::getScopeStartIndex, -1.0);
}

double VisualTool::getScopeEndIndex() const {
    return ask(&ICoefficientOrVisualTool::getScopeEndIndex, -1.0);
}

bool VisualTool::hasScopeStartIndex() const {
    return ask(&ICoefficientOrVisualTool::hasScopeStartIndex, true);
}

bool VisualTool::hasScopeEndIndex() const {
    return ask(&ICoefficientOrVisualTool::hasScopeEndIndex, true);
}

// An empty tool answers from its own flag, which setReadOnly keeps up to date along with the
// coefficients, so the setting is not lost while there is no coefficient to hold it.
bool VisualTool::isReadOnly() const {
    return ask(&ICoefficientOrVisualTool::isReadOnly, m_madeOnLockedTest);
}

void VisualTool::setReadOnly(bool readOnly) {
    for (const KvCoefficientPtr& coefficient : m_coefficients)
        coefficient->setReadOnly(readOnly);
    m_madeOnLockedTest = readOnly;
}

CoefficientValuePair VisualTool::firstValuePair() const {
    return ask(&ICoefficientOrVisualTool::firstValuePair, CoefficientValuePair());
}

CoefficientValuePair VisualTool::secondValuePair() const {
    return ask(&ICoefficientOrVisualTool::secondValuePair, CoefficientValuePair());
}

CoefficientPoint VisualTool::firstPoint() const {
    return ask(&ICoefficientOrVisualTool::firstPoint, CoefficientPoint());
}

CoefficientPoint VisualTool::secondPoint() const {
    return ask(&ICoefficientOrVisualTool::secondPoint, CoefficientPoint());
}

bool VisualTool::hasInputAxis() const {
    return ask(&ICoefficientOrVisualTool::hasInputAxis, false);
}

bool VisualTool::isPeakValleyOrPointResult() const {
    return ask(&ICoefficientOrVisualTool::isPeakValleyOrPointResult, false);
}

bool VisualTool::offersLoadDistanceOrStressStrainAxes() const {
    return ask(&ICoefficientOrVisualTool::offersLoadDistanceOrStressStrainAxes, false);
}

bool VisualTool::isOfToolKind() const {
    return ask(&ICoefficientOrVisualTool::isOfToolKind, false);
}

bool VisualTool::offersLoadPerDistanceAxis() const {
    return ask(&ICoefficientOrVisualTool::offersLoadPerDistanceAxis, false);
}

bool VisualTool::offersStressPerStrainAxes() const {
    return ask(&ICoefficientOrVisualTool::offersStressPerStrainAxes, false);
}

bool VisualTool::offersRateAxes() const {
    return ask(&ICoefficientOrVisualTool::offersRateAxes, false);
}

bool VisualTool::showsInBodyPasses(std::int32_t graphKind) const {
    return ask(&ICoefficientOrVisualTool::showsInBodyPasses, false, graphKind);
}

bool VisualTool::showsInMarkerPasses(std::int32_t graphKind) const {
    return ask(&ICoefficientOrVisualTool::showsInMarkerPasses, false, graphKind);
}

bool VisualTool::showsInBoxPasses(std::int32_t graphKind) const {
    return ask(&ICoefficientOrVisualTool::showsInBoxPasses, false, graphKind);
}

std::wstring VisualTool::getTitleText() const {
    const KvCoefficient* const coefficient = first();
    return coefficient ? ZendiTextManager::instance().phraseText(ZendalDataGuid(coefficient->getCurrentAlgorithmId()))
                       : std::wstring();
}

// ---- annotation operations

bool VisualTool::canDraw() const {
    // While a test runs the graph shows the run being recorded, whose results are not worked yet: the
    // selected run's positions and boxes would stand on another run's curve.
    if (!gKvTestPtr || gKvTestPtr->isRunning() || !first())
        return false;
    const KvRunPtr run = CurrentTestSelectedRun();
    return run && run->hasSamples();
}

// Needs at least one coefficient, since the first is used untested. An empty first working list
// means there are no markers, and the out values are then left as they were.
bool VisualTool::getMarkers(std::int32_t& anchorKind, std::vector<double>& starts, std::vector<double>& ends) const {
    const KvCoefficientPtr coefficient = coefficientAt(0);
    if (coefficient->firstWorkingList().empty())
        return false;
    anchorKind = isAveraging() ? 4 : kAnchorByY;
    starts = coefficient->firstWorkingList();
    ends = coefficient->secondWorkingList();
    return true;
}

std::wstring VisualTool::Phrase(const wchar_t* key) {
    return ZendiTextManager::instance().phraseText(ZendalDataGuid(key));
}

void VisualTool::makeToolKey() {
    m_toolKey = OSMainAccess::current()->newGuid().text();
}

// The coefficients of a tool are tied together by m_toolKey as their group id, so makeToolKey has
// to run before the first is adopted; a key made later does not reach those already here. The
// scopes start out spanning the whole test: with four steps, from step 1 to step 4.
void VisualTool::adoptNewCoefficient(const KvCoefficientPtr& coefficient, std::int32_t inputAxisType,
                                     bool addToDataStep, bool endScopeOptional) {
    coefficient->setGroupId(m_toolKey);
    coefficient->setScopeStepNo(0, 1);
    // Only a caller that declares the end scope optional gets the test for a missing one; for all
    // others the end step is set regardless.
    if (!endScopeOptional || coefficient->getScope(1))
        coefficient->setScopeStepNo(1, CurrentTestStepCount());
    coefficient->setInputAxisType(inputAxisType);
    // Done before the tool lists the coefficient. With the default handler and a data step, its
    // label is then already unique and, if a run is selected, its result computed.
    if (addToDataStep)
        AddCoefficientToDataStep(coefficient);
    addCoefficient(coefficient);
}

bool VisualTool::firstCoefficientDefined() const {
    return isValueSet();
}

// ---- the tool's own operations

void VisualTool::addFixedOffsetScopesForGraphKind(std::int32_t graphKind) {
    // The scopes follow the axis the start marker is anchored to: the vertical data kind for a
    // marker anchored by y, otherwise the horizontal one. Each coefficient passes its own scope
    // count, as the counts may differ.
    const std::int32_t kind = m_startPosition.anchor == kAnchorByY ? GraphVerticalDataKind(graphKind)
                                                                   : GraphHorizontalDataKind(graphKind);
    for (const KvCoefficientPtr& coefficient : m_coefficients)
        coefficient->addFixedOffsetScopes(kind, coefficient->scopeCount());
}

void VisualTool::setAlgorithmName(const std::wstring& name) {
    passToAll(&KvCoefficient::setAlgorithmName, name);
}

void VisualTool::setSensitivity(double sensitivity) {
    passToAll(&KvCoefficient::setSensitivity, sensitivity);
}

void VisualTool::setPercentDrop(double percent) {
    passToAll(&KvCoefficient::setPercentDrop, percent);
}

void VisualTool::setDropRate(double rate) {
    passToAll(&KvCoefficient::setDropRate, rate);
}

void VisualTool::setIndexConstraint(std::int32_t constraint) {
    passToAll(&KvCoefficient::setIndexConstraint, constraint);
}

void VisualTool::setPercentOffsetYield(double percent) {
    passToAll(&KvCoefficient::setPercentOffsetYield, percent);
}

bool VisualTool::hasPointMarkers(std::int32_t) const {
    return pointMarkerCount() > 0;
}

// Only the anchoring axis is compared. A tool anchored by y still matches after the graph changes
// its horizontal kind, but not after it changes the vertical one. Without range markers the answer
// is false whatever the kinds are.
bool VisualTool::positionsMatchGraphKind(std::int32_t graphKind) const {
    const bool matches = m_startPosition.anchor == kAnchorByY
                             ? GraphVerticalDataKind(graphKind) == m_startPosition.yKind
                             : GraphHorizontalDataKind(graphKind) == m_startPosition.xKind;
    return matches && rangeMarkerCount() > 0;
}

// Goes from scope to sample index to values on the selected run. If any step fails, x, y and the
// position keep what they held, so callers must set them beforehand. The first coefficient has to
// exist.
void VisualTool::locatePositionOnRun(std::int32_t graphKind, std::int32_t positionIndex, double& x, double& y,
                                     CurvePosition& position) {
    const KvCoefficientPtr coefficient = coefficientAt(0);
    if (!coefficient->getScope(positionIndex))
        return;
    const KvRunPtr run = CurrentTestSelectedRun();
    if (!run)
        return;
    double index = -1.0;
    if (!ToolScopeIndex(*run, *coefficient, positionIndex, graphKind, index))
        return;
    double runX = 0.0;
    double runY = 0.0;
    if (!ToolValuesAtIndex(*run, graphKind, index, runX, runY))
        return;
    x = runX;
    y = runY;
    // The index can be fractional and is cut off here: 41.7 is stored as sample 41, while x and y
    // were looked up with the full 41.7.
    position.sampleIndex = static_cast<std::int32_t>(index);
    position.x = runX;
    position.y = runY;
}

// ---- texts

std::wstring VisualTool::getPositionChannelName() const {
    // Must choose the axis by the same test as getValueText, or the channel name and the value
    // would come from different axes.
    return m_pointPosition.anchor == kAnchorByX ? m_pointPosition.xChannel : m_pointPosition.yChannel;
}

std::wstring VisualTool::getValueText() const {
    return m_pointPosition.anchor == kAnchorByX ? FormatByKind(m_valuePoint.x, m_pointPosition.xKind)
                                                : FormatByKind(m_valuePoint.y, m_pointPosition.yKind);
}

std::wstring VisualTool::positionLabel(std::int32_t scopeIndex, const CurvePosition& position) const {
    const KvCoefficient* const coefficient = first();
    const KvScopePtr scope = coefficient ? coefficient->getScope(scopeIndex) : KvScopePtr();
    // A scope tied to another result is labelled with its field text and a trailing sign, such as
    // "Peak + ", which pairs with the offset that positionValueText gives for such a scope. Any
    // other connect code adds no sign.
    if (scope && scope->namesAnchorCoefficient()) {
        std::wstring label = scope->field().toWideString();
        if (scope->connectCode() == L"KbAdd")
            label += L" + ";
        else if (scope->connectCode() == L"KbSubtract")
            label += L" - ";
        return label;
    }
    // The start marker's anchor decides for the end position too, so both ends are described on
    // the same axis.
    return m_startPosition.anchor == kAnchorByX ? position.xChannel : position.yChannel;
}

std::wstring VisualTool::positionValueText(std::int32_t scopeIndex, const CurvePosition& position,
                                           const WorldPoint& point, std::int32_t graphKind) const {
    const KvCoefficient* const coefficient = first();
    const KvScopePtr scope = coefficient ? coefficient->getScope(scopeIndex) : KvScopePtr();
    // The offset is formatted by its own text type, not by the position's kind, and its sign is
    // left as stored.
    if (scope && scope->namesAnchorCoefficient() && scope->fromOffset())
        return FormatByKind(scope->fromOffset()->toDouble(), scope->fromOffset()->textType());
    double fx = 1.0;
    double fy = 1.0;
    // With a load direction of -1 the shown values change sign, a y of 120 reading as -120; x is
    // turned only for graph kinds 2 and 3. Only the text is affected, the point stays as it is. A
    // tool without a coefficient shows the plain values.
    if (coefficient && CoefficientTestContext::current().loadDirection() == -1) {
        fy = -1.0;
        if (graphKind == 2 || graphKind == 3)
            fx = -1.0;
    }
    return m_startPosition.anchor == kAnchorByX ? FormatByKind(fx * point.x, position.xKind)
                                                : FormatByKind(fy * point.y, position.yKind);
}

// Scope 0 goes with the start position and scope 1 with the end one; the four methods from here on
// must keep that pairing.
std::wstring VisualTool::getStartPositionLabel() const {
    return positionLabel(0, m_startPosition);
}

std::wstring VisualTool::getStartPositionValueText(std::int32_t graphKind) const {
    return positionValueText(0, m_startPosition, m_valuePoint, graphKind);
}

std::wstring VisualTool::getEndPositionLabel() const {
    return positionLabel(1, m_endPosition);
}

std::wstring VisualTool::getEndPositionValueText(std::int32_t graphKind) const {
    return positionValueText(1, m_endPosition, m_endValuePoint, graphKind);
}

// ---- drag edits

bool VisualTool::dragAllowed(bool needsPointDrag) const {
    // Callers test this before dragRange, which uses the selected run without a null check. The
    // short circuit in their conditions makes that order count.
    return gKvTestPtr && CurrentTestSelectedRun() && first() && (!needsPointDrag || m_editState == kEditPoint);
}

// After this `hi` is the edge at which a drag gives 0 percent and `lo` the one at which it gives
// 100. Swapping them when not measuring from the top lets both drags use one formula. The
// difference may then be negative, hence the absolute value in the flatness test.
bool VisualTool::dragRange(std::int32_t graphKind, bool fromTop, double& lo, double& hi) const {
    const KvRunPtr run = CurrentTestSelectedRun();
    lo = 0.0;
    hi = 0.0;
    if (ToolSeriesRange(*run, graphKind, lo, hi) && !fromTop)
        std::swap(lo, hi);
    return std::fabs(lo - hi) > kFlatRange;
}

void VisualTool::setSensitivityFromDrag(std::int32_t graphKind, bool fromTop) {
    double lo = 0.0;
    double hi = 0.0;
    if (!dragAllowed(true) || !dragRange(graphKind, fromTop, lo, hi))
        return;
    ClearAllFocus();
    // The share of the way from `hi` to `lo`: with the range 0 to 100 and the point at 30, it is
    // (100 - 30) / 100, so 70 percent from the top. With the edges swapped it is (0 - 30) / (0 -
    // 100), so 30 percent. The clamp holds a point dragged past either edge at 0 or 100.
    const double sensitivity = std::clamp((hi - m_pointPosition.y) / (hi - lo), 0.0, 1.0) * 100.0;
    setSensitivity(sensitivity);
    ZendalOSServices::installed().writeDebugLog(L"Setting sensitivity: " + FormatWideText(L"%.12g", sensitivity) +
                                                L"\n");
    PostFieldsMessage(L"UpdateVisibleFieldsNoRecalc");
}

void VisualTool::setPercentDropFromDrag(std::int32_t graphKind, bool fromTop) {
    double lo = 0.0;
    double hi = 0.0;
    if (!dragAllowed(false) || !dragRange(graphKind, fromTop, lo, hi))
        return;
    // The same share but without a clamp, taken as an absolute value: a range of 0 to 200 and a
    // point at 50 give 75, and a point at -20 gives 110. This drag is also accepted outside the
    // kEditPoint state, as dragAllowed is asked with false.
    setPercentDrop(std::fabs((hi - m_pointPosition.y) / (hi - lo)) * 100.0);
    PostFieldsMessage(L"UpdateVisibleFields");
}

void VisualTool::setOffsetYieldFromDrag() {
    if (!dragAllowed(true))
        return;
    // Taken straight from the point's x, so 2.0 becomes 0.2 percent. No series range is involved,
    // which is why dragRange is not asked first.
    const double percent = m_pointPosition.x / 10.0;
    setPercentOffsetYield(percent);
    ZendalOSServices::installed().writeDebugLog(L"Setting offset yield: " + FormatWideText(L"%.12g", percent) +
                                                L"\n");
    PostFieldsMessage(L"UpdateVisibleFields");
}
