#pragma once

#include <cstdint>

namespace Vantrel::GraphicalObjects {

class DrawingContext;

// One drawing pass over a tree: the attribute bits that pick the objects the pass is about, and the
// drawing context the objects draw into (none for a pass that only walks the tree).
struct GrobPass {
    std::int32_t m_mask = 0;
    DrawingContext* m_drawingContext = nullptr;
};

} // namespace Vantrel::GraphicalObjects
