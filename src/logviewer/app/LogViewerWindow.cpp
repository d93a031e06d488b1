/*
 * Runs the SDL event loop that ties the model, the painter and the desktop window together. Each
 * turn handles the waiting events, applies the queued log lines, answers a raise request and
 * repaints only if something changed. Input handlers alter the model or set a flag and leave the
 * drawing to the loop. A picture is first drawn into a Cairo surface in memory, which is then
 * copied to the window and is also the source of a screenshot. create() must succeed before run()
 * can do anything but return 1.
 */
#include "LogViewerWindow.h"

#include "LogViewerInstance.h"
#include "LogViewerModel.h"
#include "LogViewerServices.h"

#include <algorithm>
#include <cstdio>

namespace Vantrel::LogViewer {

namespace {

// The loop wakes at least this often to answer a second start and collect ended editors.
constexpr int kIdleWaitMs = 100;
constexpr std::uint32_t kReapIntervalMs = 1000;
constexpr long kWheelRows = 3;

} // namespace

LogViewerWindow::LogViewerWindow(LogViewerModel& model, LogViewerServices& services,
                                 LogViewerInstance& instance, Options options)
    : m_model(model), m_services(services), m_instance(instance), m_options(std::move(options)) {}

// The listener goes first, because it captures this object. A nonzero m_wakeEvent doubles as the
// mark that SDL was initialised, so SDL_Quit() runs only then, and after the window is destroyed.
LogViewerWindow::~LogViewerWindow() {
    m_model.setChangeListener({});
    if (m_surface)
        cairo_surface_destroy(m_surface);
    if (m_window)
        SDL_DestroyWindow(m_window);
    if (m_wakeEvent != 0)
        SDL_Quit();
}

bool LogViewerWindow::create() {
    // The window is drawn in memory by Cairo and copied whole: a plain framebuffer serves that better than
    // an OpenGL context (which on a display without a GPU starts a software renderer).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "vntlog: no display: %s\n", SDL_GetError());
        return false;
    }
    m_wakeEvent = SDL_RegisterEvents(1);
    if (m_wakeEvent == static_cast<std::uint32_t>(-1)) {
        std::fprintf(stderr, "vntlog: %s\n", SDL_GetError());
        // Back to zero so that the destructor does not shut SDL down a second time.
        m_wakeEvent = 0;
        SDL_Quit();
        return false;
    }
    m_window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SHOWN);
    // Nothing is undone here: m_wakeEvent stays set, so the destructor still calls SDL_Quit().
    if (!m_window) {
        std::fprintf(stderr, "vntlog: cannot create the window: %s\n", SDL_GetError());
        return false;
    }
    // The reader thread only asks for a turn of the loop; the lines wait in the model's queue.
    m_model.setChangeListener([this] {
        // Only the first change since the loop last cleared the flag pushes an event. A burst of
        // lines thus costs one wake-up and cannot fill SDL's event queue.
        if (m_wakePending.exchange(true))
            return;
        SDL_Event wake{};
        wake.type = m_wakeEvent;
        SDL_PushEvent(&wake);
    });
    return true;
}

// Answers 0 after a normal close or a saved screenshot, 1 without a window or when saving fails,
// and 2 when too few lines arrive in time for the screenshot.
int LogViewerWindow::run() {
    if (!m_window)
        return 1;
    const std::uint32_t started = SDL_GetTicks();
    std::uint32_t lastReap = started;
    while (!m_quit) {
        SDL_Event event;
        // After the first event the rest of the queue is drained too, so many events lead to a
        // single repaint.
        if (SDL_WaitEventTimeout(&event, kIdleWaitMs)) {
            handle(event);
            while (!m_quit && SDL_PollEvent(&event))
                handle(event);
        }
        if (m_quit)
            break;
        // Cleared before the queue is applied. A line queued after that pushes a new wake event;
        // with the order reversed, its wake could be swallowed and the line would wait for the
        // idle timeout.
        m_wakePending.store(false);
        m_model.applyQueuedLines();
        if (m_instance.takeRaiseRequest())
            raise();
        const std::uint32_t now = SDL_GetTicks();
        // Unsigned subtraction gives the right interval even when the tick counter wraps round to
        // zero.
        if (now - lastReap >= kReapIntervalMs) {
            m_services.reapEditors();
            lastReap = now;
        }
        if (m_needsPaint || m_model.revision() != m_paintedRevision)
            paint();
        if (m_options.screenshotPath.empty())
            continue;
        // Counts all the entries the list held at the last paint, not just the visible rows, so it
        // can exceed a page.
        if (m_shownEntries >= m_options.screenshotLines) {
            m_exitCode = saveScreenshot() ? 0 : 1;
            break;
        }
        if (now - started >= m_options.screenshotTimeoutMs) {
            std::fprintf(stderr, "vntlog: only %zu of %zu lines arrived for the screenshot\n", m_shownEntries,
                         m_options.screenshotLines);
            m_exitCode = 2;
            break;
        }
    }
    return m_exitCode;
}

