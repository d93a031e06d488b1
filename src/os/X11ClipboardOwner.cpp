/*
 * Encodes a picture as PNG with cairo, takes the CLIPBOARD selection on an X connection opened for
 * that picture, and answers paste requests from a background thread. offer() does all setup on the
 * calling thread and starts serve() last, so a step that fails before then just drops the local
 * Connection. From that point the serving thread has the display to itself until stop() joins it.
 * The two threads signal each other through the atomic m_owning flag and a wake pipe, whose single
 * byte ends a poll that has no time limit.
 */
#include "X11ClipboardOwner.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cairo.h>
#include <poll.h>
#include <unistd.h>

#include <cstring>
#include <vector>

struct X11ClipboardOwner::Connection {
    Display* display = nullptr;
    Window window = 0;
    Atom clipboard = 0;
    Atom targets = 0;
    Atom imagePng = 0;
    std::string png;
    // Bytes one property change may carry, below the server's request limit.
    std::size_t maxBytes = 0;

    // The window goes first because destroying it needs the open display. Null and zero members
    // are skipped, so an early return from offer() can drop a half-built Connection.
    ~Connection() {
        if (!display)
            return;
        if (window)
            XDestroyWindow(display, window);
        XCloseDisplay(display);
    }
};

namespace {

// Cairo hands over the PNG in several pieces, in order; the closure is the string that collects
// them.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// One X request's worth less room for its header.
std::size_t MaxPropertyBytes(Display* display) {
    // Both calls count in 4-byte units, and the extended one gives 0 when the server has no
    // big-request extension. A limit of 65535 units gives 65535 * 4 - 1024 = 261116 bytes.
    long units = XExtendedMaxRequestSize(display);
    if (units == 0)
        units = XMaxRequestSize(display);
    const long bytes = units * 4 - 1024;
    return bytes > 0 ? static_cast<std::size_t>(bytes) : 0;
}

} // namespace

X11ClipboardOwner::X11ClipboardOwner() = default;

X11ClipboardOwner::~X11ClipboardOwner() {
    stop();
}

std::string X11ClipboardOwner::pngOf(const NimbralOSMain::ClipboardImage& image) {
    // The row copies below rely on this exact pixel count. The product is formed in size_t, where
    // two large int sides do not overflow.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        return {};
    // RGB24 stores 32 bits a pixel and ignores the top byte, so the PNG carries no transparency.
    cairo_surface_t* const surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return {};
    }
    cairo_surface_flush(surface);
    unsigned char* const data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Rows are copied one at a time because cairo chooses the stride, which may be wider than
    // width * 4 bytes. Direct writes must stay between the flush and the mark_dirty call.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride,
                    image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width),
                    static_cast<std::size_t>(image.width) * sizeof(std::uint32_t));
    cairo_surface_mark_dirty(surface);
    std::string png;
    const bool written = cairo_surface_write_to_png_stream(surface, AppendBytes, &png) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written ? png : std::string();
}

bool X11ClipboardOwner::offer(const NimbralOSMain::ClipboardImage& image, const std::string& displayName) {
    // The earlier offer ends even if the new one fails. Joining its thread is also required before
    // m_thread can be assigned again: assigning to a joinable std::thread terminates the program.
    stop();
    std::string png = pngOf(image);
    if (png.empty())
        return false;
    auto connection = std::make_unique<Connection>();
    connection->display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (!connection->display)
        return false;
    Display* const display = connection->display;
    connection->maxBytes = MaxPropertyBytes(display);
    if (png.size() > connection->maxBytes)
        return false;
    connection->window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    connection->clipboard = XInternAtom(display, "CLIPBOARD", False);
    connection->targets = XInternAtom(display, "TARGETS", False);
    connection->imagePng = XInternAtom(display, "image/png", False);
    connection->png = std::move(png);
    // Taking a selection brings no reply, so the owner is asked for afterwards to learn whether it
    // worked.
    XSetSelectionOwner(display, connection->clipboard, connection->window, CurrentTime);
    if (XGetSelectionOwner(display, connection->clipboard) != connection->window)
        return false;
    XFlush(display);
    if (::pipe(m_wakePipe) != 0)
        return false;
    // The flag and the connection must be in place before the thread starts: serve() tests
    // m_owning at once and would return if it were still false.
    m_owning = true;
    m_connection = std::move(connection);
    m_thread = std::thread([this] { serve(*m_connection); });
    return true;
}

void X11ClipboardOwner::stop() {
    // The thread stays joinable even after serve() has returned because another client took the
    // clipboard; the byte then goes unread and the join returns at once.
    if (m_thread.joinable()) {
        const char wake = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_wakePipe[1], &wake, 1);
        m_thread.join();
    }
    // The ends are closed only after the join, since the thread polls one of them. Setting them to
    // -1 lets stop() run again without closing a reused descriptor.
    for (int& end : m_wakePipe) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
    m_connection.reset();
    m_owning = false;
}

void X11ClipboardOwner::serve(Connection& connection) {
    Display* const display = connection.display;
    pollfd waits[2] = {{ConnectionNumber(display), POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
    while (m_owning.load()) {
        // Xlib may already have read events into its own queue, where poll() on the socket cannot
        // see them, so the queue is emptied before sleeping.
        if (XPending(display) == 0) {
            XFlush(display);
            if (::poll(waits, 2, -1) < 0 || (waits[1].revents & POLLIN) != 0)
                return;
            if (XPending(display) == 0 && (waits[0].revents & (POLLERR | POLLHUP)) != 0)
                return;
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == SelectionClear) {
            m_owning = false;
            return;
        }
        if (event.type != SelectionRequest)
            continue;
        const XSelectionRequestEvent& request = event.xselectionrequest;
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.display = display;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        // Old clients name no property: the target's name stands for it.
        const Atom property = request.property != None ? request.property : request.target;
        // None tells the requestor that the conversion was refused. It stays for a target not
        // offered here, such as plain text, and gives way to the property once data is stored.
        reply.property = None;
        if (request.selection == connection.clipboard && request.target == connection.targets) {
            // For format 32 Xlib expects an array of long-sized items, which Atom is, even where a
            // long has 64 bits.
            const Atom offered[] = {connection.targets, connection.imagePng};
            XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offered), 2);
            reply.property = property;
        } else if (request.selection == connection.clipboard && request.target == connection.imagePng) {
            // The whole PNG goes in one request; offer() has already checked it against maxBytes.
            XChangeProperty(display, request.requestor, property, connection.imagePng, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(connection.png.data()),
                            static_cast<int>(connection.png.size()));
            reply.property = property;
        }
        // The notice follows the property change, so the requestor finds the data when it looks.
        XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        XFlush(display);
    }
}
