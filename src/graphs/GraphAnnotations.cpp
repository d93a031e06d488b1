/*
 * Keeps one test's annotations in a single vector whose order decides who is asked first on a
 * press and who is drawn first. Presses enter through handlePointerEvent, which lets the
 * annotations answer in turn and passes what they leave over to the tool creation methods.
 * Selection lives in two places, the m_selected flag of the annotations and one flag in
 * GraphToolState, so selecting and removing go through methods that lower the shared flag. Layer
 * methods forward one drawing pass to the annotations. refreshAnchorMarks runs before drawing,
 * through the hook set by install, and rebuilds the mark bits from the selection and the pending
 * anchor.
 */
#include "GraphAnnotations.h"

#include "AnnotationEditingSeams.h"
#include "AnnotationPlacementGrid.h"
#include "ApplicationMessagePoster.h"
#include "GraphToolState.h"
#include "KvScope.h"
#include "KvTest.h"
#include "StepListHost.h"
#include "ToolSetup.h"
#include "VisualTool.h"
#include "ZendalSeamRegistry.h"

#include <cwchar>
#include <set>

GraphAnnotationPtr PendingAnchor;
std::int32_t PendingAnchorCount = 0;

namespace {

// Null until the picker's owner installs its function, so applyAlgorithmSetting tests it before
// the call.
GraphAnnotations::PickerToolList g_pickerToolList = nullptr;

void Post(const wchar_t* id, const std::wstring& text1 = {}, const std::wstring& text2 = {},
          const std::wstring& text3 = {}) {
    ApplicationMessagePoster::instance().postMessage(
        ZendalDataGuid(id), ApplicationMessagePoster::kApplicationMessage, text1, text2, text3, {}, {});
}

// The annotations' second overlay is their result span: one start and one end sample index.
bool ResultSpan(GraphAnnotation& annotation, std::int32_t& style, std::vector<double>& first,
                std::vector<double>& second) {
    // Both vectors stay untouched when the annotation has no span. Otherwise each gets exactly one
    // value, so a span from 12 to 40 comes back as {12} and {40}, the same shape of answer that
    // getMarkers fills.
    double start = 0.0;
    double end = 0.0;
    if (!annotation.getResultSpan(style, start, end))
        return false;
    first = {start};
    second = {end};
    return true;
}

// Gives null for an annotation that is not a VisualTool, which is why callers test the result and
// skip such entries.
VisualTool* AsTool(const GraphAnnotationPtr& annotation) {
    return dynamic_cast<VisualTool*>(annotation.get());
}

const ZendalSeamRegistry::Declaration
    kPickerToolListSeam("GraphAnnotations::installCoefficientPickerToolList",
                        [] { return g_pickerToolList != nullptr; });

} // namespace

bool IsTwoPositionToolKind(std::int32_t kind) {
    return (kind >= 5 && kind <= 13) || kind == 24;
}

GraphAnnotations::~GraphAnnotations() = default;

void GraphAnnotations::install() {
    AnnotationList::installMaker(
        []() -> std::unique_ptr<AnnotationList> { return std::make_unique<GraphAnnotations>(); });
    // The list is looked up at the time of the call, not captured here, so the hook follows a
    // change of the current test and does nothing while there is none.
    InstallPrepareAnnotationsForDrawing([] {
        if (GraphAnnotations* const list = current())
            list->refreshAnchorMarks();
    });
}

GraphAnnotations* GraphAnnotations::current() {
    return gKvTestPtr ? dynamic_cast<GraphAnnotations*>(&gKvTestPtr->graphAnnotations()) : nullptr;
}

void GraphAnnotations::installCoefficientPickerToolList(PickerToolList list, std::source_location where) {
    g_pickerToolList = list;
    kPickerToolListSeam.recordInstall(where);
}

// ---- the list

void GraphAnnotations::addAnnotation(const GraphAnnotationPtr& annotation) {
    if (annotation)
        m_annotations.push_back(annotation);
}

void GraphAnnotations::clear() {
    // Must come before the vector is emptied, because it calls setSelected on the annotations
    // still held. It also lowers the shared selection flag, which would otherwise outlive them.
    deselectAll();
    m_annotations.clear();
}

