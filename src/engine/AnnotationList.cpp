/*
 * Hands out annotation lists through a replaceable maker and falls back to a plain in-memory list
 * while none is installed. make() looks at the maker on each call, so installing one affects only
 * the lists made afterwards.
 */
#include "AnnotationList.h"

#include "ZendalSeamRegistry.h"

namespace {

// The least list: the tools in order and the index of the one selected by name.
class PlainAnnotationList final : public AnnotationList {
public:
    void removeAll() override {
        m_tools.clear();
        m_selectedIndex = -1;
    }
    void add(const VisualToolPtr& tool) override { m_tools.push_back(tool); }
    void selectVisualTool(const std::wstring& name) override {
        m_selectedIndex = -1;
        for (std::size_t index = 0; index < m_tools.size(); ++index) {
            // The cast gives null for a tool of another class; such a tool cannot be selected but
            // still counts in the index. With one of these first, then graph tools named "a" and
            // "b", selecting "b" gives 2.
            const auto* const tool = dynamic_cast<const GraphVisualTool*>(m_tools[index].get());
            if (tool && tool->toolName() == name) {
                m_selectedIndex = static_cast<std::int32_t>(index);
                return;
            }
        }
    }
    std::vector<VisualToolPtr> tools() const override { return m_tools; }
    std::int32_t selectedIndex() const override { return m_selectedIndex; }

private:
    std::vector<VisualToolPtr> m_tools;
    std::int32_t m_selectedIndex = -1;
};

AnnotationList::Maker g_maker = nullptr;

const ZendalSeamRegistry::Declaration kMakerSeam("AnnotationList::installMaker",
                                                 [] { return g_maker != nullptr; });

} // namespace

AnnotationList::~AnnotationList() = default;

void AnnotationList::installMaker(Maker maker, std::source_location where) {
    g_maker = maker;
    kMakerSeam.recordInstall(where);
}

std::unique_ptr<AnnotationList> AnnotationList::make() {
    if (g_maker)
        return g_maker();
    return std::make_unique<PlainAnnotationList>();
}
