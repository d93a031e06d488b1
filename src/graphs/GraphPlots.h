#pragma once

#include "GraphAxis.h"
#include "GraphPlot.h"

#include <cstdint>
#include <string>
#include <vector>

// The plot collection of one graph window: the plots in the order they came, the horizontal and the
// vertical axis, which both always hold the same common data range of the plots, the frame (grid lines
// and axes) and the curves. Plots are appended and swapped in place, never removed. The screen frame
// also keeps the annotation placement grid on the axis range. Held by its graph window; GUI thread only.
class GraphPlots {
public:
    using Context = GraphAxis::Context;
    using Options = GraphAxis::Options;
    using Mapping = GraphAxis::Mapping;

    // The window's size in pixels.
    GraphPlots(double pixelWidth, double pixelHeight);
    GraphPlots(const GraphPlots&) = delete;
    GraphPlots& operator=(const GraphPlots&) = delete;
    virtual ~GraphPlots();

    virtual void dropPathCaches();
    // The index is the graph window's and not used.
    virtual void drawPlots(Context& context, const Options& options, std::int32_t index,
                           const ZendalDataGuid& runKey);
    virtual void redrawPlots(Context& context, const Options& options, std::int32_t index,
                             const ZendalDataGuid& runKey);
    // Grid lines (only on a device at least 100 pixels wide or high) with the placement grid update, then
    // both axes. Nothing while there are no plots.
    virtual void drawFrame(Context& context, const Options& options, std::int32_t,
                           const ZendalDataGuid& runKey, Mapping& view);
    // The same grid, the corners scaled for print, the axes' lines and ticks; no placement grid.
    virtual void drawFrameScaled(Context& context, const Options& options, std::int32_t,
                                 const ZendalDataGuid& runKey, Mapping& mapping,
                                 const GraphPrintLayout& layout);
    virtual void drawAxisTextsScaled(Context& context, const Options& options, std::int32_t,
                                     const ZendalDataGuid& runKey, Mapping& mapping,
                                     const GraphPrintLayout& layout);
    // Appends the plot; the titles and kinds go to the axes (the last plot's win). The first plot sets
    // the range, later ones widen it.
    virtual void addPlot(const GraphPlotPtr& plot, std::int32_t horizontalKind,
                         const std::wstring& horizontalTitle, std::int32_t verticalKind,
                         const std::wstring& verticalTitle);
    // Swaps the first plot of the same name, run number and graph kind for the new one and recomputes
    // the range over all plots (rebuilt from the first after resetRanges, else only widened); the axis
    // signs follow the graph kind and the current test's load direction. False, nothing changed, when
    // none matches. Without a current test it throws BaseException "operator->() NULL PTR" once the
    // plot and the range are in.
    virtual bool replacePlot(const GraphPlotPtr& plot, std::int32_t graphKind);
    virtual void resetRanges() { m_rangesNeedReset = true; }
    // The range takes in what the plots' graphs have grown to since they were added (a running test's
    // curve grows between rebuilds of the pane).
    void widenToPlots();
    virtual double xMin() const { return m_horizontalAxis->xMin(); }
    virtual double xMax() const { return m_horizontalAxis->xMax(); }
    virtual double yMin() const { return m_verticalAxis->yMin(); }
    virtual double yMax() const { return m_verticalAxis->yMax(); }
    virtual double pixelWidth() const { return m_cornerMax.x() - m_cornerMin.x(); }
    virtual double pixelHeight() const { return m_cornerMax.y() - m_cornerMin.y(); }
    virtual std::int32_t plotCount() const { return static_cast<std::int32_t>(m_plots.size()); }
    // Empty, and kind -1, while there are no plots.
    virtual GraphPlot::GraphPtr firstGraph() const;
    virtual std::int32_t firstPlotKind() const;

    const HorizontalGraphAxisPtr& horizontalAxis() const { return m_horizontalAxis; }
    const VerticalGraphAxisPtr& verticalAxis() const { return m_verticalAxis; }
    const std::vector<GraphPlotPtr>& plots() const { return m_plots; }
    bool rangesNeedReset() const { return m_rangesNeedReset; }

private:
    void takeRange(const GraphPlot& plot);
    void widenRange(const GraphPlot& plot);
    void forBothAxes(void (GraphAxis::*setter)(double), double value);
    // False on a device below 100 pixels both ways.
    bool drawGrid(Context& context);
    // The corners in world units of the mapping, scaled first.
    void setAxisCorners(Mapping& mapping, double scale);

    Vector3D m_cornerMin;
    Vector3D m_cornerMax;
    HorizontalGraphAxisPtr m_horizontalAxis;
    VerticalGraphAxisPtr m_verticalAxis;
    std::vector<GraphPlotPtr> m_plots;
    bool m_rangesNeedReset = true;
};

using GraphPlotsPtr = SmartCountedPtr<GraphPlots>;