void GraphAnnotations::add(const VisualToolPtr& tool) {
    addAnnotation(tool.dynamicCast<GraphAnnotation>());
}

// Matches the tool's own key or the key of one of its coefficients, and the first match in list
// order wins. Without a match the list stays fully deselected.
void GraphAnnotations::selectVisualTool(const std::wstring& name) {
    deselectAll();
    // An empty name is a plain deselect. Without this return, an annotation whose tool key is
    // empty would match it and become selected.
    if (name.empty())
        return;
    for (const GraphAnnotationPtr& annotation : m_annotations)
        if (annotation->toolKey() == name || annotation->hasCoefficientWithKey(name)) {
            annotation->setSelected(true);
            return;
        }
}

// Returns a new vector of pointers: adding to it or erasing from it leaves the list alone, while
// the tools themselves are shared with it.
std::vector<VisualToolPtr> GraphAnnotations::tools() const {
    return {m_annotations.begin(), m_annotations.end()};
}

// With several annotations selected this is the lowest index; -1 stands for no selection.
std::int32_t GraphAnnotations::selectedIndex() const {
    for (std::size_t index = 0; index < m_annotations.size(); ++index)
        if (m_annotations[index]->m_selected)
            return static_cast<std::int32_t>(index);
    return -1;
}

// The pass must not add or remove annotations, since that would invalidate the iteration over
// m_annotations.
template <class Pass> void GraphAnnotations::forEach(Pass pass) {
    for (const GraphAnnotationPtr& annotation : m_annotations)
        pass(*annotation);
}

// ---- pointer

bool GraphAnnotations::handlePointerEvent(Point point, Point& pressPoint, Mapping& view,
                                          const Plot& firstGraph, std::int32_t graphKind) {
    // Set before the annotations are asked, so pointerDown already sees phase 1, and set for an
    // empty list as well.
    AnnotationDragPhase = 1;
    if (!m_annotations.empty()) {
        for (const GraphAnnotationPtr& annotation : m_annotations) {
            // The answer steers the rest: 0 means not hit and the next annotation is asked, 2
            // hands the annotation to the anchor picking, and other values count as a hit that
            // selected it.
            const std::int32_t answer =
                annotation->pointerDown(point, pressPoint, view, firstGraph, graphKind);
            if (answer == 0)
                continue;
            if (answer == 2) {
                // The result is ignored on purpose of the return below: the press landed on an
                // annotation, so it is used up even if no tool was made and must not go on to
                // create one on empty space.
                createToolFromAnchors(annotation);
                return true;
            }
            // Deselects the pressed annotation too, along with the others. The message below
            // carries its key, so the receiver can tell which one was meant.
            deselectAll();
            GraphToolState::current().setGraphToolKind(0);
            // Without the right to edit, a press on an ordinary annotation still counts as handled
            // but opens no view.
            if (CurrentTestEditAllowed() || annotation->isReadOnly()) {
                const std::wstring toolKey = annotation->toolKey();
                // The tool id is asked for only when there is a key, so the message carries either
                // both texts or two empty ones.
                const std::wstring toolId = toolKey.empty() ? std::wstring() : annotation->toolId();
                const KvCoefficientPtr shown = annotation->graphCoefficientFrom(0);
                Post(L"SwitchToCoefficientDefinitionView", toolId, toolKey,
                     shown ? shown->label() : std::wstring());
                StepListHost::current().refreshDesktopParts();
            }
            return true;
        }
        // Reached only when no annotation was hit. The selection is tested before a tool is
        // created below, so the message concerns the old selection and not the new tool.
        if (selectedIndex() >= 0)
            Post(L"DoneCoefDefinition");
        StepListHost::current().refreshDesktopParts();
    }
    // An empty pointer stands for empty space. Anchor picking goes first, so a pending first
    // anchor can be completed here; only if it declines does the press create a tool of the armed
    // kind, with empty texts.
    if (createToolFromAnchors({}))
        return true;
    return createToolForAlgorithm(point, pressPoint, view, firstGraph, graphKind, {}, {});
}

