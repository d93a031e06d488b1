/*
 * Runs a scroll bar, vertical or horizontal, for a list window. The position is not stored here:
 * level() reads it back from the list, as the first row or the size of the pixel offset, and
 * setLevel() writes it there. setLevel() also works out the thumb length, scale and maximum level
 * that painting, hit testing and dragging rely on, so it has to run before them, and the
 * constructor calls it. A drag goes from a press on the thumb, through captured moves that call
 * setLevel(), to the release.
 */
#include "ZendalLayoutVerScroll.h"

#include "LayoutCodes.h"
#include "LayoutHost.h"
#include "MakeRgbColor.h"
#include "NimbralOSDeviceContext.h"
#include "RequestRedraw.h"
#include "ZendalLayoutListWindow.h"
#include "ZendalListView.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr double kMinimumThumb = 10.0;

} // namespace

ZendalLayoutVerScroll::ZendalLayoutVerScroll(const ZendalDataGuid& key, int x, int y, int width, int height,
                                             ZendalListView* view, ZendalLayoutListWindow* list, bool vertical)
    : ZendalLayoutWindow(x, y, width, height, L"Unknown"), m_key(key), m_view(view), m_list(list),
      m_vertical(vertical) {
    // This puts the list back to its start and already uses the view and the list, so both must be
    // set by now.
    setLevel(0.0);
}

double ZendalLayoutVerScroll::level() const {
    if (m_vertical)
        return m_list->firstRow();
    return std::abs(m_list->pixelOffset());
}

void ZendalLayoutVerScroll::setLevel(double level) {
    const int content = contentLength();
    if (content == 0) {
        m_maximumLevel = 0;
        m_scale = 0.0;
        m_thumbLength = 0.0;
        m_freeTrack = 0.0;
        return;
    }
    // For a track of 200 pixels, 20 rows per page and a content length of 100, the thumb is 40
    // long, the free track 160, the maximum level 80 and the scale 2 pixels per row; level 30 then
    // puts the thumb at 60 to 100.
    m_thumbLength = std::max(static_cast<double>(trackLength()) * viewLength() / content, kMinimumThumb);
    m_freeTrack = trackLength() - m_thumbLength;
    m_maximumLevel = content - viewLength();
    if (m_maximumLevel > 0) {
        m_scale = m_freeTrack / m_maximumLevel;
    } else {
        // The content fits the view, so the only level left is 0.
        m_maximumLevel = 0;
        m_scale = 0.0;
        level = 0.0;
    }
    level = std::min(static_cast<double>(m_maximumLevel), level);
    const int whole = static_cast<int>(level);
    if (m_vertical) {
        // An empty view fails this test even for row 0, so the list's first row then stays as it
        // was.
        if (m_view && whole < m_view->rowCount())
            m_list->setFirstRow(whole);
        return;
    }
    // The list's offset is zero or negative when scrolled right, hence the sign here and the
    // absolute value in level().
    m_list->setScrollPosition(-whole);
    LayoutHost::current().postMessage(L"VerScrollSetLevel", LayoutCode::kEvent, std::to_wstring(-whole), L"", L"",
                                      L"", L"");
}

int ZendalLayoutVerScroll::thumbLeft() const {
    return m_vertical ? 0 : static_cast<int>(std::abs(level() * m_scale));
}

int ZendalLayoutVerScroll::thumbTop() const { return m_vertical ? static_cast<int>(level() * m_scale) : 0; }

int ZendalLayoutVerScroll::thumbRight() const {
    if (m_vertical)
        return width();
    return std::min(width(), static_cast<int>(std::abs(level() * m_scale) + m_thumbLength));
}

int ZendalLayoutVerScroll::thumbBottom() const {
    return m_vertical ? static_cast<int>(level() * m_scale + m_thumbLength) : height();
}

int ZendalLayoutVerScroll::trackLength() const { return m_vertical ? height() : width(); }

int ZendalLayoutVerScroll::viewLength() const { return m_vertical ? m_list->rowsPerPage() : m_list->width(); }

int ZendalLayoutVerScroll::contentLength() const {
    // The extra row raises the maximum level by one, so the list can scroll one row further.
    if (m_vertical)
        return m_view->rowCount() + 1;
    return m_list->columnRight(m_view->columnCount() - 1) + 100;
}

bool ZendalLayoutVerScroll::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    switch (event.kind()) {
    case ZendalLayoutEvent::kLeftDown:
        return event.x() >= thumbLeft() && event.x() <= thumbRight() && event.y() >= thumbTop() &&
               event.y() <= thumbBottom();
    case ZendalLayoutEvent::kPointerMove:
    case ZendalLayoutEvent::kLeftUp:
        // Capture keeps the drag going when the pointer leaves the thumb.
        return hasMouseCapture();
    default:
        return false;
    }
}

bool ZendalLayoutVerScroll::handleInput(ZendalLayoutEvent event, int*) {
    const int position = m_vertical ? event.y() : event.x();
    switch (event.kind()) {
    case ZendalLayoutEvent::kLeftDown:
        captureMouse();
        m_pressPosition = position;
        m_levelAtPress = level();
        setPressed(true);
        break;
    case ZendalLayoutEvent::kPointerMove:
        if (m_maximumLevel == 0 || m_freeTrack <= 0.0) {
            setLevel(0.0);
        } else {
            // Measuring from the press, not from the last move, keeps the fractions setLevel()
            // cuts off from adding up. At 2 pixels per row, 50 pixels from level 30 give 55.
            const double moved = (position - m_pressPosition) / (m_freeTrack / m_maximumLevel) + m_levelAtPress;
            setLevel(std::max(0.0, std::min(static_cast<double>(m_maximumLevel), moved)));
        }
        break;
    case ZendalLayoutEvent::kLeftUp:
        releaseMouse();
        setPressed(false);
        break;
    default:
        break;
    }
    RequestRedraw();
    return true;
}

void ZendalLayoutVerScroll::paintContent(DeviceContext dc) {
    const int w = width();
    const int h = height();
    dc->fillRect(0, 0, w, h, MakeRgbColor(255, 255, 255));
    if (m_vertical)
        dc->drawFrame(0, 0, w + 1, h, MakeRgbColor(192, 192, 192));
    else
        dc->drawFrame(0, 0, w, h + 1, MakeRgbColor(192, 192, 192));
    // Content exactly as long as the view still gets a thumb, which fills the track.
    if (contentLength() < viewLength())
        return;
    dc->fillRect(thumbLeft(), thumbTop(), thumbRight(), thumbBottom(), MakeRgbColor(192, 192, 255));
    dc->drawFrame(thumbLeft(), thumbTop(), thumbRight(), thumbBottom(), MakeRgbColor(128, 128, 128));
}
