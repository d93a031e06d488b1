/*
 * Draws the plots of one graph on screen and on the print page, and turns mouse, wheel and finger
 * input into zoom, pan and annotation edits. Drawing lays mappings between data and device
 * coordinates: one over the whole data, one for the visible part and one for the axes and for
 * print. Input moves only the visible part, and the next screen drawing keeps it unless the data
 * box has changed or a reset was requested. Drag state, press point and reset flag lie outside the
 * window object, so successive events and the print path work on the same values. Printing lays
 * all the mappings for the page and therefore ends by requesting that reset.
 */
#include "GraphWindow.h"

#include "ApplicationMessagePoster.h"
#include "DeviceContextWin32GDIPlus.h"
#include "DrawingContext.h"
#include "GraphAnnotationSettings.h"
#include "GraphAnnotations.h"
#include "GraphKindTables.h"
#include "IniSettings.h"
#include "KeepRectangleInside.h"
#include "KvRun.h"
#include "KvTest.h"
#include "NimbralOSDeviceContext.h"
#include "PaintOptions.h"
#include "SharedMemoryLog.h"
#include "StepListHost.h"
#include "VisualTool.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <initializer_list>

using Vantrel::GraphicalObjects::DrawingContext;
using Vantrel::GraphicalObjects::KeepRectangleInside;
using Vantrel::GraphicalObjects::PaintOptions;
using Vantrel::OSIndependence::XP2::DeviceContextWin32GDIPlus;

