#pragma once

#include "DeviceContext.h"

typedef struct _cairo cairo_t;
typedef struct cairo_path cairo_path_t;

namespace Vantrel::OSIndependence::XP2 {

// A polyline built once on a cairo context and kept in cairo's own form, so that stroking it again only
// appends it; an empty path for fewer than two points. Owned by whoever asked the device for it.
class DcDrawingPathWin32GDIPlus : public DcDrawingPath {
public:
    DcDrawingPathWin32GDIPlus(cairo_t* cr, const std::vector<DeviceContext::Point>& points);
    ~DcDrawingPathWin32GDIPlus() override;

    // Null for an empty path.
    const cairo_path_t* path() const { return m_path; }

private:
    cairo_path_t* m_path = nullptr;
};

} // namespace Vantrel::OSIndependence::XP2
