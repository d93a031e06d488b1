/*
 * Keeps the curves of a graph window together with its two axes. Adding or replacing a plot
 * updates one common data range, stored alike in both axes, and grid, lines and ticks are then
 * placed from that range. On screen drawFrame does the whole frame; for a print, drawFrameScaled
 * draws grid and lines and drawAxisTextsScaled the texts. Each of these sets the axis corners
 * again first, because the axes keep whatever corners the previous call left.
 */
#include "GraphPlots.h"

#include "AnnotationPlacementGrid.h"
#include "CoordinateMapping.h"
#include "DrawingContext.h"
#include "GraphKindTables.h"
#include "GraphPrintLayout.h"
#include "KvTest.h"

#include <algorithm>

namespace {

constexpr NimbralOSColor kGridColour{224, 224, 224, 0, false};
constexpr double kSmallestGridPixels = 100.0;

bool SameText(const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() && a == b;
}

} // namespace

// Members are initialised in the order the class declares them, so both corners have to be
// declared ahead of the axes that are built from them.
GraphPlots::GraphPlots(double pixelWidth, double pixelHeight)
    : m_cornerMin(0.0, 0.0, 0.0), m_cornerMax(pixelWidth, pixelHeight, 0.0),
      m_horizontalAxis(new HorizontalGraphAxis(0, m_cornerMin, m_cornerMax)),
      m_verticalAxis(new VerticalGraphAxis(1, m_cornerMin, m_cornerMax)) {}

GraphPlots::~GraphPlots() {
    // The destructor body runs before member destruction, so the plot pointers are released while
    // both axes still exist.
    m_plots.clear();
}

void GraphPlots::dropPathCaches() {
    for (const GraphPlotPtr& plot : m_plots)
        plot->dropPathCache();
}

void GraphPlots::drawPlots(Context& context, const Options& options, std::int32_t,
                           const ZendalDataGuid& runKey) {
    for (const GraphPlotPtr& plot : m_plots)
        plot->draw(context, options, runKey);
}

void GraphPlots::redrawPlots(Context& context, const Options& options, std::int32_t,
                             const ZendalDataGuid& runKey) {
    for (const GraphPlotPtr& plot : m_plots)
        plot->redraw(context, options, runKey);
}

// Each axis needs the range of both directions: the vertical one stands at xMin, and its grid
// lines run from xMin to xMax. Setting a bound on one axis alone would pull the frame apart.
void GraphPlots::forBothAxes(void (GraphAxis::*setter)(double), double value) {
    ((*m_horizontalAxis).*setter)(value);
    ((*m_verticalAxis).*setter)(value);
}

void GraphPlots::takeRange(const GraphPlot& plot) {
    forBothAxes(&GraphAxis::setXMin, plot.xMin());
    forBothAxes(&GraphAxis::setXMax, plot.xMax());
    forBothAxes(&GraphAxis::setYMin, plot.yMin());
    forBothAxes(&GraphAxis::setYMax, plot.yMax());
}

void GraphPlots::widenRange(const GraphPlot& plot) {
    // Reading one axis is enough, since the bounds are written to both in pairs. The range only
    // grows here: 0 to 10 widened by a plot from -2 to 8 becomes -2 to 10.
    const GraphAxis& axis = *m_horizontalAxis;
    if (axis.xMin() > plot.xMin())
        forBothAxes(&GraphAxis::setXMin, plot.xMin());
    if (plot.xMax() > axis.xMax())
        forBothAxes(&GraphAxis::setXMax, plot.xMax());
    if (axis.yMin() > plot.yMin())
        forBothAxes(&GraphAxis::setYMin, plot.yMin());
    if (plot.yMax() > axis.yMax())
        forBothAxes(&GraphAxis::setYMax, plot.yMax());
}

void GraphPlots::addPlot(const GraphPlotPtr& plot, std::int32_t horizontalKind,
                         const std::wstring& horizontalTitle, std::int32_t verticalKind,
                         const std::wstring& verticalTitle) {
    m_plots.push_back(plot);
    m_horizontalAxis->setTitle(horizontalTitle);
    m_horizontalAxis->setQuantityKind(horizontalKind);
    m_verticalAxis->setTitle(verticalTitle);
    m_verticalAxis->setQuantityKind(verticalKind);
    // The plot is already in the list, so a size of 1 means it is the first. Its range replaces
    // the initial 0 to 0; widening instead would keep 0 inside a range of 5 to 10.
    if (m_plots.size() == 1)
        takeRange(*plot);
    else
        widenRange(*plot);
}

void GraphPlots::widenToPlots() {
    for (const GraphPlotPtr& plot : m_plots)
        widenRange(*plot);
}

