#pragma once

#include "CoordinateMapping.h"
#include "GraphDragState.h"
#include "GraphPlots.h"
#include "GraphPrintLayout.h"
#include "KvCoefficient.h"
#include "Point2.h"
#include "Rectangle2.h"
#include "ZendalLayoutWindow.h"

#include <cstdint>
#include <string>

// The self-drawn window of one graph: the axes, the curves of the plotted runs, the highlighted stretches
// of the selected tool, the annotation boxes of the current test and the rubber-band zoom box. It owns
// its plot collection and three mappings: `fullMapping` lays the whole data box on the plot area (axes,
// drag threshold), `viewMapping` the visible part of the data (curves, highlights, annotations, input),
// and `axisMapping` follows the full one at every drawing (axis drags, print). Pointer, wheel and
// two-finger input pan and zoom the view or go to the current test's annotation list; the gesture state
// is shared by all graph windows (GraphDragState.h). Without a current test it draws nothing and takes
// no input; with no plot it skips drawing and input too. GUI thread only.
class GraphWindow : public ZendalLayoutWindow {
public:
    using Mapping = Vantrel::Transforms::CoordinateMapping;
    using Rect = Vantrel::Geometry::Rectangle2;
    using Point = Vantrel::Geometry::Point2;

    // Margins of the plot area inside the window, in pixels.
    static constexpr int kMarginLeft = 80;
    static constexpr int kMarginTop = 50;
    static constexpr int kMarginRight = 40;
    static constexpr int kMarginBottom = 60;
    // The answer of a named event nobody handled.
    static constexpr int kNotHandled = 6200;

    // The window named "Unknown" with the geometry; a plot collection of the window's size.
    GraphWindow(int x, int y, int width, int height);
    ~GraphWindow() override;

    // ---- Plots (after the base's operations, in this order) ----
    // Forwarded to the plot collection unchanged.
    virtual void addPlot(const GraphPlotPtr& plot, std::int32_t horizontalKind, const std::wstring& horizontalTitle,
                         std::int32_t verticalKind, const std::wstring& verticalTitle);
    // Replaces the plot of the same name, run number and graph kind; false when none matches.
    virtual bool replacePlot(const GraphPlotPtr& plot, std::int32_t graphKind);
    // The next replacement restarts the ranges from the first plot.
    virtual void resetRanges();

    // ---- Input ----
    // Touch, two-finger, left, right, double click, wheel and move events; the position is not tested.
    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    // True when consumed. The point is window-relative.
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
    // Offered to the annotation list's tool creation at the window's origin, then to the base; 6200
    // without a current test.
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;

    // ---- Drawing ----
    // The content painter: the screen drawing.
    void paintContent(DeviceContext dc) override;
    // The screen drawing: frame and axes, the curves and their highlights clipped to the plot area, the
    // annotation passes and the zoom box outline.
    void draw(DeviceContext dc);
    // The framework's second pass: prints the graph while a print area is published (GraphPrintArea),
    // else nothing.
    void drawOverlay(DeviceContext dc, ListViewPrintPage* printPage) override;
    // The print drawing into the page area of the layout; leaves the mappings in print geometry and asks
    // the next screen drawing to reset the view.
    void drawOverlay(DeviceContext dc, const GraphPrintLayout& layout);

    // ---- State ----
    int originX() const { return m_originX; }
    int originY() const { return m_originY; }
    const GraphPlotsPtr& plots() const { return m_plots; }
    Mapping& fullMapping() { return m_fullMapping; }
    Mapping& viewMapping() { return m_viewMapping; }
    Mapping& axisMapping() { return m_axisMapping; }
    const Rect& dataBox() const { return m_dataBox; }
    const Rect& zoomBox() const { return m_zoomBox; }
    // The plot area in device pixels for the window's width and the given height, normalised.
    Rect plotArea(int height) const;
    // The data box of the plot collection's axes, normalised.
    Rect currentDataBox() const;

private:
    // Device rectangle, centre, bounds and world rectangle from the area and the box; dirty set.
    static void layMapping(Mapping& mapping, const Rect& area, const Rect& box);
    bool canWork() const;
    bool handlePointer(const ZendalLayoutEvent& event);
    void wheelZoom(const ZendalLayoutEvent& event, Point p36);
    // Moves the view by device pixels (dx, dy), clamped to the data.
    void panView(double dx, double dy);
    void setView(Rect world, bool clamp);

    int m_originX = 0;
    int m_originY = 0;
    GraphPlotsPtr m_plots;
    Mapping m_fullMapping;
    Mapping m_viewMapping;
    Mapping m_axisMapping;
    Rect m_dataBox;
    Rect m_zoomBox;
};

using GraphWindowPtr = SmartCountedPtr<GraphWindow>;

// The print area the graph painters print into while it lives: the print job publishes its page layout
// around the window tree's second painting pass. Nested areas restore the outer one.
class GraphPrintArea {
public:
    explicit GraphPrintArea(const GraphPrintLayout& layout);
    ~GraphPrintArea();
    GraphPrintArea(const GraphPrintArea&) = delete;
    GraphPrintArea& operator=(const GraphPrintArea&) = delete;

    // Null while none is published.
    static const GraphPrintLayout* current();

private:
    GraphPrintLayout m_layout;
    const GraphPrintLayout* m_outer;
};

// ---- The commands on the current test's annotation list; each does nothing without a current test.
// All but PruneGraphAnnotations refresh the desktop parts afterwards. ----
// Deselects and removes every annotation.
void ClearGraphAnnotations();
// Removes every annotation whose first coefficient is not locked.
void PruneGraphAnnotations();
// Removes the annotations whose coefficients carry the coefficient's tool key.
void RemoveCoefficientAnnotations(const KvCoefficientPtr& coefficient);
void DeleteSelectedGraphAnnotations();
void RemoveTemporaryMarkers();
void DeselectAllGraphAnnotations();
// The graph tool state's "annotation selected" becomes whether any annotation is selected.
void UpdateAnnotationSelectionFlag();
