#pragma once

namespace Vantrel::GraphicalObjects {

// What an owner attaches to a tree of graphical objects (a run, a curve's data); the tree only keeps
// and shares it. Derived classes give it its meaning.
class GrobAttachment {
public:
    GrobAttachment() = default;
    GrobAttachment(const GrobAttachment&) = delete;
    GrobAttachment& operator=(const GrobAttachment&) = delete;
    virtual ~GrobAttachment() = default;
};

} // namespace Vantrel::GraphicalObjects