bool GraphAnnotations::handlePointerMove(Point point, Point& pressPoint, Mapping& view,
                                         const Plot& firstGraph, std::int32_t graphKind) {
    // The loop stops at the first taker, so annotations later in the list do not see this move.
    for (const GraphAnnotationPtr& annotation : m_annotations)
        if (annotation->pointerMove(point, pressPoint, view, firstGraph, graphKind, 1))
            return true;
    return false;
}

bool GraphAnnotations::handlePointerRelease(Point point, Point& pressPoint, Mapping& view,
                                            const Plot& firstGraph, std::int32_t graphKind) {
    for (const GraphAnnotationPtr& annotation : m_annotations)
        if (annotation->pointerUp(point, pressPoint, view, firstGraph, graphKind))
            return true;
    return false;
}

std::int32_t GraphAnnotations::onCreateVisualTool(const std::wstring& id, std::int32_t code,
                                                  const std::wstring& text1, const std::wstring& text2,
                                                  Point point, Point& pressPoint, Mapping& view,
                                                  const Plot& firstGraph, std::int32_t graphKind) {
    // Both the id and the code must match. Whether a tool was made is not reported, as the answer
    // is the same in either case.
    if (id == L"CreateVisualTool" && code == ApplicationMessagePoster::kApplicationMessage)
        createToolForAlgorithm(point, pressPoint, view, firstGraph, graphKind, text1, text2);
    return 6200;
}

// ---- selection

void GraphAnnotations::deselectAll() {
    forEach([](GraphAnnotation& annotation) { annotation.setSelected(false); });
    // Lowered even for an empty list, so the shared flag cannot stay raised without annotations.
    GraphToolState::current().setAnnotationSelected(false);
}

// Unlike selectVisualTool it compares coefficient keys only, not the tool's own key, and gives an
// empty key no special treatment. A failed search leaves everything deselected.
bool GraphAnnotations::selectByToolKey(const std::wstring& toolKey) {
    deselectAll();
    for (const GraphAnnotationPtr& annotation : m_annotations)
        if (annotation->hasCoefficientWithKey(toolKey)) {
            annotation->setSelected(true);
            return true;
        }
    return false;
}

void GraphAnnotations::updateSelectionFlag() {
    GraphToolState::current().setAnnotationSelected(selectedIndex() >= 0);
}

// ---- removal

template <class Rule> bool GraphAnnotations::removeWhere(Rule rule, bool clearsSelection) {
    if (m_annotations.empty())
        return false;
    const std::size_t before = m_annotations.size();
    // The remaining annotations keep their relative order, which hit testing and drawing depend
    // on. A dropped annotation is released here without a setSelected(false) call.
    std::erase_if(m_annotations, [&rule](const GraphAnnotationPtr& annotation) { return rule(*annotation); });
    // Lowered even when the rule matched nothing, as long as the list was not empty at the start.
    if (clearsSelection)
        GraphToolState::current().setAnnotationSelected(false);
    return m_annotations.size() != before;
}

bool GraphAnnotations::deleteSelected() {
    return removeWhere([](const GraphAnnotation& annotation) { return annotation.m_selected; }, true);
}

bool GraphAnnotations::clearTemporaryMarkers() {
    // Passes false because the selected annotation may be one that stays, and its shared flag must
    // then stay raised.
    return removeWhere([](const GraphAnnotation& annotation) { return annotation.isReadOnly(); }, false);
}

bool GraphAnnotations::removeUnlocked() {
    return removeWhere(
        [](const GraphAnnotation& annotation) { return annotation.isLockedFromEditing() == 0; }, true);
}

bool GraphAnnotations::removeToolOfCoefficient(const KvCoefficientPtr& coefficient) {
    // Tested before the coefficient is dereferenced, so an empty list answers false even for an
    // empty coefficient.
    if (m_annotations.empty())
        return false;
    // Copied into a local first, because erasing can release the annotation that owns the
    // coefficient while the rule is still comparing keys.
    const std::wstring toolKey = coefficient->getGroupId();
    return removeWhere(
        [&toolKey](const GraphAnnotation& annotation) { return annotation.hasCoefficientWithKey(toolKey); },
        true);
}

// ---- tools

