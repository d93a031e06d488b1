#pragma once

namespace Vantrel::GraphicalObjects {

class Grob;

// Visits every node of a tree of graphical objects through Grob::accept.
class GrobVisitor {
public:
    virtual ~GrobVisitor() = default;
    virtual void visit(Grob& grob) = 0;
};

} // namespace Vantrel::GraphicalObjects
