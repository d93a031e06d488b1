#pragma once

#include "AxisFrame.h"
#include "NLECMath.h"
#include "SLECMath.h"
#include "SmartCountedPtr.h"
#include "SquarenessMath.h"
#include "ZendalDataSingleton.h"

#include <array>
#include <cstdint>
#include <string>

// Turns the current counts of the first four channels (X, Y, Z and the rotary Q) into corrected
// positions, in this order: machine offset, direction and scale; the XY grid correction; the segmented
// tables; the XY squareness; the current reference frame. X, Y and Z come out in millimetres (or the
// channel's unit), Q in radians within (-pi, pi].
//
// Built on first use: it reads the grid file and the SLEC tables then, and only then. The channel,
// correction and frame settings are copied in by applySettings, which the per-frame poll calls once a
// run; until then positions are the plain counts. A missing channel, table, record or field throws
// BaseException "operator->() NULL PTR" (a constructor that throws leaves no object). GUI thread only.
class OOP3d : public ZendalDataSingleton<OOP3d> {
public:
    static constexpr const wchar_t* kGridFile = L"NLECnew.txt";
    static constexpr const wchar_t* kFactoryGridFile = L"NLEC.txt";
    static constexpr double kDegreesToRadians = 0.0174532925199433;
    static constexpr double kInch = 25.4;

    OOP3d();
    virtual ~OOP3d() = default;
    virtual std::wstring name() const { return L"OOP"; }

    static void ensureInstance() { instance(); }

    void applySettings();
    // The squareness switch and the XY angle of the settings only, as the settings menu leaves them.
    void applySquareness();
    void transformPosition(double& x, double& y, double& z, double& q);
    void readChannelCounts(double& x, double& y, double& z, double& q);
    // Offset, direction, scale, grid, tables and squareness on the given counts.
    void correctCounts(double& x, double& y, double& z, double& q);
    // The current counts of channels 0 to 2, truncated; q is always 0.
    void relativeCounts(std::int32_t& x, std::int32_t& y, std::int32_t& z, std::int32_t& q);
    // The current counts of channels 0 to 3, each cut toward zero (clamped to the int range). Reads the
    // channel catalogue only, so it needs no object.
    static void currentChannelCounts(std::int32_t& first, std::int32_t& second, std::int32_t& third,
                                     std::int32_t& fourth);
    // A direction angle through the frame; the result lies in [0, 2 pi).
    void transformAngle(double angle, double& result) const;
    // The XY angle taught from the tangent and radial lengths; false (and nothing written) for 0.
    bool computeXYSquarenessAngle(double& angle);

    const Vantrel::Transforms::NLECMath& grid() const { return *m_grid; }
    const Vantrel::Transforms::SLECMath& tables() const { return *m_tables; }
    const SquarenessMath& squareness() const { return m_squareness; }

    // Lets the automatic settings backup copy the grid of this object.
    static void installGridWriter();
    // Lets graphs map their direction angles through this object (made on first use).
    static void installAngleMapping();

private:
    static constexpr std::size_t kAxes = 4;

    std::array<double, kAxes> m_machineOffset{};
    std::array<double, kAxes> m_resolution{1.0, 1.0, 1.0, 1.0};
    std::array<bool, kAxes> m_reversed{};
    SmartCountedPtr<Vantrel::Transforms::NLECMath> m_grid;
    SmartCountedPtr<Vantrel::Transforms::SLECMath> m_tables;
    SquarenessMath m_squareness;
    AxisFrame m_frame;
    // The rotation of transformAngle; nothing sets it.
    double m_angleCos = 1.0;
    double m_angleSin = 0.0;
};

// Teaches the XY squareness angle into the "SquarenessXY" record; a false computation changes nothing.
void TeachXYSquarenessAngle();
