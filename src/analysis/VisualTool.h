#pragma once

#include "GraphAnnotation.h"
#include "KvRun.h"
#include "VisualToolMakers.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A graph annotation that measures something on the selected run's curve and owns the coefficients
// that hold the measurement. It answers the coefficient interface from its first coefficient and passes
// every setting to all of them; it locates its start and end positions on the run, gives their labels
// and value texts, and turns a dragged point into an analysis parameter. Its scope edits (the tool
// definition fields) are members too, in ToolDefinitionFields.cpp. Concrete tools combine the drawing
// operations in their drawBody. Held by counted pointers; GUI thread only.
class VisualTool : public GraphAnnotation, public GraphVisualTool {
public:
    // Two doubles of a world point.
    struct WorldPoint {
        double x = 0.0;
        double y = 0.0;
    };
    // A tab as axisTabRect fills it: its axis point and its pixel point.
    struct Tab {
        Point world;
        Point screen;
    };

    VisualTool(const Rect& bounds, CurvePosition firstPosition, CurvePosition secondPosition);
    ~VisualTool() override;

    // ---- The coefficient interface, forwarded ----
    // Each coefficient goes into the current test's data step the full way (unique label, computed on the
    // selected run); answers false, as the caller has nothing left to add.
    bool attachToDataStep() override;
    std::int32_t getInfoBoxDisplayRectanglePinned() const override;
    void setInfoBoxDisplayRectanglePinned(std::int32_t pinned) override;
    double getPinnedInfoBoxTopIndentPercent() const override;
    void setPinnedInfoBoxTopIndentPercent(double percent) override;
    double getPinnedTextBoxTopIndentPercent() const override;
    void setPinnedTextBoxTopIndentPercent(double percent) override;
    std::wstring getSlopeId() const override;
    void setSlopeId(const std::wstring& id) override;
    std::wstring getSlopeId2() const override;
    void setSlopeId2(const std::wstring& id) override;
    std::int32_t getLegLengthSamples() const override;
    void setLegLengthSamples(std::int32_t samples) override;
    std::int32_t getMarkupTextHeightRows() const override;
    void setMarkupTextHeightRows(std::int32_t rows) override;
    bool isValueSet() const override;
    void setLockedFromEditing(std::int32_t locked) override;
    std::int32_t isLockedFromEditing() const override;
    void setColour(const CoefficientColour& colour) override;
    CoefficientColour colour() const override;
    void setNote(const std::wstring& note) override;
    std::wstring note() const override;
    bool isHitAt(double x, double y) const override;
    double getScopeStartIndex() const override;
    double getScopeEndIndex() const override;
    bool hasScopeStartIndex() const override;
    bool hasScopeEndIndex() const override;
    // The flag made on a locked test: the first coefficient's, else the tool's own.
    bool isReadOnly() const override;
    void setReadOnly(bool readOnly) override;
    CoefficientValuePair firstValuePair() const override;
    CoefficientValuePair secondValuePair() const override;
    CoefficientPoint firstPoint() const override;
    CoefficientPoint secondPoint() const override;
    bool hasInputAxis() const override;
    bool isPeakValleyOrPointResult() const override;
    bool offersLoadDistanceOrStressStrainAxes() const override;
    bool isOfToolKind() const override;
    bool offersLoadPerDistanceAxis() const override;
    bool offersStressPerStrainAxes() const override;
    bool offersRateAxes() const override;
    bool showsInBodyPasses(std::int32_t graphKind) const override;
    bool showsInMarkerPasses(std::int32_t graphKind) const override;
    bool showsInBoxPasses(std::int32_t graphKind) const override;
    // The translated phrase of the first coefficient's algorithm name; empty without one.
    virtual std::wstring getTitleText() const;

    // ---- Annotation operations ----
    // A current test, a selected run with samples and a first coefficient.
    bool canDraw() const override;
    // The first coefficient's spans (4 for an averaging tool, else 5); false when it found none. Without
    // a coefficient it throws "operator->() NULL PTR".
    bool getMarkers(std::int32_t& anchorKind, std::vector<double>& starts,
                    std::vector<double>& ends) const override;
    // The label-placement grid: the pinned box's cells, and the tabs of the range positions (the
    // selected tool's). Neither marks for a box placed automatically.
    void markInfoBoxArea(Context& context, std::int32_t graphKind) override;
    void markPositionTabs(Context& context, std::int32_t graphKind) override;

    // ---- The tool's own operations ----
    virtual bool isAveraging() const { return false; }
    // Fixed-offset scopes on the axis the start position is tied to, for every coefficient.
    virtual void addFixedOffsetScopesForGraphKind(std::int32_t graphKind);
    virtual void setAlgorithmName(const std::wstring& name);
    virtual void setSensitivity(double sensitivity);
    virtual void setPercentDrop(double percent);
    virtual void setDropRate(double rate);
    virtual void setIndexConstraint(std::int32_t constraint);
    virtual void setPercentOffsetYield(double percent);
    virtual bool hasPointMarkers(std::int32_t graphKind) const;
    virtual bool positionsMatchGraphKind(std::int32_t graphKind) const;
    // The first coefficient's scope (0 start, 1 end) on the selected run: x, y and the position are
    // written when the run locates it. Without a coefficient it throws "operator->() NULL PTR".
    virtual void locatePositionOnRun(std::int32_t graphKind, std::int32_t positionIndex, double& x, double& y,
                                     CurvePosition& position);