void LogViewerWindow::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        m_quit = true;
        return;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            m_quit = true;
        // Any window event asks for a repaint, which covers resizing and uncovered areas without
        // telling them apart.
        m_needsPaint = true;
        return;
    case SDL_MOUSEBUTTONDOWN:
        mouseDown(event.button);
        return;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT)
            m_draggingThumb = false;
        return;
    case SDL_MOUSEMOTION:
        mouseMotion(event.motion);
        return;
    case SDL_MOUSEWHEEL:
        wheel(event.wheel);
        return;
    case SDL_KEYDOWN:
        key(event.key);
        return;
    default:
        return;
    }
}

void LogViewerWindow::mouseDown(const SDL_MouseButtonEvent& button) {
    if (button.button != SDL_BUTTON_LEFT)
        return;
    if (const int command = m_painter.commandAt(button.x, button.y); command != 0) {
        runCommand(command);
        return;
    }
    if (m_painter.inScrollBar(button.x, button.y)) {
        // The side is -1 or 1 off the thumb, so multiplying it by the page size pages up or down
        // towards the click.
        const int side = m_painter.thumbSide(button.y);
        if (side == 0)
            m_draggingThumb = true;
        else
            scrollBy(side * static_cast<long>(m_painter.pageRows()));
        return;
    }
    if (!m_painter.inList(button.x, button.y))
        return;
    const long entry = m_painter.entryAt(button.y);
    if (entry < 0)
        return;
    const SDL_Keymod modifiers = SDL_GetModState();
    // Shift is tested first and so wins when Ctrl is held as well.
    m_model.changeList([&](LogEntryList& list) {
        const auto index = static_cast<std::size_t>(entry);
        if (modifiers & KMOD_SHIFT)
            list.selectRangeTo(index);
        else if (modifiers & KMOD_CTRL)
            list.toggleSelected(index);
        else
            list.selectOnly(index);
    });
}

void LogViewerWindow::mouseMotion(const SDL_MouseMotionEvent& motion) {
    // The button state is checked as well as the flag, so a release that never reached this window
    // does not leave the thumb following the pointer.
    if (!m_draggingThumb || (motion.state & SDL_BUTTON_LMASK) == 0)
        return;
    const std::size_t top = m_painter.topForThumbAt(motion.y);
    m_model.changeList([&](LogEntryList& list) { list.setTopIndex(top); });
}

void LogViewerWindow::wheel(const SDL_MouseWheelEvent& wheel) {
    // SDL counts a turn away from the user as positive, while that should lower the top index,
    // hence the minus below: one notch up scrolls by -3 rows. A flipped direction reverses the
    // sign first.
    const long notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    scrollBy(-notches * kWheelRows);
}

void LogViewerWindow::key(const SDL_KeyboardEvent& key) {
    const long page = static_cast<long>(m_painter.pageRows());
    switch (key.keysym.sym) {
    case SDLK_UP:
        scrollBy(-1);
        return;
    case SDLK_DOWN:
        scrollBy(1);
        return;
    case SDLK_PAGEUP:
        scrollBy(-page);
        return;
    case SDLK_PAGEDOWN:
        scrollBy(page);
        return;
    case SDLK_HOME:
        m_model.changeList([](LogEntryList& list) { list.setTopIndex(0); });
        return;
    case SDLK_END:
        // The size lies past the last useful top index; firstShown() brings it back when painting,
        // for example from 100 to 80 with 20 rows a page.
        m_model.changeList([](LogEntryList& list) { list.setTopIndex(list.size()); });
        return;
    default:
        return;
    }
}

