/*
 * Implements what graph annotations share: pinned box indents, drawing in numbered passes and
 * access to their coefficients. When the coefficient list is not empty, its first entry supplies
 * the step number and the indents, while a changed indent is written to every entry. Each pass
 * function picks a visibility test and hands over to drawBodyPass, which sets the pass before the
 * body is drawn. Lookups by index return an empty pointer when nothing fits, so callers must check
 * the result.
 */
#include "GraphAnnotation.h"

#include "GraphKindTables.h"
#include "GraphToolState.h"
#include "KvTest.h"
#include "KvTestStep.h"
#include "RedrawRequest.h"
#include "RequestRedraw.h"

// Point and start position begin equal. Members are initialised in declaration order, so
// m_pointPosition has to stay declared before m_startPosition: it copies firstPosition, which is
// then moved from.
GraphAnnotation::GraphAnnotation(const Rect& bounds, CurvePosition firstPosition, CurvePosition secondPosition)
    : m_pointPosition(firstPosition), m_startPosition(std::move(firstPosition)),
      m_endPosition(std::move(secondPosition)), m_bounds(bounds) {}

GraphAnnotation::~GraphAnnotation() = default;

std::int32_t GraphAnnotation::getStepNo() const {
    return m_coefficients.empty() ? 0 : m_coefficients.front()->getStepNo();
}

// Appends the coefficients behind those already in the data step's list. The result is false on
// every path, so it does not tell whether anything was added.
bool GraphAnnotation::attachToDataStep() {
    if (!gKvTestPtr)
        return false;
    KvTestStep* const dataStep = gKvTestPtr->findDataStep();
    std::vector<KvCoefficientPtr>* const list = dataStep ? dataStep->dataCoefficients() : nullptr;
    if (list)
        list->insert(list->end(), m_coefficients.begin(), m_coefficients.end());
    return false;
}

// The first coefficient overrides the annotation's own value: with own 10 and 25 in the first
// coefficient the result is 25. Own counts only while there are no coefficients.
double GraphAnnotation::indent(double own, IndentGetter getter) const {
    if (m_coefficients.empty())
        return own;
    const ICoefficientOrVisualTool* const first = m_coefficients.front().operator->();
    return (first->*getter)();
}

// Writes to all coefficients, not just the first that indent() reads, so they agree whichever one
// comes first later.
void GraphAnnotation::setIndent(double& own, IndentSetter setter, double percent) {
    own = percent;
    for (const KvCoefficientPtr& coefficient : m_coefficients) {
        ICoefficientOrVisualTool* const each = coefficient.operator->();
        (each->*setter)(percent);
    }
}

double GraphAnnotation::getPinnedInfoBoxLeftIndentPercent() const {
    return indent(m_pinnedInfoBoxLeftIndentPercent, &ICoefficientOrVisualTool::getPinnedInfoBoxLeftIndentPercent);
}

void GraphAnnotation::setPinnedInfoBoxLeftIndentPercent(double percent) {
    setIndent(m_pinnedInfoBoxLeftIndentPercent, &ICoefficientOrVisualTool::setPinnedInfoBoxLeftIndentPercent,
              percent);
}

double GraphAnnotation::getPinnedInfoBoxTopIndentPercent() const {
    return indent(m_pinnedInfoBoxTopIndentPercent, &ICoefficientOrVisualTool::getPinnedInfoBoxTopIndentPercent);
}

void GraphAnnotation::setPinnedInfoBoxTopIndentPercent(double percent) {
    setIndent(m_pinnedInfoBoxTopIndentPercent, &ICoefficientOrVisualTool::setPinnedInfoBoxTopIndentPercent,
              percent);
}

double GraphAnnotation::getPinnedTextBoxLeftIndentPercent() const {
    return indent(m_pinnedTextBoxLeftIndentPercent, &ICoefficientOrVisualTool::getPinnedTextBoxLeftIndentPercent);
}

void GraphAnnotation::setPinnedTextBoxLeftIndentPercent(double percent) {
    setIndent(m_pinnedTextBoxLeftIndentPercent, &ICoefficientOrVisualTool::setPinnedTextBoxLeftIndentPercent,
              percent);
}

double GraphAnnotation::getPinnedTextBoxTopIndentPercent() const {
    return indent(m_pinnedTextBoxTopIndentPercent, &ICoefficientOrVisualTool::getPinnedTextBoxTopIndentPercent);
}

