#pragma once

#include "SettingsRecord.h"

class AxisFrame;

// A local coordinate system of the readout: its origin (X, Y, Z), the directions of its x axis (XI,
// XJ, XK) and y axis (YI, YJ, YK), its z axis their cross product, and the descriptive fields of the
// feature that defined it. Twenty wide-text fields; numbers are written as "%14.12lf". Made with two
// new GUIDs (cId, the record key, and FeatId) and the current time from the operating-system main
// object, which must be set.
class QuorbitReferenceFrame : public SettingsRecord {
public:
    QuorbitReferenceFrame();

    std::wstring elementName() const override { return L"referenceFrame"; }
    virtual void initFields();

    double xi();
    double xj();
    double xk();
    double yi();
    double yj();
    double yk();

    // The frame as a transform. False, with the identity, when an axis is not of unit length within
    // 5e-8; parallel axes are not refused (z stays (0, 0, 1)). A missing origin or axis field throws
    // BaseException "operator->() NULL PTR".
    bool toTransform(AxisFrame& transform);
    // Stores the origin and the x and y axes of the transform; its z axis is not kept.
    bool setFromTransform(const AxisFrame& transform);

private:
    double number(const wchar_t* key);
};
