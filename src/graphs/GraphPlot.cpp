/*
 * Hands drawing on to the graph it holds, after bringing that graph's stored pixel size in line
 * with the mapping about to be drawn through.
 */
#include "GraphPlot.h"

#include "CoordinateMapping.h"
#include "DrawingContext.h"

GraphPlot::GraphPlot(GraphPtr graph, std::wstring name, std::int32_t runNumber, std::int32_t graphKind)
    : m_graph(std::move(graph)), m_name(std::move(name)), m_runNumber(runNumber), m_graphKind(graphKind) {}

GraphPlot::~GraphPlot() = default;

void GraphPlot::dropPathCache() {
    if (m_graph)
        m_graph->dropPathCache();
}

void GraphPlot::draw(Context& context, const Options& options, const ZendalDataGuid& emphasisedRunKey) {
    if (!m_graph)
        return;
    const auto& device = context.mapping().m_deviceRectangle;
    if (m_graph->pixelHeight() != device.m_height)
        m_graph->setPixelHeight(device.m_height);
    // The thinning follows the pixel columns; a new height alone keeps the path.
    if (m_graph->pixelWidth() != device.m_width) {
        // The width is stored and the old path dropped before the draw below, which would
        // otherwise still find the path thinned for the former width.
        m_graph->setPixelWidth(device.m_width);
        m_graph->dropPathCache();
    }
    m_graph->draw(context, options, emphasisedRunKey);
}