    // Drawing building blocks of the concrete tools' drawBody.
    virtual void placeResultPoint(Context& context, std::int32_t graphKind);
    virtual void drawPointLevel(Context& context, std::int32_t graphKind, bool fromTop);
    virtual void drawStartPosition(Context& context, std::int32_t graphKind);
    virtual void drawStartPositionWithResult(Context& context, std::int32_t graphKind);
    virtual void drawPointLine(Context& context, std::int32_t graphKind);
    virtual void drawTwoPositions(Context& context, std::int32_t graphKind);
    virtual void drawConnectingLine(Context& context, std::int32_t graphKind);
    virtual void drawSlopeLine(Context& context, std::int32_t graphKind);
    virtual void drawMarkerSpan(Context& context, std::int32_t graphKind, bool ticksDown);
    virtual void drawMarkerSpanAtLevel(Context& context, std::int32_t graphKind, double y);
    virtual void drawVerticalSpan(Context& context, std::int32_t graphKind, double x, double firstIndex,
                                  double secondIndex);
    virtual void drawHorizontalSpan(Context& context, std::int32_t graphKind, double y, double firstIndex,
                                    double secondIndex);
    virtual void collectToleranceSegment(Context& context);
    virtual void drawToleranceSegments(Context& context, bool firstLineFlag, bool secondLineFlag);
    virtual void drawStartEndLine(Context& context, std::int32_t graphKind);
    virtual void drawExtendedStartEndLine(Context& context);
    virtual void drawResultDot(Context& context, std::int32_t graphKind);
    virtual void drawResultPositionDot(Context& context, std::int32_t graphKind);

    // Texts of the positions and values.
    virtual std::wstring getPositionChannelName() const;
    virtual std::wstring getValueText() const;
    virtual ColorValue getStartColor() const { return {}; }
    virtual std::wstring getStartPositionLabel() const;
    virtual std::wstring getStartPositionValueText(std::int32_t graphKind) const;
    virtual ColorValue getEndColor() const { return {}; }
    virtual std::wstring getEndPositionLabel() const;
    virtual std::wstring getEndPositionValueText(std::int32_t graphKind) const;
    virtual ColorValue getResultColor() const { return {}; }

    virtual void placeInfoBox(Context& context);
    virtual void drawPinnedTextBox(Context& context);
    // The pinned text of a tool with one, at the pinned point with the box's line count.
    virtual void drawPinnedText(Context&, double /*x*/, double /*y*/, std::int32_t /*lineCount*/) {}
    virtual void drawPointResult(Context& context, std::int32_t graphKind);
    virtual void drawResult(Context& context, std::int32_t graphKind);

    // The three drag edits of the point position.
    virtual void setSensitivityFromDrag(std::int32_t graphKind, bool fromTop);
    virtual void setPercentDropFromDrag(std::int32_t graphKind, bool fromTop);
    virtual void setOffsetYieldFromDrag();

    // ---- Rebuilt from the data step's coefficients ----
    // A tool the test rebuilds takes only its stored coefficients: the ones its construction made go.
    void setUpPositions() override { clearCoefficients(); }
    // The name the test groups coefficients by is the tool's key.
    std::wstring toolName() const override { return m_toolKey; }
    void setToolName(const std::wstring& name) override { m_toolKey = name; }
    void addCoefficient(const KvCoefficientPtr& coefficient) override { GraphAnnotation::addCoefficient(coefficient); }

    // ---- Tool definition fields (ToolDefinitionFields.cpp) ----
    // Ties both range positions to the axis whose data kind they carry (5 wins); the vertical kind.
    std::int32_t setAnchorsForGraphKind(std::int32_t graphKind);
    // Fills unset anchors and data kinds from the first coefficient's start offset kind.
    void completePositionKinds(std::int32_t graphKind);
    // Follows a start offset kind that differs from the start position's kinds.
    void refreshAnchorsFromScope(std::int32_t graphKind);
    // Cycles the anchoring coefficient of the scope (0 start, 1 end) through the data step's results.
    void assignNextAnchor(std::int32_t scopeIndex);
    // Every coefficient computed on the selected run, in list order.
    void computeOnSelectedRun();