// Counts from the entry really shown, not the stored top index. With a stored 100 but 80 shown,
// one row up gives 79; counting from 100 would give 99 and move nothing on the screen. The lower
// bound of 0 keeps a negative result from turning into a huge unsigned index.
void LogViewerWindow::scrollBy(long rows) {
    const std::size_t page = m_painter.pageRows();
    m_model.changeList([&](LogEntryList& list) {
        const auto first =
            static_cast<long>(LogViewerPainter::firstShown(list.topIndex(), list.size(), page));
        list.setTopIndex(static_cast<std::size_t>(std::max(0L, first + rows)));
    });
}

void LogViewerWindow::runCommand(int command) {
    // A failed command is only reported on standard error; the window is repainted either way.
    if (!m_model.runCommand(command))
        std::fprintf(stderr, "vntlog: %s\n", m_model.lastError().c_str());
    m_needsPaint = true;
}

// Shows and restores the window before raising it, so that a hidden or minimised one also comes to
// the front.
void LogViewerWindow::raise() {
    SDL_ShowWindow(m_window);
    SDL_RestoreWindow(m_window);
    SDL_SetWindowAlwaysOnTop(m_window, SDL_TRUE);
    SDL_RaiseWindow(m_window);
    m_needsPaint = true;
}

void LogViewerWindow::paint() {
    // Noted before drawing, so a revision that moves on during the paint still differs afterwards
    // and brings another paint.
    m_paintedRevision = m_model.revision();
    m_needsPaint = false;
    // Fetched anew for each paint, since SDL invalidates the window surface when the window is
    // resized.
    SDL_Surface* target = SDL_GetWindowSurface(m_window);
    int width = 0;
    int height = 0;
    // Without a window surface the picture is still drawn in memory at the window's size, so the
    // entry count and a screenshot do not depend on it.
    if (target) {
        width = target->w;
        height = target->h;
    } else {
        SDL_GetWindowSize(m_window, &width, &height);
    }
    if (width <= 0 || height <= 0)
        return;
    // The surface is kept between paints and replaced only when the size changes.
    if (!m_surface || cairo_image_surface_get_width(m_surface) != width ||
        cairo_image_surface_get_height(m_surface) != height) {
        if (m_surface)
            cairo_surface_destroy(m_surface);
        m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    cairo_t* cr = cairo_create(m_surface);
    m_shownEntries = m_painter.paint(cr, width, height, m_model);
    cairo_destroy(cr);
    // Cairo requires a flush before its pixel data is read directly, as the conversion below does.
    cairo_surface_flush(m_surface);
    if (!target)
        return;
    // Cairo's ARGB32 is SDL's ARGB8888 in the machine's byte order.
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0)
        return;
    // Converts to the window's own pixel format and honours both strides, which may differ from
    // each other.
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, cairo_image_surface_get_data(m_surface),
                      cairo_image_surface_get_stride(m_surface), target->format->format, target->pixels,
                      target->pitch);
    if (SDL_MUSTLOCK(target))
        SDL_UnlockSurface(target);
    SDL_UpdateWindowSurface(m_window);
}

bool LogViewerWindow::saveScreenshot() {
    if (!m_surface)
        paint();
    if (!m_surface)
        return false;
    // Written beside and renamed over, so a reader never sees half a picture.
    const std::string partial = m_options.screenshotPath + ".part";
    const cairo_status_t status = cairo_surface_write_to_png(m_surface, partial.c_str());
    if (status == CAIRO_STATUS_SUCCESS && std::rename(partial.c_str(), m_options.screenshotPath.c_str()) == 0)
        return true;
    // Clears away the partial file after either a failed write or a failed rename.
    std::remove(partial.c_str());
    std::fprintf(stderr, "vntlog: cannot save %s: %s\n", m_options.screenshotPath.c_str(),
                 status == CAIRO_STATUS_SUCCESS ? "rename failed" : cairo_status_to_string(status));
    return false;
}

} // namespace Vantrel::LogViewer
