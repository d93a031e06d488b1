#pragma once

#include "ColorSettings.h"
#include "CurvePosition.h"
#include "DrawingContext.h"
#include "ICoefficientOrVisualTool.h"
#include "KvCoefficient.h"
#include "Point2.h"
#include "Rectangle2.h"
#include "RunGraph.h"
#include "Timer.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The base of everything a graph shows as an editable annotation: the three places a tool marks on a
// run's curve, the tabs of their markers and the information box as last drawn, the box's pinning and
// colours, the drag in progress, one label timer per place, and the coefficients whose values the box
// shows, shared with the test. It answers the coefficient interface mostly from its first coefficient.
// The annotation list of the test owns it, draws it pass by pass and offers it the pointer events.
// World points are the graph's data units with y up; pixels have y down. GUI thread only.
class GraphAnnotation : public ICoefficientOrVisualTool {
public:
    using Point = Vantrel::Geometry::Point2;
    using Rect = Vantrel::Geometry::Rectangle2;
    using Mapping = Vantrel::Transforms::CoordinateMapping;
    using Context = Vantrel::GraphicalObjects::DrawingContext;
    using Timer = Vantrel::CommonData::Timer;
    // What the graph window hands through to the run's locating.
    using Plot = RunGraphPtr;

    // Edit states of a drag.
    static constexpr std::int32_t kEditNone = 0;
    static constexpr std::int32_t kEditPlacing = 1;
    static constexpr std::int32_t kEditPoint = 2;
    static constexpr std::int32_t kEditStart = 3;
    static constexpr std::int32_t kEditEnd = 4;
    static constexpr std::int32_t kEditBox = 5;
    static constexpr std::int32_t kEditCustom = 7;
    // Anchor kinds of a curve position.
    static constexpr std::int32_t kAnchorByY = 5;
    static constexpr std::int32_t kAnchorByX = 6;
    // Bits of the edit flags.
    static constexpr std::int32_t kFlagCreamBox = 1;
    static constexpr std::int32_t kFlagScope0Added = 2;
    static constexpr std::int32_t kFlagScope1Added = 4;
    static constexpr std::int32_t kFlagStartTabTinted = 8;
    static constexpr std::int32_t kFlagEndTabTinted = 16;
    // The pinning the operator's drag of the box sets.
    static constexpr std::int32_t kPinnedByDrag = 2;
    static constexpr double kLabelSeconds = 2.0;
    // Lines a box shows at most.
    static constexpr std::int32_t kBoxLineCount = 5;

    // One line of the information box.
    struct BoxLine {
        std::wstring label;
        std::wstring value;
        std::int32_t quantityKind = 0;
        ColorValue colour{};
    };
    using BoxLines = std::array<BoxLine, kBoxLineCount>;

    // The first position becomes the point and the start position, the second the end position; the
    // three timers start run out.
    GraphAnnotation(const Rect& bounds, CurvePosition firstPosition, CurvePosition secondPosition);
    GraphAnnotation(const GraphAnnotation&) = delete;
    GraphAnnotation& operator=(const GraphAnnotation&) = delete;
    ~GraphAnnotation() override;

    // ---- The coefficient interface: own pinning, indents of the first coefficient ----
    std::int32_t getStepNo() const override;
    // Adds every coefficient to the current test's data step.
    bool attachToDataStep() override;
    std::int32_t getInfoBoxDisplayRectanglePinned() const override { return m_infoBoxPinned; }
    void setInfoBoxDisplayRectanglePinned(std::int32_t pinned) override { m_infoBoxPinned = pinned; }
    // Getters answer the first coefficient's value, the annotation's own without one; setters keep
    // the value and pass it to every coefficient.
    double getPinnedInfoBoxLeftIndentPercent() const override;
    void setPinnedInfoBoxLeftIndentPercent(double percent) override;
    double getPinnedInfoBoxTopIndentPercent() const override;
    void setPinnedInfoBoxTopIndentPercent(double percent) override;
    double getPinnedTextBoxLeftIndentPercent() const override;
    void setPinnedTextBoxLeftIndentPercent(double percent) override;
    double getPinnedTextBoxTopIndentPercent() const override;
    void setPinnedTextBoxTopIndentPercent(double percent) override;
    virtual void setEditFlags(std::int32_t flags) { m_editFlags = flags; }
    virtual std::int32_t getEditFlags() const { return m_editFlags; }