    // ---- Fields ----
    WorldPoint m_valuePoint;
    WorldPoint m_endValuePoint;
    WorldPoint m_pointerPoint;
    Tab m_startTab;
    Tab m_endTab;
    Tab m_levelTab;
    ColorValue m_markerColour{0, 0, 0, 0, false};
    WorldPoint m_resultPoint;
    WorldPoint m_drawnResultPoint;
    std::array<WorldPoint, 4> m_linePoints{};

protected:
    // The translated text of a phrase key.
    static std::wstring Phrase(const wchar_t* key);
    // A new GUID text as the tool's key.
    void makeToolKey();
    // The last steps of a new coefficient of the tool, in order: the tool's key, its scopes from step 1
    // to the test's last step, the input axis, the data step when asked (computed there on the selected
    // run), and the tool's list. The caller has set its display modes and parameters. With
    // `endScopeOptional` a coefficient that shows no end scope (a tangent, a point, a spread across runs)
    // is taken without one; otherwise a missing scope throws "operator->() NULL PTR".
    void adoptNewCoefficient(const KvCoefficientPtr& coefficient, std::int32_t inputAxisType, bool addToDataStep,
                             bool endScopeOptional = false);

    // The shared overrides the concrete tools take (through the adapters below).
    bool firstCoefficientDefined() const;
    void regenerateAfterDrag(std::int32_t graphKind, std::int32_t phase, Mapping& mapping);

private:
    // The first coefficient, or null.
    KvCoefficient* first() const;
    template <class Result, class... Params, class... Args>
    Result ask(Result (ICoefficientOrVisualTool::*question)(Params...) const, Result fallback, Args&&... args) const;
    template <class... Params, class... Args> void passToAll(void (KvCoefficient::*setter)(Params...), Args&&... args);
    std::wstring positionLabel(std::int32_t scopeIndex, const CurvePosition& position) const;
    std::wstring positionValueText(std::int32_t scopeIndex, const CurvePosition& position, const WorldPoint& point,
                                   std::int32_t graphKind) const;
    // The selected run's vertical range for the graph kind, exchanged unless measured from the top;
    // false when there is no range to measure in.
    bool dragRange(std::int32_t graphKind, bool fromTop, double& lo, double& hi) const;
    bool dragAllowed(bool needsPointDrag) const;

    // Drawing helpers (VisualToolDrawing.cpp).
    ColorValue guideColour() const;
    bool runValuesAt(std::int32_t graphKind, double index, double& x, double& y) const;
    // The extended line through the first coefficient's start and end points into the line points.
    bool placeExtendedLine(Mapping& mapping);
    void storeLinePoints(Mapping& mapping, WorldPoint from, WorldPoint to);
    // Keeps the line's world and device points; draws it 3 pixels wide in pass 0 on a matching graph.
    void drawGuideLine(Context& context, std::int32_t graphKind, WorldPoint from, WorldPoint to, ColorValue colour);
    void drawSpanBetween(Context& context, std::int32_t graphKind, WorldPoint from, WorldPoint to);
    // The x of the first span start and the last span end; false without spans.
    bool markerSpanEnds(std::int32_t graphKind, WorldPoint& from, WorldPoint& to) const;
    // The first coefficient's result position with the compression signs.
    WorldPoint signedResultPosition(std::int32_t graphKind) const;
    // The range position (0 start, 1 end) located on the run into its value point, with its tab.
    void locateWithTab(Context& context, std::int32_t graphKind, std::int32_t index);
    // The first `count` range positions located, their markers, then the result point.
    void drawPositions(Context& context, std::int32_t graphKind, std::int32_t count);
    // Its marker at the point, while selected on a matching graph.
    void drawMarkerOf(std::int32_t index, Context& context, std::int32_t graphKind, WorldPoint at);
    // Places the box and draws it; true when the selected tool's labels follow.
    bool drawBoxAndLabels(Context& context, bool withRunColour);

    bool m_madeOnLockedTest = false;
};

// One segment of a tolerance band in device points, collected over a drawing pass.
struct ToleranceSegment {
    GraphAnnotation::Point first;
    GraphAnnotation::Point second;
};
// The program's collected segments; the graph window empties them at the start of each pass.
std::vector<ToleranceSegment>& ToleranceSegments();
void ClearToleranceSegments();
// Pinned boxes are placed again on the next pass: the view or the display modes changed.
extern bool RePlacePinnedBoxes;

// The shared overrides, one behaviour each, that a concrete tool takes by deriving through them.
template <class Tool> class WithTwoRangeMarkers : public Tool {
public:
    using Tool::Tool;
    std::int32_t rangeMarkerCount() const override { return 2; }
};

// The scope indexes count as known while the first coefficient holds a value.
template <class Tool> class WithScopeIndexFromValue : public Tool {
public:
    using Tool::Tool;
    bool hasScopeStartIndex() const override { return this->firstCoefficientDefined(); }
    bool hasScopeEndIndex() const override { return this->firstCoefficientDefined(); }
};

// A drag rebuilds the coefficients' scopes from the markers, then the tool computes again.
template <class Tool> class WithDefinitionFields : public Tool {
public:
    using Tool::Tool;
    void positionsChanged(std::int32_t graphKind, std::int32_t phase, GraphAnnotation::Mapping& mapping) override {
        this->regenerateAfterDrag(graphKind, phase, mapping);
    }
};

// The base of the range tools that rebuild their scopes after a drag (break, work).
using RangeVisualTool = WithDefinitionFields<WithScopeIndexFromValue<WithTwoRangeMarkers<VisualTool>>>;