void GraphAnnotation::setPinnedTextBoxTopIndentPercent(double percent) {
    setIndent(m_pinnedTextBoxTopIndentPercent, &ICoefficientOrVisualTool::setPinnedTextBoxTopIndentPercent,
              percent);
}

// ---- passes

void GraphAnnotation::drawBody(Context& context, std::int32_t, std::int32_t) {
    // The fill goes first; drawn second, it would cover the frame on the same bounds.
    context.fillRect(m_bounds, m_fillColor);
    context.drawRect(m_bounds, m_frameColor);
}

void GraphAnnotation::drawBodyPass(Context& context, std::int32_t graphKind, std::int32_t pass, bool shown) {
    if (!shown)
        return;
    // Set before the body is drawn, so code that reads the stored pass sees the current one. A
    // hidden annotation leaves the earlier pass in place.
    setDrawPass(pass);
    drawBody(context, graphKind, pass);
}

void GraphAnnotation::drawPass20(Context& context, std::int32_t graphKind) {
    drawBodyPass(context, graphKind, 20, showsInBodyPasses(graphKind));
}

void GraphAnnotation::drawPass30(Context& context, std::int32_t graphKind) {
    drawBodyPass(context, graphKind, 30, showsInBodyPasses(graphKind));
}

void GraphAnnotation::drawPass40(Context& context, std::int32_t graphKind) {
    drawBodyPass(context, graphKind, 40, showsInBodyPasses(graphKind));
}

void GraphAnnotation::drawPass10(Context& context, std::int32_t graphKind) {
    drawBodyPass(context, graphKind, 10, showsInMarkerPasses(graphKind));
}

void GraphAnnotation::drawPass15(Context& context, std::int32_t graphKind) {
    drawBodyPass(context, graphKind, 15, showsInMarkerPasses(graphKind));
}

void GraphAnnotation::drawPass0(Context& context, std::int32_t graphKind) {
    drawBodyPass(context, graphKind, 0, showsInBoxPasses(graphKind));
}

void GraphAnnotation::drawPass200(Context& context, std::int32_t graphKind) {
    drawBodyPass(context, graphKind, 200, showsInBoxPasses(graphKind));
}

// ---- coefficients

bool GraphAnnotation::hasCoefficientWithKey(const std::wstring& key) const {
    for (const KvCoefficientPtr& coefficient : m_coefficients)
        if (coefficient->getGroupId() == key)
            return true;
    return false;
}

KvCoefficientPtr GraphAnnotation::coefficientAt(std::int32_t index) const {
    if (index < 0 || index >= coefficientCount())
        return {};
    return m_coefficients[static_cast<std::size_t>(index)];
}

KvCoefficientPtr GraphAnnotation::graphCoefficientAt(std::int32_t index) const {
    KvCoefficientPtr coefficient = coefficientAt(index);
    // A coefficient that is not in graph mode looks the same to the caller as a missing one.
    if (coefficient && !coefficient->isModeGraph())
        return {};
    return coefficient;
}

// Tries up to three neighbouring slots and returns the first graph coefficient: index 3 looks at
// 3, 4 and 5. Slots past the end come back empty from coefficientAt, so the loop needs no bound
// check.
KvCoefficientPtr GraphAnnotation::graphCoefficientFrom(std::int32_t index) const {
    for (std::int32_t i = index; i < index + 3; ++i)
        if (KvCoefficientPtr coefficient = graphCoefficientAt(i))
            return coefficient;
    return {};
}

void GraphAnnotation::setSelected(bool selected) {
    m_selected = selected;
    // Deselecting clears just this annotation's flag. The shared flag stays as it is, since this
    // object cannot tell whether another annotation is still selected.
    if (!selected)
        return;
    GraphToolState::current().setAnnotationSelected(true);
    CurrentRedrawRequest().setPending();
}

void GraphAnnotation::expireLabelTimers() {
    m_startLabelTimer.expire();
    m_endLabelTimer.expire();
    m_pointLabelTimer.expire();
}

void GraphAnnotation::markCoefficientsChanged() {
    for (const KvCoefficientPtr& coefficient : m_coefficients)
        CoefficientDefinitionChanged(coefficient);
}