    // ---- The annotation's own operations ----
    virtual std::int32_t getDrawPass() const { return m_drawPass; }
    virtual void setDrawPass(std::int32_t pass) { m_drawPass = pass; }
    virtual bool mayChangeAnchorKind() const { return true; }
    virtual bool placesBothRangeEndsOnFirstMove() const { return false; }
    // Placing the tool moves its range ends (else its point).
    virtual bool dragsRangeEnds() const { return true; }
    // A position's line reaches across the whole view.
    virtual bool drawsFullSpanLines() const { return false; }
    virtual bool canDraw() const { return true; }
    // Fills the bounds and frames them.
    virtual void drawBody(Context& context, std::int32_t graphKind, std::int32_t pass);
    virtual void annotationHook(Context&, std::int32_t /*graphKind*/) {}
    // Each sets the pass code and draws the body when its gate holds for the graph kind.
    virtual void drawPass20(Context& context, std::int32_t graphKind);
    virtual void drawPass30(Context& context, std::int32_t graphKind);
    virtual void drawPass40(Context& context, std::int32_t graphKind);
    virtual void drawPass10(Context& context, std::int32_t graphKind);
    virtual void drawPass15(Context& context, std::int32_t graphKind);
    virtual void drawPass0(Context& context, std::int32_t graphKind);
    virtual void drawPass200(Context& context, std::int32_t graphKind);

    // ---- Layout and drawing ----
    // The axis point of a position (on the vertical axis for anchor kind 5, else the horizontal one),
    // its pixel point and its tab as a world rectangle.
    virtual void axisTabRect(std::int32_t anchorKind, double x, double y, Point& worldPoint, Point& screenPoint,
                             Rect& tabRect, Mapping& mapping);
    // The line (pass 10) and the tab (pass 15) of one position; role 0 is the start, 1 the end, any
    // other always resolved. The tab is stored in `tabRect`.
    virtual void drawPositionMarker(std::int32_t role, Context& context, std::int32_t anchorKind, double x,
                                    double y, Point& worldPoint, Point& screenPoint, Rect& tabRect,
                                    ColorValue lineColour, std::int32_t lineStyle);
    // The box of `lineCount` lines near the anchor, kept inside the world box; also kept in boxRect.
    virtual Rect placeBox(double anchorX, double anchorY, Mapping& mapping, std::int32_t lineCount);
    virtual void drawCoefficientBox(Context& context, double anchorX, double anchorY, ColorValue toolColour);
    virtual void drawBoxLines(Context& context, double anchorX, double anchorY, const BoxLines& lines,
                              ColorValue secondColour, ColorValue toolColour);
    // The label of a dragged position, fading with the timer; answers its world rectangle.
    virtual Rect drawValueLabel(Context& context, double x, double y, Point markerScreenPoint,
                                const std::wstring& label, const std::wstring& value, const Timer& timer);
    // Coefficients among the first five shown on the graph.
    virtual std::int32_t shownCoefficientCount() const;
    virtual void drawExtra(Context&, std::int32_t /*graphKind*/) {}
    // The markup text's box with its leader and arrow head; keeps the rows the text needs.
    virtual void drawTextBox(Context& context, double anchorX, double anchorY, const std::wstring& text);

    // ---- Editing ----
    // 0 not hit, 1 the box was hit and is dragged, 2 handled.
    virtual std::int32_t pointerDown(Point point, Point downPoint, Mapping& mapping, const Plot& plot,
                                     std::int32_t graphKind);
    virtual bool pointerMove(Point point, Point downPoint, Mapping& mapping, const Plot& plot,
                             std::int32_t graphKind, std::int32_t dragging);
    virtual bool pointerUp(Point point, Point downPoint, Mapping& mapping, const Plot& plot,
                           std::int32_t graphKind);
    virtual bool otherPointerEvent(Point, Point, Mapping&, const Plot&, std::int32_t) { return false; }
    virtual bool isEditingInPlace() const { return false; }
    virtual std::int32_t hitOutsideBox(Point, Point, Mapping&, const Plot&, std::int32_t) { return 0; }
    virtual bool dragCustom(Point, Point, Mapping&, const Plot&, std::int32_t) { return false; }
    virtual void markInfoBoxArea(Context&, std::int32_t) {}
    virtual void markPositionTabs(Context&, std::int32_t) {}
    // Phase 2 while dragging, 3 at the release.
    virtual void positionsChanged(std::int32_t /*graphKind*/, std::int32_t /*phase*/, Mapping&) {}
    virtual std::int32_t pointMarkerCount() const { return 0; }
    virtual std::int32_t rangeMarkerCount() const { return 0; }
    // Whether a dragged position keeps its tab on the horizontal (vertical) axis.
    virtual bool keepsXAnchor(Point point, Mapping& mapping) const;
    virtual bool keepsYAnchor(Point point, Mapping& mapping) const;
    virtual CurvePosition locatePointPosition(Point point, const Plot& plot, std::int32_t graphKind,
                                              Mapping& mapping);
    virtual CurvePosition locateRangePosition(Point point, const Plot& plot, std::int32_t graphKind,
                                              Mapping& mapping);
    virtual bool getResultSpan(std::int32_t&, double&, double&) const { return false; }
    virtual bool getMarkers(std::int32_t&, std::vector<double>&, std::vector<double>&) const { return false; }