namespace {

using Rect = GraphWindow::Rect;
using Point = GraphWindow::Point;
using Mapping = GraphWindow::Mapping;

// Pointer travel, in pixels, below which a press is still a click.
constexpr double kDragThreshold = 5.0;
// The smallest zoom box side, in pixels, that zooms.
constexpr double kSmallestZoomBox = 10.0;
// Pixels between an axis and the pointer within which the wheel leaves that axis alone.
constexpr double kWheelAxisBand = 15.0;
// Touch input reports the pointer this far below the finger.
constexpr int kFingerOffset = 36;
const NimbralOSColor kZoomBoxColour{0, 0, 255, 0, false};

// Layout of the innermost living GraphPrintArea, null while there is none.
const GraphPrintLayout* gPrintArea = nullptr;

Point Planar(const Vector3D& point) {
    return {point.x(), point.y()};
}

// The result is in the unit of the two points, so a caller holding world points has to convert it
// before comparing it with pixels.
double Distance(Point a, Point b) {
    return std::hypot(a.m_x - b.m_x, a.m_y - b.m_y);
}

Rect Normalised(double x, double y, double width, double height) {
    return {x, y, width, height};
}

Point Centre(const Rect& rect) {
    return {rect.m_x + rect.m_width * 0.5, rect.m_y + rect.m_height * 0.5};
}

// Truncated towards zero, held within the int range; 0 for a value that is no number.
int Truncated(double value) {
    // Only NaN differs from itself. It would pass through the clamp below unchanged, and
    // converting it to int is undefined.
    if (!(value == value))
        return 0;
    // Converting a double outside the int range is undefined, so the clamp comes before the cast:
    // 3.9 gives 3, -3.9 gives -3 and 1e12 gives 2147483647.
    return static_cast<int>(std::clamp(value, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

// The emphasised run: the selected run, unless a selected annotation asks for no run highlight.
ZendalDataGuid EmphasisedRun(GraphAnnotations* list, bool askAnnotations) {
    // The empty id stands for no emphasis. Screen drawing lets the selected annotations suppress
    // the highlight, print drawing does not ask them.
    const KvRunPtr run = CurrentTestSelectedRun();
    if (!run || (askAnnotations && list && list->anySelectedSuppressesRunHighlight()))
        return {};
    return run->runId();
}

// The working font size scaled for print while it lives, then the setting again.
class ScaledFontSize {
public:
    explicit ScaledFontSize(double scale) { SetGraphFontSize(Truncated(GraphFontSizeSetting() * scale)); }
    // Goes back to the setting, not to the size found at construction, so an inner object of this
    // type would end the scaling of an outer one.
    ~ScaledFontSize() { SetGraphFontSize(GraphFontSizeSetting()); }
    ScaledFontSize(const ScaledFontSize&) = delete;
    ScaledFontSize& operator=(const ScaledFontSize&) = delete;
};

// The highlight passes of the selected annotation over every plot: the ranges, then the sample span.
void DrawHighlights(GraphPlots& plots, GraphAnnotations* list, DeviceContextWin32GDIPlus& device, Mapping& mapping,
                    std::int32_t graphKind, const ZendalDataGuid& emphasised) {
    if (!list)
        return;
    // The mode and both vectors are filled by the list and used for both passes. They are cleared
    // in between so that values of the range pass can't turn up as sample numbers in the second.
    std::int32_t mode = 0;
    std::vector<double> first;
    std::vector<double> second;
    if (list->primaryOverlayOfSelected(graphKind, mode, first, second)) {
        DrawingContext context(device, mapping);
        PaintOptions options;
        options.m_highlightMode = mode;
        options.m_highlightRangeStarts = first;
        options.m_highlightRangeEnds = second;
        plots.redrawPlots(context, options, 0, emphasised);
    }
    first.clear();
    second.clear();
    if (list->secondaryOverlayOfSelected(graphKind, mode, first, second)) {
        DrawingContext context(device, mapping);
        PaintOptions options;
        options.m_highlightMode = mode;
        // The second pass reads only the first entry of each vector, as a sample number. -1 stands
        // for an end the list did not supply.
        options.m_highlightFirstSample = first.empty() ? -1 : Truncated(first.front());
        options.m_highlightLastSample = second.empty() ? -1 : Truncated(second.front());
        plots.redrawPlots(context, options, 0, emphasised);
    }
}

// A context without a cairo handle (a print page whose context failed) has nothing to draw on.
bool HasDrawingHandle(const GraphWindow::DeviceContext& dc) {
    return dc && dc->nativeHandle(1) != 0;
}

DeviceContextWin32GDIPlus DeviceOver(NimbralOSDeviceContext& dc) {
    return DeviceContextWin32GDIPlus(dc.nativeHandle(0), dc.nativeHandle(1));
}

// One drawing step: a device over the window's handles and a drawing context through the mapping, both
// gone at the step's end.
template <class Draw> void InStep(NimbralOSDeviceContext& dc, Mapping& mapping, Draw draw) {
    // The device is declared first because the context is built over it; destruction runs the
    // other way round, so the context goes while its device still exists.
    DeviceContextWin32GDIPlus device = DeviceOver(dc);
    DrawingContext context(device, mapping);
    draw(device, context);
}

using Pass = void (GraphAnnotations::*)(DrawingContext&, const RunGraphPtr&, std::int32_t);

void RunPasses(GraphAnnotations& list, DrawingContext& context, const RunGraphPtr& plot, std::int32_t graphKind,
               std::initializer_list<Pass> passes) {
    // The order of the list is the drawing order, and a later pass paints over an earlier one.
    for (const Pass pass : passes)
        (list.*pass)(context, plot, graphKind);
}

} // namespace

// ---- print area

GraphPrintArea::GraphPrintArea(const GraphPrintLayout& layout) : m_layout(layout), m_outer(gPrintArea) {
    // The area found at construction is kept in m_outer, so areas can nest as long as they end in
    // the reverse order of their creation.
    gPrintArea = &m_layout;
}

GraphPrintArea::~GraphPrintArea() {
    gPrintArea = m_outer;
}

const GraphPrintLayout* GraphPrintArea::current() {
    return gPrintArea;
}

// ---- the window

GraphWindow::GraphWindow(int x, int y, int width, int height)
    : ZendalLayoutWindow(x, y, width, height, L"Unknown"), m_plots(new GraphPlots(width, height)) {
    // The mappings hold no usable area yet; the first drawing lays them, once there are plots and
    // a current test.
    m_fullMapping.reset(false);
    m_viewMapping.reset(false);
    m_axisMapping.reset(false);
}

GraphWindow::~GraphWindow() {
    m_plots.reset();
}

void GraphWindow::addPlot(const GraphPlotPtr& plot, std::int32_t horizontalKind, const std::wstring& horizontalTitle,
                          std::int32_t verticalKind, const std::wstring& verticalTitle) {
    m_plots->addPlot(plot, horizontalKind, horizontalTitle, verticalKind, verticalTitle);
}

bool GraphWindow::replacePlot(const GraphPlotPtr& plot, std::int32_t graphKind) {
    return m_plots->replacePlot(plot, graphKind);
}

// Only sets a flag. The range stays as it is until the next replacePlot rebuilds it from the first
// plot.
void GraphWindow::resetRanges() {
    m_plots->resetRanges();
}

// Device coordinates with the window's origin included. The clip rectangles used in draw leave
// that origin out, so the two can't be swapped.
GraphWindow::Rect GraphWindow::plotArea(int height) const {
    return Normalised(m_originX + kMarginLeft, m_originY + kMarginTop, width() - (kMarginLeft + kMarginRight),
                      height - (kMarginTop + kMarginBottom));
}

GraphWindow::Rect GraphWindow::currentDataBox() const {
    const double x0 = m_plots->xMin();
    const double y0 = m_plots->yMin();
    return Normalised(x0, y0, m_plots->xMax() - x0, m_plots->yMax() - y0);
}

// Shows the whole box in the area. The bounds keep the full box while zooming and panning later
// change only the world rectangle; pans are held inside these bounds, and a double click returns
// to them.
void GraphWindow::layMapping(Mapping& mapping, const Rect& area, const Rect& box) {
    mapping.reset(false);
    mapping.m_deviceRectangle = area;
    mapping.m_deviceCentre = Centre(area);
    mapping.m_bounds = Vantrel::Geometry::RectangularPrism({box.m_x, box.m_y, 0.0}, box.m_width, box.m_height, 0.0);
    mapping.setWorldRectangle(box);
    mapping.m_dirty = true;
}

// Guards drawing, printing and pointer input. The code behind it uses the first plot and the data
// range without asking again.
bool GraphWindow::canWork() const {
    return gKvTestPtr && m_plots && m_plots->plotCount() > 0;
}

// ---- screen drawing

void GraphWindow::paintContent(DeviceContext dc) {
    draw(dc);
}

void GraphWindow::draw(DeviceContext dc) {
    if (!canWork() || !HasDrawingHandle(dc))
        return;
    GraphAnnotations* const list = GraphAnnotations::current();
    if (graphViewResetRequested)
        m_plots->dropPathCaches();
    ClearToleranceSegments();
    const ZendalDataGuid emphasised = EmphasisedRun(list, true);
    dc->origin(m_originX, m_originY);
    const Rect area = plotArea(height());
    const PaintOptions options;
    // Grown data changes the box, and a changed box shows the whole data again.
    m_plots->widenToPlots();
    // Has to follow the widening above, since the box is read from the axes' range.
    const Rect box = currentDataBox();
    layMapping(m_fullMapping, area, box);
    layMapping(m_axisMapping, area, box);
    const double tolerance = 5e-8;
    // Compares both corners with the box the view was last laid for. If the upper corner goes from
    // (10, 5) to (10.2, 5), the distance 0.2 exceeds the tolerance and any zoom is given up.
    // Smaller drifts add up, because m_dataBox is renewed only together with the view.
    const bool moved =
        Distance({box.m_x, box.m_y}, {m_dataBox.m_x, m_dataBox.m_y}) > tolerance ||
        Distance({box.m_x + box.m_width, box.m_y + box.m_height},
                 {m_dataBox.m_x + m_dataBox.m_width, m_dataBox.m_y + m_dataBox.m_height}) > tolerance;
    // In every other case the view mapping is left alone, which is how zoom and pan survive a
    // repaint.
    if (graphViewResetRequested || moved) {
        layMapping(m_viewMapping, area, box);
        m_dataBox = box;
    }
    // Cleared only here because the flag is read twice above, for the path caches and for the
    // view.
    graphViewResetRequested = false;

    const RunGraphPtr plot(m_plots->firstGraph());
    const std::int32_t kind = m_plots->firstPlotKind();
    // The context goes through the whole-data mapping while the frame is handed the visible part
    // separately. The frame comes first because it brings the placement grid up to date before the
    // boxes are placed.
    InStep(*dc, m_fullMapping, [&](DeviceContextWin32GDIPlus&, DrawingContext& context) {
        m_plots->drawFrame(context, options, 0, emphasised, m_viewMapping);
        if (list)
            list->placeBoxes(context, kind);
    });
    const int w = width();
    const int h = height();
    // Runs one drawing step inside a clip rectangle and then brings back the clip that was in
    // force before, so each step can choose its own limits.
    const auto clipped = [&](int left, int top, int right, int bottom, auto draw) {
        dc->saveClip();
        dc->clipToRect(left, top, right, bottom);
        draw();
        dc->clearClip();
        dc->restoreClip();
    };
    clipped(kMarginLeft, kMarginTop, w - kMarginRight, h - kMarginBottom, [&] {
        InStep(*dc, m_viewMapping, [&](DeviceContextWin32GDIPlus&, DrawingContext& context) {
            m_plots->drawPlots(context, options, 0, emphasised);
        });
        // A step of its own after the curves, so the highlights lie on top of them. DrawHighlights
        // builds its own contexts, which is why only the device is passed on.
        InStep(*dc, m_viewMapping, [&](DeviceContextWin32GDIPlus& device, DrawingContext&) {
            DrawHighlights(*m_plots, list, device, m_viewMapping, kind, emphasised);
        });
    });
    if (list) {
        list->refreshAnchorPositions(kind);
        // These passes may paint into the margins, so the clip is the whole window. The passes of
        // the next step stop at the edges of the plot area. The numbers in the pass names don't
        // give the drawing order.
        clipped(0, 0, w, h, [&] {
            InStep(*dc, m_viewMapping, [&](DeviceContextWin32GDIPlus&, DrawingContext& context) {
                RunPasses(*list, context, plot, kind,
                          {&GraphAnnotations::drawPrePass, &GraphAnnotations::drawLayer200,
                           &GraphAnnotations::drawLayer0, &GraphAnnotations::drawLayer15});
            });
        });
        clipped(kMarginLeft, kMarginTop, w - kMarginRight, h - kMarginBottom, [&] {
            InStep(*dc, m_viewMapping, [&](DeviceContextWin32GDIPlus&, DrawingContext& context) {
                RunPasses(*list, context, plot, kind,
                          {&GraphAnnotations::drawLayer10, &GraphAnnotations::drawLayer20,
                           &GraphAnnotations::drawLayer30});
            });
        });
    }
    // Drawn last so that nothing covers it. The box is held in world units and therefore goes
    // through the view mapping.
    if (GraphDragState == DragZoomBox)
        InStep(*dc, m_viewMapping, [&](DeviceContextWin32GDIPlus&, DrawingContext& context) {
            context.drawRect(m_zoomBox, kZoomBoxColour);
        });
}

// ---- print drawing

void GraphWindow::drawOverlay(DeviceContext dc, ListViewPrintPage*) {
    // Outside a GraphPrintArea there is no layout and nothing is drawn. The page argument is not
    // used.
    if (const GraphPrintLayout* const layout = GraphPrintArea::current())
        drawOverlay(dc, *layout);
}

void GraphWindow::drawOverlay(DeviceContext dc, const GraphPrintLayout& layout) {
    if (!canWork() || !HasDrawingHandle(dc))
        return;
    // A page without width has no printed height.
    if (layout.pageRight == layout.pageLeft)
        return;
    const double s = layout.scale;
    const int w = width();
    // The height left on the page, converted to window units by the ratio of window width to page
    // width. With a page from 0 to 1600 across and 40 to 2000 down, position 300, line height 40
    // and a window 800 wide, 1600 remain and give 800, so the plot area below becomes 660 high.
    const int printedHeight = Truncated(
        (static_cast<double>(layout.pageBottom) - layout.positionY - layout.lineHeight - layout.pageTop - 20.0) *
        w / (static_cast<double>(layout.pageRight) - layout.pageLeft));
    GraphAnnotations* const list = GraphAnnotations::current();
    dc->clearClip();
    m_plots->dropPathCaches();
    ClearToleranceSegments();
    const ZendalDataGuid emphasised = EmphasisedRun(list, false);
    dc->origin(m_originX, m_originY);
    const int areaWidth = w - (kMarginLeft + kMarginRight);
    const double areaHeight = printedHeight - 140.0;
    const Rect area = Normalised(m_originX + kMarginLeft, m_originY + kMarginTop, areaWidth, areaHeight);
    const Rect box = currentDataBox();
    // All three mappings get the printed area and the whole data box, so the print ignores any
    // zoom on screen. The range is not widened here; it is the one the axes hold.
    layMapping(m_fullMapping, area, box);
    layMapping(m_axisMapping, area, box);
    layMapping(m_viewMapping, area, box);
    m_dataBox = box;
    // The same area multiplied out by the print scale and without the window's origin, for the
    // steps that draw texts. At scale 2 an area of 700 by 660 becomes 1400 by 1320.
    const Rect scaledArea = Normalised(kMarginLeft * s, kMarginTop * s, areaWidth * s, areaHeight * s);
    const PaintOptions options;
    const RunGraphPtr plot(m_plots->firstGraph());
    const std::int32_t kind = m_plots->firstPlotKind();
    InStep(*dc, m_axisMapping, [&](DeviceContextWin32GDIPlus&, DrawingContext& context) {
        // Has to live until the drawing call returns; the normal font size is back when the step
        // ends.
        const ScaledFontSize font(s);
        m_plots->drawFrameScaled(context, options, 0, emphasised, m_axisMapping, layout);
    });
    Mapping scaled;
    layMapping(scaled, scaledArea, box);
    dc->clearClip();
    InStep(*dc, scaled, [&](DeviceContextWin32GDIPlus&, DrawingContext& context) {
        const ScaledFontSize font(s);
        m_plots->drawAxisTextsScaled(context, options, 0, emphasised, scaled, layout);
    });
    InStep(*dc, m_axisMapping, [&](DeviceContextWin32GDIPlus& device, DrawingContext& context) {
        // Dropped once more directly before the curves, so that their paths are built in this
        // step.
        m_plots->dropPathCaches();
        m_plots->drawPlots(context, options, 0, emphasised);
        DrawHighlights(*m_plots, list, device, m_axisMapping, kind, emphasised);
    });
    if (list) {
        // All these passes run in one step without the clip rectangles of the screen. drawLayer30
        // is left to the screen, and drawLayer40 below runs only in print.
        InStep(*dc, m_axisMapping, [&](DeviceContextWin32GDIPlus&, DrawingContext& context) {
            RunPasses(*list, context, plot, kind,
                      {&GraphAnnotations::drawPrePass, &GraphAnnotations::drawLayer200, &GraphAnnotations::drawLayer0,
                       &GraphAnnotations::drawLayer15, &GraphAnnotations::drawLayer10,
                       &GraphAnnotations::drawLayer20});
        });
        // Laid afresh because the axis text step was given this mapping by modifiable reference.
        layMapping(scaled, scaledArea, box);
        dc->clearClip();
        InStep(*dc, scaled, [&](DeviceContextWin32GDIPlus&, DrawingContext& context) {
            const ScaledFontSize font(s);
            list->drawLayer40(context, plot, kind, layout);
        });
    }
    // The mappings still describe the printed page. The flag makes the next screen drawing drop
    // the path caches and lay the view for the window again, which also ends any zoom set before
    // printing.
    graphViewResetRequested = true;
}

// ---- input

bool GraphWindow::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    switch (event.kind()) {
    case ZendalLayoutEvent::kSecondFingerDown:
    case ZendalLayoutEvent::kTwoFingerEnd:
    case ZendalLayoutEvent::kTwoFingerMove:
    case ZendalLayoutEvent::kLeftDown:
    case ZendalLayoutEvent::kLeftUp:
    case ZendalLayoutEvent::kLeftDoubleClick:
    case ZendalLayoutEvent::kRightDown:
    case ZendalLayoutEvent::kRightUp:
    case ZendalLayoutEvent::kWheel:
    case ZendalLayoutEvent::kPointerMove:
        return true;
    default:
        return false;
    }
}

bool GraphWindow::handleInput(ZendalLayoutEvent event, int*) {
    if (!canWork())
        return false;
    return handlePointer(event);
}

// Pans and axis drags clamp the view to the data bounds. Zooming passes false, so a zoomed view
// may reach beyond them.
void GraphWindow::setView(Rect world, bool clamp) {
    if (clamp)
        KeepRectangleInside(world, m_viewMapping.m_bounds.footprint());
    m_viewMapping.setWorldRectangle(world);
    // Brings the mapping up to date at once, because wheelZoom converts points through it directly
    // after this call.
    m_viewMapping.update();
    // Pinned boxes follow the view.
    RePlacePinnedBoxes = true;
}

// Takes pixels; the scales are pixels per world unit. At scale 2 a move of 10 pixels to the right
// lowers the left edge by 5 units, so the curves follow the pointer. The vertical sign is opposite
// because device y grows downwards.
void GraphWindow::panView(double dx, double dy) {
    Rect world = m_viewMapping.m_worldRectangle;
    world.m_x -= dx / m_viewMapping.scaleX();
    world.m_y += dy / m_viewMapping.scaleY();
    setView(world, true);
}

bool GraphWindow::handlePointer(const ZendalLayoutEvent& event) {
    GraphAnnotations* const list = GraphAnnotations::current();
    const double deviceX = event.x() + m_originX;
    const double deviceY = event.y() + m_originY;
    // Two world points for one event: p lies exactly under the reported position, p36 the finger
    // offset above it. Presses, releases and panning use p; the growing zoom box, hovering and the
    // wheel use p36.
    const Point p = Planar(m_viewMapping.pointToWorld({deviceX, deviceY}));
    const Point p36 = Planar(m_viewMapping.pointToWorld({deviceX, deviceY - kFingerOffset}));
    const Rect world = m_viewMapping.m_worldRectangle;
    const RunGraphPtr plot(m_plots->firstGraph());
    const std::int32_t kind = m_plots->firstPlotKind();
    const auto pixelsFromPress = [&](Point point) {
        return std::fabs(m_fullMapping.lengthToScreen(Distance(point, graphDragPressPoint)));
    };

    switch (event.kind()) {
    case ZendalLayoutEvent::kLeftDown:
        GraphDragState = DragNone;
        graphDragPressPoint = p;
        // Annotations get the press first. When they take it the state stays DragNone, and that is
        // what routes the following moves and the release to them as well.
        if (list && list->handlePointerEvent(p, graphDragPressPoint, m_viewMapping, plot, kind))
            return true;
        // Left of the vertical axis and below the horizontal one at once is the corner, where a
        // press starts no drag. The point count is stored before the message is posted.
        if (p.m_y < world.m_y && p.m_x < world.m_x) {
            if (const GraphPlot::GraphPtr graph = m_plots->firstGraph()) {
                graphInfoPointCount = static_cast<std::int32_t>(graph->points().size());
                ApplicationMessagePoster::instance().postMessage(ZendalDataGuid(L"ShowGraphInfo"),
                                                                 ApplicationMessagePoster::kApplicationMessage, {},
                                                                 {}, {}, {}, {});
            }
        } else if (p.m_y < world.m_y) {
            // Below the horizontal axis the press starts moving the view along x. The axis drags
            // keep the last position in device pixels, since the world point under the pointer
            // changes as the view moves.
            GraphDragState = DragXAxis;
            graphDragLastDevicePoint = {deviceX, deviceY};
        } else if (p.m_x < world.m_x) {
            GraphDragState = DragYAxis;
            graphDragLastDevicePoint = {deviceX, deviceY};
        } else {
            GraphDragState = DragZoomBox;
            // Both corners start at the press point. A click without enough travel leaves the box
            // empty, and the size test at release then rejects it.
            m_zoomBox = Rect(p, graphDragPressPoint);
            graphDragLastDevicePoint = m_viewMapping.pointToScreen({p.m_x, p.m_y, 0.0});
        }
        return false;

    case ZendalLayoutEvent::kPointerMove:
        switch (GraphDragState) {
        case DragZoomBox:
            if (pixelsFromPress(p) > kDragThreshold)
                m_zoomBox = Rect(p36, graphDragPressPoint);
            return true;
        case DragPan:
            if (pixelsFromPress(p) > kDragThreshold) {
                const Point d = m_viewMapping.pointToScreen({p.m_x, p.m_y, 0.0});
                panView(d.m_x - graphDragLastDevicePoint.m_x, d.m_y - graphDragLastDevicePoint.m_y);
                // Renewed only after a pan. Travel below the threshold is thus not lost but
                // included in the next pan.
                graphDragLastDevicePoint = d;
            }
            return true;
        case DragXAxis: {
            Rect moved = world;
            // Works like a scroll bar: the view moves with the pointer, and the scale is that of
            // the whole data, not of the zoomed part. At 2 pixels per unit a drag of 10 pixels
            // moves the view by 5 units at any zoom.
            moved.m_x += (deviceX - graphDragLastDevicePoint.m_x) / m_axisMapping.scaleX();
            setView(moved, true);
            graphDragLastDevicePoint = {deviceX, deviceY};
            return true;
        }
        case DragYAxis: {
            const double shiftedY = deviceY - kFingerOffset;
            Rect moved = world;
            // Subtracted because device y grows downwards: dragging up moves the view to higher
            // values.
            moved.m_y -= (shiftedY - graphDragLastDevicePoint.m_y) / m_axisMapping.scaleY();
            setView(moved, true);
            graphDragLastDevicePoint = {deviceX, shiftedY};
            return true;
        }
        default:
            // Reached without a drag, and also during a two-finger one. The list then decides, and
            // without a list the move is not handled.
            return list && list->handlePointerMove(p36, graphDragPressPoint, m_viewMapping, plot, kind);
        }

    case ZendalLayoutEvent::kLeftUp:
        switch (GraphDragState) {
        case DragZoomBox:
            // Both sides must reach the smallest size on the current view scale; at 2 pixels per
            // unit that means at least 5 units. A smaller box leaves the view unchanged.
            if (m_zoomBox.m_width * m_viewMapping.scaleX() >= kSmallestZoomBox &&
                m_zoomBox.m_height * m_viewMapping.scaleY() >= kSmallestZoomBox) {
                setView(m_zoomBox, false);
                FlagSelectedRunChanged();
            }
            GraphDragState = DragNone;
            return true;
        case DragNone:
            // No drag of the window was running, so the release belongs to the annotations.
            return list && list->handlePointerRelease(p, graphDragPressPoint, m_viewMapping, plot, kind);
        default:
            GraphDragState = DragNone;
            return true;
        }

    case ZendalLayoutEvent::kRightDown:
        // Replaces whatever drag was running, so a zoom box begun with the left button is given up
        // without zooming.
        GraphDragState = DragPan;
        graphDragLastDevicePoint = m_viewMapping.pointToScreen({p.m_x, p.m_y, 0.0});
        graphDragPressPoint = p;
        return false;

    case ZendalLayoutEvent::kRightUp:
        if (GraphDragState == DragNone)
            return false;
        GraphDragState = DragNone;
        return true;

    case ZendalLayoutEvent::kLeftDoubleClick:
        // The bounds still hold the whole data box, however far the view has been zoomed.
        setView(m_viewMapping.m_bounds.footprint(), false);
        FlagSelectedRunChanged();
        return true;

    case ZendalLayoutEvent::kWheel:
        // A zoom now would change the scale under a running drag and its stored positions.
        if (GraphDragState != DragNone)
            return false;
        wheelZoom(event, p36);
        return true;

    case ZendalLayoutEvent::kSecondFingerDown:
        GraphDragState = DragTwoFinger;
        // Two-finger positions are kept in screen coordinates. Only their differences are used, so
        // the window's origin plays no part.
        graphDragLastDevicePoint = {static_cast<double>(event.screenX()), static_cast<double>(event.screenY())};
        return true;

    case ZendalLayoutEvent::kTwoFingerMove:
        if (GraphDragState != DragTwoFinger)
            return false;
        panView(event.screenX() - graphDragLastDevicePoint.m_x, event.screenY() - graphDragLastDevicePoint.m_y);
        graphDragLastDevicePoint = {static_cast<double>(event.screenX()), static_cast<double>(event.screenY())};
        return true;

    case ZendalLayoutEvent::kTwoFingerEnd:
        SharedMemoryLog::instance().write(L"TwoFingerUp\n");
        if (GraphDragState != DragTwoFinger)
            return false;
        GraphDragState = DragNone;
        return true;

    default:
        return false;
    }
}

void GraphWindow::wheelZoom(const ZendalLayoutEvent& event, Point p36) {
    const double factor = ReadIniDouble(IniFileName, L"Graph", L"MouseWheelFactor", L"0.02");
    // One wheel notch is 120. With the default factor, a notch forward gives z = -0.02 and a notch
    // back 0.02.
    const double z = (event.wheelDelta() / 120.0) * -factor;
    if (z == 0.0)
        return;
    const Point c = m_viewMapping.pointToScreen({p36.m_x, p36.m_y, 0.0});
    const Rect world = m_viewMapping.m_worldRectangle;
    // Close to the horizontal axis or below it the height is kept and only the width zooms; close
    // to the vertical axis it is the reverse. Near both, the view stays as it is.
    const bool zoomY = p36.m_y - world.m_y > kWheelAxisBand / m_viewMapping.scaleY();
    const bool zoomX = p36.m_x - world.m_x > kWheelAxisBand / m_viewMapping.scaleX();
    // The two branches are reciprocal, so a notch back undoes a notch forward: 1 / 1.02 shrinks
    // the visible range and 1.02 restores it. The result also stays above zero for large forward
    // turns.
    const double s = z < 0.0 ? 1.0 / (1.0 - z) : 1.0 + z;
    const double w = zoomX ? world.m_width * s : world.m_width;
    const double h = zoomY ? world.m_height * s : world.m_height;
    setView(Rect(world.m_x + (world.m_width - w) / 2.0, world.m_y + (world.m_height - h) / 2.0, w, h), false);
    // The zoom above was about the middle of the view; now the point under the pointer is moved
    // back there. With a range of 0 to 100, the pointer at 80 and s = 0.5, the view becomes 25 to
    // 75 and the pointer shows 65. Shifting by 15 gives 40 to 90, with 80 under the pointer again.
    const Point q = Planar(m_viewMapping.pointToWorld(c));
    Rect kept = m_viewMapping.m_worldRectangle;
    kept.m_x += p36.m_x - q.m_x;
    kept.m_y += p36.m_y - q.m_y;
    setView(kept, false);
    FlagSelectedRunChanged();
    graphWheelZoomed = true;
}

// ---- named events

int GraphWindow::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                             std::wstring text3, std::wstring text4, std::wstring text5) {
    // Without a current test not even the base class sees the event.
    if (!gKvTestPtr)
        return kNotHandled;
    if (GraphAnnotations* const list = GraphAnnotations::current(); list && m_plots && m_plots->plotCount() > 0) {
        const Point origin = Planar(m_fullMapping.pointToWorld({static_cast<double>(m_originX),
                                                                static_cast<double>(m_originY)}));
        // The annotations are asked first, and only what they leave as kNotHandled goes on. The
        // texts are moved into the base call afterwards, since this call still needs two of them.
        const int answer = list->onCreateVisualTool(key.toWideString(), code, text1, text2, origin,
                                                    graphDragPressPoint, m_fullMapping,
                                                    RunGraphPtr(m_plots->firstGraph()), m_plots->firstPlotKind());
        if (answer != kNotHandled)
            return answer;
    }
    return ZendalLayoutWindow::handleEvent(key, code, std::move(text1), std::move(text2), std::move(text3),
                                           std::move(text4), std::move(text5));
}

// ---- annotation-list commands

namespace {

// Runs the change on the current test's list; then the desktop parts are rebuilt when asked.
template <class Change> void OnCurrentList(Change change, bool refresh) {
    // Without a current test nothing happens, including the rebuild. With a test but no list, the
    // rebuild still runs when asked for.
    if (!gKvTestPtr)
        return;
    if (GraphAnnotations* const list = GraphAnnotations::current())
        change(*list);
    if (refresh)
        StepListHost::current().refreshDesktopParts();
}

} // namespace

void ClearGraphAnnotations() {
    OnCurrentList([](GraphAnnotations& list) { list.clear(); }, true);
}

void PruneGraphAnnotations() {
    // Removes only what is not locked, and is the one command here that leaves the desktop parts
    // as they are; a caller that needs them rebuilt has to do it.
    OnCurrentList([](GraphAnnotations& list) { list.removeUnlocked(); }, false);
}

void RemoveCoefficientAnnotations(const KvCoefficientPtr& coefficient) {
    // Capturing the coefficient by reference is enough because the change runs before
    // OnCurrentList returns.
    OnCurrentList([&](GraphAnnotations& list) { list.removeToolOfCoefficient(coefficient); }, true);
}

void DeleteSelectedGraphAnnotations() {
    OnCurrentList([](GraphAnnotations& list) { list.deleteSelected(); }, true);
}

void RemoveTemporaryMarkers() {
    OnCurrentList([](GraphAnnotations& list) { list.clearTemporaryMarkers(); }, true);
}

void DeselectAllGraphAnnotations() {
    OnCurrentList([](GraphAnnotations& list) { list.deselectAll(); }, true);
}

void UpdateAnnotationSelectionFlag() {
    OnCurrentList([](GraphAnnotations& list) { list.updateSelectionFlag(); }, true);
}
