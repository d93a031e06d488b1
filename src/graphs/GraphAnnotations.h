#pragma once

#include "AnnotationList.h"
#include "GraphAnnotation.h"
#include "GraphPrintLayout.h"

#include <cstdint>
#include <source_location>
#include <string>
#include <vector>

class VisualTool;

// The annotation list of one test: its graph annotations (visual tools with their boxes) in the order
// they were added, which is the order of hit testing and of drawing. It decides which annotation takes a
// press, move or release on the graph, keeps the graph tool state's "annotation selected" in step,
// removes annotations by rule, runs their drawing passes in a fixed order, marks the anchors of the
// selected tools, and on a press on empty graph space creates a new tool (GraphAnnotationsCreation.cpp).
// It draws nothing itself and owns no window. Each test holds one through the engine's AnnotationList
// once `install` has run. GUI thread only.
class GraphAnnotations : public AnnotationList {
public:
    using Point = GraphAnnotation::Point;
    using Mapping = GraphAnnotation::Mapping;
    using Context = GraphAnnotation::Context;
    using Plot = GraphAnnotation::Plot;
    using Overlay = std::vector<double>;

    // The two pending-anchor bits of markFlags and the scope marks.
    static constexpr std::int32_t kMarkAnchor = 1;
    static constexpr std::int32_t kMarkStartAnchored = 8;
    static constexpr std::int32_t kMarkOtherAnchored = 16;

    GraphAnnotations() = default;
    ~GraphAnnotations() override;

    // Every test made from now on holds a list of this class, and the graph's refresh before drawing
    // marks the anchors of the current test's list.
    static void install();
    // The current test's list; null without a current test or while the test holds another kind.
    static GraphAnnotations* current();

    // ---- The list ----
    // Appends the annotation; nothing for an empty pointer.
    void addAnnotation(const GraphAnnotationPtr& annotation);
    const std::vector<GraphAnnotationPtr>& annotations() const { return m_annotations; }
    // Deselects every annotation, then releases them all.
    void clear();

    // ---- What the test asks (AnnotationList) ----
    void removeAll() override { clear(); }
    // A tool that is no graph annotation is not taken.
    void add(const VisualToolPtr& tool) override;
    // The annotation whose tool name is the text, after every one was deselected.
    void selectVisualTool(const std::wstring& name) override;
    std::vector<VisualToolPtr> tools() const override;
    std::int32_t selectedIndex() const override;

    // ---- Pointer ----
    // A left press: offered in list order; a hit that selected its annotation deselects all, disarms
    // the graph tool and opens the definition view (when the test may be edited or the annotation is
    // a temporary marker); a hit the annotation handled goes to the anchor picking. A press on empty
    // space ends the definition of a selected annotation, then creates a tool. `pressPoint` is the graph
    // window's process-wide press point, which creation may overwrite.
    bool handlePointerEvent(Point point, Point& pressPoint, Mapping& view, const Plot& firstGraph,
                            std::int32_t graphKind);
    // Offered in list order; true at the first annotation that takes it.
    bool handlePointerMove(Point point, Point& pressPoint, Mapping& view, const Plot& firstGraph,
                           std::int32_t graphKind);
    bool handlePointerRelease(Point point, Point& pressPoint, Mapping& view, const Plot& firstGraph,
                              std::int32_t graphKind);
    // "CreateVisualTool" (code 300) creates a tool at the pointer with the event's first two texts;
    // the answer is always 6200 so that the event travels on.
    std::int32_t onCreateVisualTool(const std::wstring& id, std::int32_t code, const std::wstring& text1,
                                    const std::wstring& text2, Point point, Point& pressPoint, Mapping& view,
                                    const Plot& firstGraph, std::int32_t graphKind);

    // ---- Selection ----
    void deselectAll();
    // Deselects all, then selects the first annotation owning the tool key; whether one did.
    bool selectByToolKey(const std::wstring& toolKey);
    // "Annotation selected" from the list.
    void updateSelectionFlag();

    // ---- Removal: each answers whether one was dropped; an empty list answers false and touches no
    // flag; all but clearTemporaryMarkers leave "annotation selected" false afterwards ----
    bool deleteSelected();
    bool clearTemporaryMarkers();
    bool removeUnlocked();
    // The annotation owning the coefficient's tool key; an empty coefficient throws BaseException
    // "operator->() NULL PTR" unless the list is empty.
    bool removeToolOfCoefficient(const KvCoefficientPtr& coefficient);