    // ---- Coefficients ----
    virtual std::int32_t getChangeCount() const { return m_changeCount; }
    virtual void bumpChangeCount() { ++m_changeCount; }
    // A coefficient's "groupId" is the text.
    virtual bool hasCoefficientWithKey(const std::wstring& key) const;
    virtual void clearCoefficients() { m_coefficients.clear(); }
    virtual void addCoefficient(const KvCoefficientPtr& coefficient) { m_coefficients.push_back(coefficient); }
    virtual void toolHook() {}
    virtual KvCoefficientPtr emptyCoefficient() const { return {}; }
    // Empty past the end.
    virtual KvCoefficientPtr coefficientAt(std::int32_t index) const;
    // Empty unless its graph mode is "Yes".
    virtual KvCoefficientPtr graphCoefficientAt(std::int32_t index) const;
    // The first of index, index + 1 and index + 2 shown on the graph.
    virtual KvCoefficientPtr graphCoefficientFrom(std::int32_t index) const;
    virtual std::int32_t coefficientCount() const { return static_cast<std::int32_t>(m_coefficients.size()); }

    // The toolbar id of the tool ("TbMarkupText") and its tool key, the unique name every one of its
    // coefficients carries; copies.
    std::wstring toolId() const { return m_toolId; }
    std::wstring toolKey() const { return m_toolKey; }
    // Selecting also marks an annotation selected in the graph tool state and asks for a redraw;
    // clearing does neither.
    void setSelected(bool selected);
    // After the algorithm setting of the coefficient definition changed: the peak and valley tools apply
    // it again and compute; every other kind does nothing.
    virtual void applyAlgorithmSetting() {}
    Rect getBoxRect() const { return m_boxRect; }
    void setDragStart(Point point) { m_dragStart = point; }

    // ---- Fields ----
    Rect m_pointMarkerRect;
    Rect m_startMarkerRect;
    Rect m_endMarkerRect;
    CurvePosition m_pointPosition;
    CurvePosition m_startPosition;
    CurvePosition m_endPosition;
    bool m_selected = false;
    std::int32_t m_editState = kEditNone;
    ColorValue m_fillColor{255, 255, 255, 0, false};
    ColorValue m_frameColor{0, 0, 0, 0, false};
    Rect m_bounds;
    Timer m_startLabelTimer;
    Timer m_endLabelTimer;
    Timer m_pointLabelTimer;
    Rect m_boxRect;
    std::int32_t m_infoBoxPinned = 0;
    double m_pinnedInfoBoxLeftIndentPercent = 0.0;
    double m_pinnedInfoBoxTopIndentPercent = 0.0;
    double m_pinnedTextBoxLeftIndentPercent = 0.0;
    double m_pinnedTextBoxTopIndentPercent = 0.0;
    Point m_dragStart;
    Point m_lastDragPoint;
    std::wstring m_toolId;
    std::wstring m_toolKey;
    std::int32_t m_changeCount = 0;
    std::int32_t m_editFlags = 0;
    std::int32_t m_drawPass = 0;
    std::vector<KvCoefficientPtr> m_coefficients;

protected:
    // All three label timers run out at once.
    void expireLabelTimers();
    // Every coefficient's definition changed.
    void markCoefficientsChanged();

private:
    using IndentGetter = double (ICoefficientOrVisualTool::*)() const;
    using IndentSetter = void (ICoefficientOrVisualTool::*)(double);
    double indent(double own, IndentGetter getter) const;
    void setIndent(double& own, IndentSetter setter, double percent);
    void drawBodyPass(Context& context, std::int32_t graphKind, std::int32_t pass, bool shown);

    // Editing helpers.
    enum class Permission { Allowed, Refused };
    Permission editPermission() const;
    std::int32_t refuseLocked() const;
    Rect hitRect(const Rect& rect, Mapping& mapping) const;
    void startPositionDrag(Point point, std::int32_t state);
    KvCoefficientPtr coefficientOfLine(Point point, const Rect& grownBox) const;
    bool movePlacing(Point point, Point downPoint, Mapping& mapping, const Plot& plot, std::int32_t graphKind,
                     std::int32_t dragging);
    void finishMove(Point point, Mapping& mapping, std::int32_t graphKind);
    bool moveBox(Point point, Mapping& mapping);
    CurvePosition locateOnSelectedRun(Point point, std::int32_t graphKind, std::int32_t anchorKind) const;

    // Drawing helpers.
    void drawBoxFrame(Context& context, const Rect& screenBox, ColorValue background, ColorValue frame,
                      bool shadow);
    void drawPinDot(Context& context, const Rect& screenBox);
    void drawLockIcon(Context& context, const Rect& screenBox);
    void drawLabelTexts(Context& context, const Rect& row, const std::wstring& label, const std::wstring& value,
                        ColorValue colour, std::int32_t quantityKind, bool valueIcon);
    void drawBoxRows(Context& context, const Rect& screenBox, const BoxLines& lines);
};

using GraphAnnotationPtr = SmartCountedPtr<GraphAnnotation>;
