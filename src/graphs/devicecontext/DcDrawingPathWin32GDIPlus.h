#pragma once

#include "DeviceContext.h"

typedef struct _cairo cairo_t;
typedef struct cairo_path cairo_path_t;

namespace Vantrel::OSIndependence::XP2 {

// A polyline built once on a cairo context and kept in cairo's own form, so that stroking it again only
// appends it; an empty path for fewer than two points. Owned by whoever asked the device for it.
//
// A dense zigzag (a noisy run seen whole) costs cairo's anti-aliased stroker tens of milliseconds, most
// of it in its long near-vertical segments. Such a path also keeps a cheap form: its shallow segments as
// sub-paths to stroke and its steep ones as whole-pixel boxes a little wider than the pen (reaching
// the miter tips of their joins) to fill, every inked pixel within one pixel of the full stroke's.
class DcDrawingPathWin32GDIPlus : public DcDrawingPath {
public:
    // Pixel rows of steep segments above which a path keeps the cheap form.
    static constexpr double kDenseRows = 10000.0;
    // Rise per pixel of run (at least one pixel) from which a segment is drawn as boxes.
    static constexpr double kSteepness = 4.0;
    // The widest run, in pixels, of a segment drawn as boxes.
    static constexpr double kSteepRun = 8.0;

    DcDrawingPathWin32GDIPlus(cairo_t* cr, const std::vector<DeviceContext::Point>& points);
    ~DcDrawingPathWin32GDIPlus() override;
    DcDrawingPathWin32GDIPlus(const DcDrawingPathWin32GDIPlus&) = delete;
    DcDrawingPathWin32GDIPlus& operator=(const DcDrawingPathWin32GDIPlus&) = delete;

    // Null for an empty path.
    const cairo_path_t* path() const { return m_path; }
    // The cheap form; both null when the whole path is to be stroked, the shallow part alone may be.
    const cairo_path_t* shallowPart() const { return m_shallowPart; }
    const cairo_path_t* steepBoxes() const { return m_steepBoxes; }

private:
    void makeCheapForm(cairo_t* cr, const std::vector<DeviceContext::Point>& points);

    cairo_path_t* m_path = nullptr;
    cairo_path_t* m_shallowPart = nullptr;
    cairo_path_t* m_steepBoxes = nullptr;
};

} // namespace Vantrel::OSIndependence::XP2
