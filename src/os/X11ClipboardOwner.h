#pragma once

#include "NimbralOSMain.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

// Our own owner of the X11 clipboard selection for pictures (SDL carries only text): it takes CLIPBOARD
// with a window of its own connection and serves the picture as "image/png" (and the "TARGETS" list) from
// a thread of its own until another client takes the clipboard or a newer picture replaces it. The
// connection is touched only by that thread once an offer is made. Pictures larger than one X request
// (several megabytes of PNG) are refused rather than sent in parts.
class X11ClipboardOwner {
public:
    X11ClipboardOwner();
    ~X11ClipboardOwner();
    X11ClipboardOwner(const X11ClipboardOwner&) = delete;
    X11ClipboardOwner& operator=(const X11ClipboardOwner&) = delete;

    // The picture onto the clipboard of the display (DISPLAY when empty); false, nothing offered, when
    // there is no display, the clipboard cannot be taken or the picture is empty.
    bool offer(const NimbralOSMain::ClipboardImage& image, const std::string& displayName = {});
    // Stops serving and lets the connection go; what was offered leaves the clipboard.
    void stop();
    // While the clipboard is ours.
    bool owns() const { return m_owning.load(); }

    // The picture as PNG bytes; empty for an empty picture.
    static std::string pngOf(const NimbralOSMain::ClipboardImage& image);

private:
    struct Connection;
    void serve(Connection& connection);

    std::unique_ptr<Connection> m_connection;
    std::thread m_thread;
    std::atomic<bool> m_owning{false};
    int m_wakePipe[2] = {-1, -1};
};
