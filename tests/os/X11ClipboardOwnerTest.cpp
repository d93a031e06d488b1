/*
 * Checks that a picture offered on the X11 clipboard reaches other clients as PNG. A private Xvfb
 * server keeps the test away from the desktop's own clipboard; the owner under test and a second
 * connection, acting as another client, both talk to it. The second connection asks for targets,
 * decodes the PNG with cairo, then takes the selection itself, after which the owner is stopped
 * and offers again. Where no server can be started, that test is skipped.
 */
#include "X11ClipboardOwner.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cairo.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace {

// A private X server for the test; it tells its display number through a pipe once it is ready.
class PrivateXServer {
public:
    // With -displayfd the server picks a free display and writes its number and a newline to the
    // given descriptor, which the child inherits from this process. On any failure m_display stays
    // empty, and that is what the test looks at.
    PrivateXServer() {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        const std::string fd = std::to_string(fds[1]);
        const char* const argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "64x64x24",
                                    nullptr};
        if (::posix_spawnp(&m_pid, "Xvfb", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
            m_pid = -1;
        ::close(fds[1]);
        // The parent's write end is closed by now, so if the server exits without an answer,
        // read() reports the end of the pipe and the loop stops instead of blocking.
        std::string number;
        char c = 0;
        while (m_pid > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (!number.empty())
            m_display = ":" + number;
    }
    // Waiting after the signal reaps the child, so no zombie process is left.
    ~PrivateXServer() {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// Another client asking for the clipboard in a target; the property's bytes, or nullopt when refused.
std::optional<std::string> Request(Display* display, const char* targetName) {
    // The window is never mapped; it only serves as the requestor on which the owner stores the
    // property.
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom target = XInternAtom(display, targetName, False);
    const Atom property = XInternAtom(display, "VANTREL_TEST", False);
    XConvertSelection(display, clipboard, target, property, window, CurrentTime);
    // The answer arrives as an event, so other events are dropped until it comes. A property of
    // None in it means that the owner refused the target.
    XEvent event;
    do
        XNextEvent(display, &event);
    while (event.type != SelectionNotify);
    std::optional<std::string> bytes;
    if (event.xselection.property != None) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, window, property, 0, 1 << 24, True, AnyPropertyType, &type, &format, &count,
                           &after, &data);
        // Format 32 comes back as longs.
        const std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
        // Built with an explicit length, because PNG data and atoms contain zero bytes.
        bytes = std::string(reinterpret_cast<const char*>(data), count * unit);
        XFree(data);
    }
    XDestroyWindow(display, window);
    return bytes;
}

// Borrows the string, which has to outlive the reader; `at` is the offset of the next unread byte.
struct PngReader {
    const std::string* bytes;
    std::size_t at = 0;
};

// Cairo expects the full length or an error, so a request past the end copies nothing and fails.
cairo_status_t ReadBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* const reader = static_cast<PngReader*>(closure);
    if (reader->at + length > reader->bytes->size())
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes->data() + reader->at, length);
    reader->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// Pixels run row by row, three to a row: the second row is black, red, green. The test reads its
// middle pixel, so swapped rows or swapped red and blue would show.
NimbralOSMain::ClipboardImage Picture() {
    NimbralOSMain::ClipboardImage image;
    image.width = 3;
    image.height = 2;
    image.pixels = {0xFFFFFF, 0x102030, 0xFFFFFF, 0x000000, 0xFF0000, 0x00FF00};
    return image;
}

TEST(X11ClipboardOwner, ServesThePictureAsPngUntilAnotherClientTakesTheClipboard) {
    const PrivateXServer server;
    if (server.display().empty())
        GTEST_SKIP() << "no Xvfb";
    X11ClipboardOwner owner;
    ASSERT_TRUE(owner.offer(Picture(), server.display()));
    EXPECT_TRUE(owner.owns());

    Display* const other = XOpenDisplay(server.display().c_str());
    ASSERT_NE(other, nullptr);
    const std::optional<std::string> targets = Request(other, "TARGETS");
    ASSERT_TRUE(targets);
    // Two atoms are offered, and they arrive as longs, the size of Atom.
    ASSERT_EQ(targets->size(), 2 * sizeof(Atom));
    EXPECT_EQ(reinterpret_cast<const Atom*>(targets->data())[1], XInternAtom(other, "image/png", False));

    const std::optional<std::string> png = Request(other, "image/png");
    ASSERT_TRUE(png);
    PngReader reader{&*png};
    cairo_surface_t* const read = cairo_image_surface_create_from_png_stream(ReadBytes, &reader);
    ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(read), 3);
    EXPECT_EQ(cairo_image_surface_get_height(read), 2);
    const auto* const row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(read) +
                                                                    cairo_image_surface_get_stride(read));
    EXPECT_EQ(row[1] & 0xFFFFFFu, 0xFF0000u);
    cairo_surface_destroy(read);
    EXPECT_FALSE(Request(other, "UTF8_STRING")) << "no text on offer";

    // Another client takes the clipboard; the owner's thread ends whether or not it has heard of it yet.
    const Window taker = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(other, XInternAtom(other, "CLIPBOARD", False), taker, CurrentTime);
    // Makes the server handle the change before ownership is asked for.
    XSync(other, False);
    EXPECT_EQ(XGetSelectionOwner(other, XInternAtom(other, "CLIPBOARD", False)), taker);
    owner.stop();
    EXPECT_FALSE(owner.owns());

    // A newer picture takes the clipboard back.
    ASSERT_TRUE(owner.offer(Picture(), server.display()));
    EXPECT_TRUE(Request(other, "image/png"));
    XCloseDisplay(other);
}

TEST(X11ClipboardOwner, WithoutADisplayOrPictureNothingIsOffered) {
    X11ClipboardOwner owner;
    EXPECT_FALSE(owner.offer(Picture(), ":999999"));
    EXPECT_FALSE(owner.owns());
    EXPECT_FALSE(owner.offer({}, ":999999"));
    EXPECT_TRUE(X11ClipboardOwner::pngOf({}).empty());
    // Five pixels for a 3 by 2 picture.
    NimbralOSMain::ClipboardImage short_ = Picture();
    short_.pixels.pop_back();
    EXPECT_TRUE(X11ClipboardOwner::pngOf(short_).empty()) << "fewer pixels than its size";
}

} // namespace