void GraphAnnotations::computeAllOnSelectedRun() {
    for (const GraphAnnotationPtr& annotation : m_annotations)
        if (VisualTool* const tool = AsTool(annotation))
            tool->computeOnSelectedRun();
}

void GraphAnnotations::refreshAnchorPositions(std::int32_t graphKind) {
    for (const GraphAnnotationPtr& annotation : m_annotations)
        if (VisualTool* const tool = AsTool(annotation))
            tool->refreshAnchorsFromScope(graphKind);
}

void GraphAnnotations::assignNextAnchor(const std::wstring& key) {
    // The editor names the scope by its index; any other text names none.
    wchar_t* end = nullptr;
    // The whole text must be a number: "3" gives scope 3, while "3a" stops at the "a" and is
    // ignored. An empty text needs its own test, since parsing it also ends at the terminator and
    // would pass as scope 0.
    const long scopeIndex = std::wcstol(key.c_str(), &end, 10);
    if (key.empty() || *end != L'\0')
        return;
    for (const GraphAnnotationPtr& annotation : m_annotations)
        if (VisualTool* const tool = AsTool(annotation); tool && annotation->m_selected)
            tool->assignNextAnchor(static_cast<std::int32_t>(scopeIndex));
}

void GraphAnnotations::applyAlgorithmSetting() {
    bool anySelected = false;
    for (const GraphAnnotationPtr& annotation : m_annotations)
        if (annotation->m_selected) {
            anySelected = true;
            annotation->applyAlgorithmSetting();
        }
    // The picker's tools are a fallback for when nothing is selected, so a selection keeps the
    // setting away from them.
    if (anySelected || !g_pickerToolList)
        return;
    for (const SmartCountedPtr<ICoefficientOrVisualTool>& entry : g_pickerToolList())
        if (auto* const tool = dynamic_cast<VisualTool*>(entry.get()))
            tool->applyAlgorithmSetting();
}

void GraphAnnotations::placeBoxes(Context& context, std::int32_t graphKind) {
    // The grid is a shared instance, so marks left by an earlier placement would still occupy
    // space if they were not cleared before the new ones are made.
    Vantrel::GraphicalObjects::AnnotationPlacementGrid::instance().clearToolMarks();
    forEach([&](GraphAnnotation& annotation) {
        if (annotation.m_selected)
            annotation.markPositionTabs(context, graphKind);
        else
            annotation.markInfoBoxArea(context, graphKind);
    });
}

// ---- drawing

void GraphAnnotations::drawPrePass(Context& context, const Plot&, std::int32_t graphKind) {
    // As in the layer methods below, annotations are visited in list order, so within one pass a
    // later one draws after an earlier one.
    forEach([&](GraphAnnotation& annotation) { annotation.annotationHook(context, graphKind); });
}

void GraphAnnotations::drawLayer20(Context& context, const Plot&, std::int32_t graphKind) {
    forEach([&](GraphAnnotation& annotation) { annotation.drawPass20(context, graphKind); });
}

void GraphAnnotations::drawLayer30(Context& context, const Plot&, std::int32_t graphKind) {
    forEach([&](GraphAnnotation& annotation) { annotation.drawPass30(context, graphKind); });
}

// The annotations' own layer-40 drawing takes no print layout.
void GraphAnnotations::drawLayer40(Context& context, const Plot&, std::int32_t graphKind,
                                   const GraphPrintLayout&) {
    forEach([&](GraphAnnotation& annotation) { annotation.drawPass40(context, graphKind); });
}

void GraphAnnotations::drawLayer10(Context& context, const Plot&, std::int32_t graphKind) {
    forEach([&](GraphAnnotation& annotation) { annotation.drawPass10(context, graphKind); });
}

void GraphAnnotations::drawLayer15(Context& context, const Plot&, std::int32_t graphKind) {
    forEach([&](GraphAnnotation& annotation) { annotation.drawPass15(context, graphKind); });
}

void GraphAnnotations::drawLayer0(Context& context, const Plot&, std::int32_t graphKind) {
    forEach([&](GraphAnnotation& annotation) { annotation.drawPass0(context, graphKind); });
}

void GraphAnnotations::drawLayer200(Context& context, const Plot&, std::int32_t graphKind) {
    forEach([&](GraphAnnotation& annotation) { annotation.drawPass200(context, graphKind); });
}

