/*
 * Keeps a frame in two forms, the axes themselves and the same nine numbers transposed into rows,
 * so that either conversion is three dot products. toLocal reads the axes and toWorld the rows. A
 * setter stores its axis first and then refreshes the rows only if the axes pass the orthogonality
 * test, so the two conversions are inverse views of one frame only once that test has passed.
 */
#include "AxisFrame.h"

#include <cmath>

AxisFrame::AxisFrame() {
    computeRows();
}

AxisFrame::AxisFrame(const AxisFrame& other)
    : m_axis0(other.m_axis0), m_axis1(other.m_axis1), m_axis2(other.m_axis2), m_origin(other.m_origin) {
    // Works from the copied axes without the orthogonality test, so a copy of a half-built frame
    // can have rows its source does not have yet.
    computeRows();
}

AxisFrame& AxisFrame::operator=(const AxisFrame& other) {
    m_axis0 = other.m_axis0;
    m_axis1 = other.m_axis1;
    m_axis2 = other.m_axis2;
    m_origin = other.m_origin;
    computeRows();
    return *this;
}

const Vector3D& AxisFrame::row(int index) const {
    if (index == 1)
        return m_row1;
    if (index == 2)
        return m_row2;
    return m_row0;
}

void AxisFrame::setAxis0(const Vector3D& axis) {
    m_axis0 = axis;
    if (isOrthogonal())
        computeRows();
}

void AxisFrame::setAxis1(const Vector3D& axis) {
    m_axis1 = axis;
    if (isOrthogonal())
        computeRows();
}

void AxisFrame::setAxis2(const Vector3D& axis) {
    m_axis2 = axis;
    if (isOrthogonal())
        computeRows();
}

void AxisFrame::toWorld(Vector3D& direction) const {
    const Vector3D local = direction;
    direction.setAndNormalize(m_row0.dot(local), m_row1.dot(local), m_row2.dot(local));
}

void AxisFrame::toLocal(Vector3D& point) const {
    // Only points take the origin into account; with the starting axes and origin (1, 0, 0), (3,
    // 2, 0) becomes (2, 2, 0).
    const Vector3D offset = point - m_origin;
    point.set(m_axis0.dot(offset), m_axis1.dot(offset), m_axis2.dot(offset));
}

bool AxisFrame::isOrthogonal() const {
    return std::fabs(m_axis0.dot(m_axis1)) <= Vector3D::kZeroTolerance &&
           std::fabs(m_axis0.dot(m_axis2)) <= Vector3D::kZeroTolerance &&
           std::fabs(m_axis1.dot(m_axis2)) <= Vector3D::kZeroTolerance;
}

void AxisFrame::computeRows() {
    m_row0.set(m_axis0.x(), m_axis1.x(), m_axis2.x());
    m_row1.set(m_axis0.y(), m_axis1.y(), m_axis2.y());
    m_row2.set(m_axis0.z(), m_axis1.z(), m_axis2.z());
}
