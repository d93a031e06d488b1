#pragma once

#include "VisualToolMakers.h"

#include <cstdint>
#include <memory>
#include <source_location>
#include <string>
#include <vector>

// What the test asks of its list of graph annotations: the visual tools on its graph in the order they
// were added, and which of them is selected. Each test makes its own through the installed maker: the
// graphs folder above installs its annotation list at start-up; until then a plain list keeps the tools
// and the selection. GUI thread only.
class AnnotationList {
public:
    AnnotationList() = default;
    AnnotationList(const AnnotationList&) = delete;
    AnnotationList& operator=(const AnnotationList&) = delete;
    virtual ~AnnotationList();

    // Every tool is released.
    virtual void removeAll() = 0;
    virtual void add(const VisualToolPtr& tool) = 0;
    // Deselects every tool, then selects the first whose tool name is `name`; none when no tool has it.
    virtual void selectVisualTool(const std::wstring& name) = 0;
    virtual std::vector<VisualToolPtr> tools() const = 0;
    // The first selected tool; -1 while none is.
    virtual std::int32_t selectedIndex() const = 0;

    using Maker = std::unique_ptr<AnnotationList> (*)();
    // Null goes back to the plain list.
    static void installMaker(Maker maker, std::source_location where = std::source_location::current());
    static std::unique_ptr<AnnotationList> make();
};