    // ---- Tools ----
    void computeAllOnSelectedRun();
    void refreshAnchorPositions(std::int32_t graphKind);
    // The scope index as text, for every selected tool.
    void assignNextAnchor(const std::wstring& key);
    // The selected annotations; without one, the visual tools of the coefficient picker's list.
    void applyAlgorithmSetting();
    // Clears the grid's tool marks, then lets every annotation mark its box (selected ones their tabs).
    void placeBoxes(Context& context, std::int32_t graphKind);

    // ---- Drawing: passes 0 to 7 in this order; the first graph is not used ----
    void drawPrePass(Context& context, const Plot& firstGraph, std::int32_t graphKind);
    void drawLayer20(Context& context, const Plot& firstGraph, std::int32_t graphKind);
    void drawLayer30(Context& context, const Plot& firstGraph, std::int32_t graphKind);
    void drawLayer40(Context& context, const Plot& firstGraph, std::int32_t graphKind,
                     const GraphPrintLayout& layout);
    void drawLayer10(Context& context, const Plot& firstGraph, std::int32_t graphKind);
    void drawLayer15(Context& context, const Plot& firstGraph, std::int32_t graphKind);
    void drawLayer0(Context& context, const Plot& firstGraph, std::int32_t graphKind);
    void drawLayer200(Context& context, const Plot& firstGraph, std::int32_t graphKind);

    // ---- Overlays of the selected annotations shown on the graph kind ----
    bool primaryOverlayOfSelected(std::int32_t graphKind, std::int32_t& style, Overlay& first,
                                  Overlay& second);
    bool secondaryOverlayOfSelected(std::int32_t graphKind, std::int32_t& style, Overlay& first,
                                    Overlay& second);
    bool anySelectedSuppressesRunHighlight() const { return false; }

    // Clears the anchor marks, marks the pending first anchor, rewrites "KbAt" to "KbAdd" on the
    // anchored scopes of the selected tools and marks the tools they anchor to. Nothing without a
    // current test with a data step.
    void refreshAnchorMarks();

    // ---- Creating tools (GraphAnnotationsCreation.cpp) ----
    // A new tool of the armed kind at the pressed point of the selected run's curve.
    bool createToolForAlgorithm(Point point, Point& pressPoint, Mapping& view, const Plot& firstGraph,
                                std::int32_t graphKind, const std::wstring& text1, const std::wstring& text2);
    // The anchor picking of the two-position kinds: the first tool pressed is kept pending; the same
    // one again drops it; another one (or empty space, reaching to the end of the test) makes the tool.
    bool createToolFromAnchors(const GraphAnnotationPtr& annotation);

    // The coefficient picker's list of tools, which the test builder above installs; empty until then.
    using PickerToolList = std::vector<SmartCountedPtr<ICoefficientOrVisualTool>> (*)();
    static void
    installCoefficientPickerToolList(PickerToolList list,
                                     std::source_location where = std::source_location::current());

private:
    // Finish of a new tool after it was placed: added, the graph tool disarmed, computed; then the
    // desktop refreshed and "ChangeCoefficientDefinitionView" posted with its tool id, key and first
    // shown coefficient.
    void finishTool(const SmartCountedPtr<VisualTool>& tool, std::int32_t graphKind);
    void announceTool(const VisualTool& tool);
    template <class Rule> bool removeWhere(Rule rule, bool clearsSelection);
    template <class Pass> void forEach(Pass pass);
    bool overlayOfSelected(std::int32_t graphKind, bool primary, std::int32_t& style, Overlay& first,
                           Overlay& second);

    std::vector<GraphAnnotationPtr> m_annotations;
};

// The first tool picked for a two-position tool, kept across lists and graph windows, and 1 while it
// is pending (else 0). It holds its own reference.
extern GraphAnnotationPtr PendingAnchor;
extern std::int32_t PendingAnchorCount;
// Kinds 5 to 13 and 24: the tools that cover a stretch between two positions.
bool IsTwoPositionToolKind(std::int32_t kind);
