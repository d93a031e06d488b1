#pragma once

#include "Graph.h"
#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"

#include <cstdint>
#include <string>

// One curve of a graph window: a light handle on a run's graph object with the run's name, run number
// and the graph kind (0-7) of the window it belongs to. Without a graph it answers 0 for its range and
// draws nothing. Held by counted pointers; GUI thread only.
class GraphPlot {
public:
    using Graph = Vantrel::GraphicalObjects::Graph;
    using GraphPtr = SmartCountedPtr<Graph>;
    using Context = Vantrel::GraphicalObjects::DrawingContext;
    using Options = Vantrel::GraphicalObjects::PaintOptions;

    GraphPlot(GraphPtr graph, std::wstring name, std::int32_t runNumber, std::int32_t graphKind);
    GraphPlot(const GraphPlot&) = delete;
    GraphPlot& operator=(const GraphPlot&) = delete;
    virtual ~GraphPlot();

    virtual void dropPathCache();
    // Gives the graph the drawing mapping's pixel size first; only a new width drops its cached path.
    virtual void draw(Context& context, const Options& options, const ZendalDataGuid& emphasisedRunKey);
    virtual void redraw(Context& context, const Options& options, const ZendalDataGuid& emphasisedRunKey) {
        draw(context, options, emphasisedRunKey);
    }
    // The graph's plot range.
    virtual double xMin() const { return m_graph ? m_graph->m_plotXMin : 0.0; }
    virtual double xMax() const { return m_graph ? m_graph->m_plotXMax : 0.0; }
    virtual double yMin() const { return m_graph ? m_graph->m_plotYMin : 0.0; }
    virtual double yMax() const { return m_graph ? m_graph->m_plotYMax : 0.0; }
    virtual std::wstring name() const { return m_name; }
    virtual void setName(const std::wstring& name) { m_name = name; }
    virtual std::int32_t runNumber() const { return m_runNumber; }
    virtual void setRunNumber(std::int32_t runNumber) { m_runNumber = runNumber; }

    const GraphPtr& graph() const { return m_graph; }
    std::int32_t graphKind() const { return m_graphKind; }

private:
    GraphPtr m_graph;
    std::wstring m_name;
    std::int32_t m_runNumber;
    std::int32_t m_graphKind;
};

using GraphPlotPtr = SmartCountedPtr<GraphPlot>;
