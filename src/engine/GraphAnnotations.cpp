/*
 * Keeps the annotation tools and the selected index, which stays valid on adding because new tools
 * go to the end.
 */
#include "GraphAnnotations.h"

void GraphAnnotations::removeAll() {
    m_tools.clear();
    m_selectedIndex = -1;
}

void GraphAnnotations::add(const VisualToolPtr& tool) {
    m_tools.push_back(tool);
}

void GraphAnnotations::selectVisualTool(const std::wstring& name) {
    m_selectedIndex = -1;
    for (std::size_t index = 0; index < m_tools.size(); ++index) {
        // Entries of another type have no tool name to compare.
        const auto* const tool = dynamic_cast<const GraphVisualTool*>(m_tools[index].get());
        if (tool && tool->toolName() == name) {
            m_selectedIndex = static_cast<std::int32_t>(index);
            return;
        }
    }
}
