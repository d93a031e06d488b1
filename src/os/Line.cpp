/*
 * Derives a line's normal from its two points, and loads and saves the line as sibling XML
 * elements. The constructor computes the normal, while read takes it from the file, so a loaded
 * normal is not compared with the loaded points. read and write must keep using the same element
 * names.
 */
#include "Line.h"

#include "Vector3DXml.h"
#include "XMLElement.h"
#include "XMLElementWriters.h"
#include "ZendalDataUnicodeString.h"

namespace Vantrel::Geometry {

Line::Line(const Vector3D& start, const Vector3D& end, std::int32_t workPlane)
    : m_start(start), m_end(end), m_workPlane(workPlane) {
    // From (0,0,0) to (2,0,0) in plane 2, the direction (2,0,0) becomes the unit (1,0,0) and the
    // normal (0,1,0).
    Vector3D direction;
    end.difference(direction, start);
    Vector3D inPlane;
    direction.unitWithoutComponent(inPlane, workPlane);
    inPlane.planeNormal(workPlane, m_surfaceNormal);
}

Line::~Line() = default;

bool Line::read(XMLElement* element) {
    XMLElement* workPlane = nullptr;
    if (!element || !element->findSibling(L"workplane", workPlane))
        return false;
    m_workPlane = ZendalDataUnicodeString(workPlane->text()).toInt();
    ReadVector3DXml(element, L"startPos", m_start);
    ReadVector3DXml(element, L"endPos", m_end);
    Vector3D normal;
    ReadVector3DXml(element, L"surfaceNormal", normal);
    m_surfaceNormal.assignNormalized(normal);
    return true;
}

bool Line::write(const SmartCountedPtr<NimbralOSFileForWriting>& file) {
    XMLWriteInt(file, L"workplane", m_workPlane);
    WriteVector3DXml(file, L"startPos", m_start);
    WriteVector3DXml(file, L"endPos", m_end);
    WriteVector3DXml(file, L"surfaceNormal", m_surfaceNormal);
    return true;
}

} // namespace Vantrel::Geometry
