#include "DcDrawingPathWin32GDIPlus.h"

#include <cairo.h>

namespace Vantrel::OSIndependence::XP2 {

DcDrawingPathWin32GDIPlus::DcDrawingPathWin32GDIPlus(cairo_t* cr,
                                                     const std::vector<DeviceContext::Point>& points) {
    if (points.size() < 2)
        return;
    // Built on the context's own path, which is left empty again.
    cairo_new_path(cr);
    cairo_move_to(cr, points.front().m_x, points.front().m_y);
    for (std::size_t i = 1; i < points.size(); ++i)
        cairo_line_to(cr, points[i].m_x, points[i].m_y);
    m_path = cairo_copy_path(cr);
    cairo_new_path(cr);
    if (m_path->status != CAIRO_STATUS_SUCCESS) {
        cairo_path_destroy(m_path);
        m_path = nullptr;
    }
}

DcDrawingPathWin32GDIPlus::~DcDrawingPathWin32GDIPlus() {
    if (m_path)
        cairo_path_destroy(m_path);
}

} // namespace Vantrel::OSIndependence::XP2
