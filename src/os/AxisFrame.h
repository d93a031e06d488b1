#pragma once

#include "Vector3D.h"

// An orthonormal frame: three axes and an origin, with the transposed axis matrix kept as three rows
// for turning local directions into world ones. Made as the identity at the world origin.
class AxisFrame {
public:
    AxisFrame();
    AxisFrame(const AxisFrame& other);
    // Copies the axes and the origin and works the rows out again.
    AxisFrame& operator=(const AxisFrame& other);

    const Vector3D& axis0() const { return m_axis0; }
    const Vector3D& axis1() const { return m_axis1; }
    const Vector3D& axis2() const { return m_axis2; }
    const Vector3D& frameOrigin() const { return m_origin; }
    // Row i holds the i-th components of the three axes; index 1 and 2 give rows 1 and 2, any other row 0.
    const Vector3D& row(int index) const;

    // Replaces one axis; the rows follow only when the three axes are then pairwise orthogonal (every
    // dot product at most 5e-8 in magnitude), so a frame being built axis by axis keeps its old rows.
    void setAxis0(const Vector3D& axis);
    void setAxis1(const Vector3D& axis);
    void setAxis2(const Vector3D& axis);
    void setFrameOrigin(const Vector3D& origin) { m_origin = origin; }

    // A local direction in place: x axis 0 + y axis 1 + z axis 2, normalised.
    void toWorld(Vector3D& direction) const;
    // A world point in place: its offset from the origin along each axis.
    void toLocal(Vector3D& point) const;

private:
    bool isOrthogonal() const;
    void computeRows();

    Vector3D m_axis0{1.0, 0.0, 0.0};
    Vector3D m_axis1{0.0, 1.0, 0.0};
    Vector3D m_axis2{0.0, 0.0, 1.0};
    Vector3D m_origin;
    Vector3D m_row0;
    Vector3D m_row1;
    Vector3D m_row2;
};
