#pragma once

#include "VisualToolMakers.h"

#include <cstdint>
#include <string>
#include <vector>

// The test's list of graph annotations: the visual tools on its graph, in the order they were added,
// and which of them is selected. The graph pane above reads it to draw and edit the tools. GUI thread
// only.
class GraphAnnotations {
public:
    void removeAll();
    void add(const VisualToolPtr& tool);
    // Deselects every tool, then selects the first whose tool name is `name`; none when no tool has it.
    void selectVisualTool(const std::wstring& name);

    const std::vector<VisualToolPtr>& tools() const { return m_tools; }
    // -1 while none is selected.
    std::int32_t selectedIndex() const { return m_selectedIndex; }

private:
    std::vector<VisualToolPtr> m_tools;
    std::int32_t m_selectedIndex = -1;
};