bool GraphPlots::replacePlot(const GraphPlotPtr& plot, std::int32_t graphKind) {
    const auto match = std::find_if(m_plots.begin(), m_plots.end(), [&](const GraphPlotPtr& stored) {
        // The name and run number come from the new plot, but the kind compared is the argument,
        // not the new plot's own. Without a match nothing is changed.
        return SameText(stored->name(), plot->name()) && stored->runNumber() == plot->runNumber() &&
               stored->graphKind() == graphKind;
    });
    if (match == m_plots.end())
        return false;
    *match = plot;
    for (const GraphPlotPtr& each : m_plots) {
        // A pending reset lets the first plot's range replace the old one, and the rest widen it.
        // With no reset pending, the range never shrinks, even if the replaced plot was the
        // widest.
        if (m_rangesNeedReset) {
            takeRange(*each);
            m_rangesNeedReset = false;
        } else {
            widenRange(*each);
        }
    }
    // The match now points at the new plot, so the signs follow its kind and the test's load
    // direction. The test object must exist by then.
    const std::int32_t kind = (*match)->graphKind();
    const std::int32_t direction = gKvTestPtr->loadDirection();
    m_horizontalAxis->setSign(GraphHorizontalSign(kind, direction));
    m_verticalAxis->setSign(GraphVerticalSign(kind, direction));
    return true;
}

GraphPlot::GraphPtr GraphPlots::firstGraph() const {
    return m_plots.empty() ? GraphPlot::GraphPtr() : m_plots.front()->graph();
}

std::int32_t GraphPlots::firstPlotKind() const {
    // With no plots the answer is -1, which lies outside the graph kinds 0 to 7.
    return m_plots.empty() ? -1 : m_plots.front()->graphKind();
}

bool GraphPlots::drawGrid(Context& context) {
    Mapping& m = context.mapping();
    // The grid is left out only when both sides are under 100 pixels; an area of 80 by 300 still
    // gets one.
    if (m.m_deviceRectangle.m_width < kSmallestGridPixels &&
        m.m_deviceRectangle.m_height < kSmallestGridPixels)
        return false;
    GraphAxis& horizontal = *m_horizontalAxis;
    GraphAxis& vertical = *m_verticalAxis;
    // No line at the lower x bound: the vertical axis stands there.
    for (std::int32_t i = 0; i < horizontal.tickCount(); ++i) {
        // Tick 0 lies one step above the lower bound: for 0 to 50 with ten ticks the lines stand
        // at 5, 10 and so on up to 50.
        const double x = horizontal.tickX0(i, m);
        context.drawLine({x, horizontal.yMin(), 0.0}, {x, horizontal.yMax(), 0.0}, kGridColour, 1);
    }
    // Starting at -1 includes the lowest tick, which stands at yMin plus the axis's zero offset.
    for (std::int32_t i = -1; i < vertical.tickCount(); ++i) {
        const double y = vertical.tickY0(i, m);
        context.drawLine({vertical.xMin(), y, 0.0}, {vertical.xMax(), y, 0.0}, kGridColour, 1);
    }
    return true;
}

void GraphPlots::setAxisCorners(Mapping& mapping, double scale) {
    // The stored corners are pixels and the axes take world lengths, so the conversion depends on
    // the mapping's current state and has to be repeated for each drawing.
    const Vector3D a(mapping.widthToWorld(m_cornerMin.x() * scale),
                     mapping.heightToWorld(m_cornerMin.y() * scale), 0.0);
    const Vector3D b(mapping.widthToWorld(m_cornerMax.x() * scale),
                     mapping.heightToWorld(m_cornerMax.y() * scale), 0.0);
    m_horizontalAxis->setCorners(a, b);
    m_verticalAxis->setCorners(a, b);
}

void GraphPlots::drawFrame(Context& context, const Options& options, std::int32_t, const ZendalDataGuid&,
                           Mapping& view) {
    if (m_plots.empty())
        return;
    // The annotation grid is updated only after the grid lines were drawn; in a tiny window it
    // keeps its earlier state.
    if (drawGrid(context)) {
        const GraphAxis& horizontal = *m_horizontalAxis;
        Vantrel::GraphicalObjects::AnnotationPlacementGrid::instance().update(
            context, options, {horizontal.xMin(), horizontal.yMin(), 0.0},
            {horizontal.xMax(), horizontal.yMax(), 0.0}, firstPlotKind());
    }
    setAxisCorners(context.mapping(), 1.0);
    m_horizontalAxis->draw(context, options, view);
    m_verticalAxis->draw(context, options, view);
}

void GraphPlots::drawFrameScaled(Context& context, const Options& options, std::int32_t,
                                 const ZendalDataGuid&, Mapping& mapping, const GraphPrintLayout& layout) {
    if (m_plots.empty())
        return;
    drawGrid(context);
    // The corners grow with the print scale: at scale 2, a width of 800 pixels is converted as
    // 1600.
    setAxisCorners(context.mapping(), layout.scale);
    m_horizontalAxis->drawLinesScaled(context, options, mapping);
    m_verticalAxis->drawLinesScaled(context, options, mapping);
}

void GraphPlots::drawAxisTextsScaled(Context& context, const Options& options, std::int32_t,
                                     const ZendalDataGuid&, Mapping& mapping,
                                     const GraphPrintLayout& layout) {
    if (m_plots.empty())
        return;
    // Back to unscaled corners, which the line pass left enlarged; the scale reaches the texts
    // through the layout instead.
    setAxisCorners(context.mapping(), 1.0);
    m_horizontalAxis->drawTextsScaled(context, options, mapping, layout);
    m_verticalAxis->drawTextsScaled(context, options, mapping, layout);
}
