#pragma once

#include "NimbralOSFileForWriting.h"
#include "SmartCountedPtr.h"
#include "Vector3D.h"

#include <cstdint>

class XMLElement;

namespace Vantrel::Geometry {

// A 3-D line from a start to an end point, seen in a work plane (0, 1 or 2: the axis the plane leaves
// out), with the unit normal of its direction within that plane. Saved as "workplane", "startPos",
// "endPos" and "surfaceNormal" elements.
class Line {
public:
    // The surface normal is normalised (plane axis x the in-plane direction); it stays (0, 0, 1) when
    // the line has no extent in the plane.
    Line(const Vector3D& start = {}, const Vector3D& end = {}, std::int32_t workPlane = 2);
    virtual ~Line();

    // Searches `element` and its following siblings. False, with nothing read, without a "workplane"
    // element (matched exactly); else reads the work plane, the start and end (a missing coordinate
    // keeps its value) and the surface normal (read into a zero vector, then normalised) and answers true.
    virtual bool read(XMLElement* element);
    // One element per line; answers true. An empty file pointer throws BaseException.
    virtual bool write(const SmartCountedPtr<NimbralOSFileForWriting>& file);

    const Vector3D& start() const { return m_start; }
    const Vector3D& end() const { return m_end; }
    const Vector3D& surfaceNormal() const { return m_surfaceNormal; }
    std::int32_t workPlane() const { return m_workPlane; }

private:
    Vector3D m_start;
    Vector3D m_end;
    Vector3D m_surfaceNormal{0.0, 0.0, 1.0};
    std::int32_t m_workPlane = 2;
};

} // namespace Vantrel::Geometry
