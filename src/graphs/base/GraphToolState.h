#pragma once

#include <cstdint>
#include <source_location>

// The graph tool state the coordinator above keeps: the armed graph tool kind (0 none; the kinds of the
// graph toolbar), whether some annotation of the current test is selected, and the annotate mode. The application installs
// the coordinator's own at start-up; until then, and for tests, the values live here. GUI thread only.
class GraphToolState {
public:
    GraphToolState() = default;
    GraphToolState(const GraphToolState&) = delete;
    GraphToolState& operator=(const GraphToolState&) = delete;
    virtual ~GraphToolState();

    virtual std::int32_t graphToolKind() const { return m_graphToolKind; }
    virtual void setGraphToolKind(std::int32_t kind) { m_graphToolKind = kind; }
    virtual bool annotationSelected() const { return m_annotationSelected; }
    virtual void setAnnotationSelected(bool selected) { m_annotationSelected = selected; }
    virtual bool annotateMode() const { return m_annotateMode; }
    virtual void setAnnotateMode(bool on) { m_annotateMode = on; }

    // A test double first (ZendalInstanceSeam), else the installed state, else the one kept here.
    static GraphToolState& current();
    // Null goes back to the one kept here. It must outlive its use.
    static void install(GraphToolState* state, std::source_location where = std::source_location::current());

private:
    std::int32_t m_graphToolKind = 0;
    bool m_annotationSelected = false;
    bool m_annotateMode = false;
};