// ---- overlays

bool GraphAnnotations::overlayOfSelected(std::int32_t graphKind, bool primary, std::int32_t& style,
                                         Overlay& first, Overlay& second) {
    for (const GraphAnnotationPtr& annotation : m_annotations) {
        // A selected annotation that does not show on this graph kind is passed over, as is one
        // that has no overlay to give; the first that delivers ends the search.
        if (!annotation->m_selected || !annotation->showsInBoxPasses(graphKind))
            continue;
        if (primary ? annotation->getMarkers(style, first, second)
                    : ResultSpan(*annotation, style, first, second))
            return true;
    }
    return false;
}

bool GraphAnnotations::primaryOverlayOfSelected(std::int32_t graphKind, std::int32_t& style, Overlay& first,
                                                Overlay& second) {
    return overlayOfSelected(graphKind, true, style, first, second);
}

bool GraphAnnotations::secondaryOverlayOfSelected(std::int32_t graphKind, std::int32_t& style, Overlay& first,
                                                  Overlay& second) {
    return overlayOfSelected(graphKind, false, style, first, second);
}

// ---- anchor marks

void GraphAnnotations::refreshAnchorMarks() {
    if (!gKvTestPtr || !gKvTestPtr->findDataStep())
        return;
    // The mask is 1 + 8 + 16 = 25. Edit flags of 27 become 2 after the clearing below, so bits
    // that belong to others survive.
    constexpr std::int32_t kMarks = kMarkAnchor | kMarkStartAnchored | kMarkOtherAnchored;
    // The steps after this only set bits, so clearing must come first: done later it would wipe
    // the pending anchor's mark, and left out it would keep marks of an earlier selection.
    forEach(
        [](GraphAnnotation& annotation) { annotation.setEditFlags(annotation.getEditFlags() & ~kMarks); });
    // A pending anchor is shown only while a two-position kind is armed; with another tool it
    // stays pending but unmarked.
    if (IsTwoPositionToolKind(GraphToolState::current().graphToolKind()) && PendingAnchor)
        PendingAnchor->setEditFlags(PendingAnchor->getEditFlags() | kMarkAnchor);
    // Names of the coefficients that selected tools are anchored to. Several scopes may name the
    // same one, which the set holds once.
    std::set<std::wstring> anchorKeys;
    for (const GraphAnnotationPtr& annotation : m_annotations) {
        if (!annotation->m_selected)
            continue;
        for (std::int32_t i = 0; i < annotation->coefficientCount(); ++i) {
            const KvCoefficientPtr coefficient = annotation->coefficientAt(i);
            if (!coefficient)
                continue;
            for (std::int32_t j = 0; j < coefficient->scopeCount(); ++j) {
                const KvScopePtr scope = coefficient->getScope(j);
                // Names another tool's coefficient: "KbAt" becomes "KbAdd" with offset 0 on the way.
                if (!scope || !scope->switchAtToAdd())
                    continue;
                // The scope's field text is the label of the coefficient it refers to, and the
                // last loop looks for exactly this text.
                anchorKeys.insert(scope->field().toWideString());
                // Scope 0 is the start and later scopes count as other anchors. A tool anchored at
                // scopes 0 and 1 therefore gets 8 and 16, together 24.
                annotation->setEditFlags(annotation->getEditFlags() |
                                         (j == 0 ? kMarkStartAnchored : kMarkOtherAnchored));
            }
        }
    }
    // Needs a second pass because the anchoring tool may stand later in the list than the tool it
    // refers to, so all names must be collected first. Selected annotations are left out and get
    // no anchor mark here.
    for (const GraphAnnotationPtr& annotation : m_annotations) {
        if (annotation->m_selected)
            continue;
        for (std::int32_t i = 0; i < annotation->coefficientCount(); ++i) {
            const KvCoefficientPtr coefficient = annotation->coefficientAt(i);
            if (coefficient && anchorKeys.contains(coefficient->label())) {
                annotation->setEditFlags(annotation->getEditFlags() | kMarkAnchor);
                // One matching coefficient is enough to mark the annotation, so the others need no
                // look.
                break;
            }
        }
    }
}
