/*
 * Logs each icon and resource-image request before loading it, so a test can draw with real
 * pictures and then compare m_requests with the sizes it expects. Both kinds of request share the
 * one list, in the order of the calls.
 */
#pragma once

#include "NimbralOSMain.h"
#include "NimbralOSXPIcon.h"
#include "NimbralOSXPImage.h"

#include <vector>

// Records the pictures asked for and hands out the real icons and bitmaps of the resource folder.
class PictureOSMain : public NimbralOSMain {
public:
    SmartCountedPtr<NimbralOSIcon> newIcon(int id, int width, int height) override {
        m_requests.push_back({id, width, height});
        auto* icon = new NimbralOSXPIcon();
        icon->load(id, 0, width, height);
        return SmartCountedPtr<NimbralOSIcon>(icon);
    }
    SmartCountedPtr<NimbralOSImage> newImageFromResource(int id, int width, int height) override {
        m_requests.push_back({id, width, height});
        auto* image = new NimbralOSXPImage();
        image->loadResource(id, width, height);
        return SmartCountedPtr<NimbralOSImage>(image);
    }

    struct Request {
        int id;
        int width;
        int height;
        // Compares all three numbers, so a whole request list can be checked with one vector
        // comparison.
        bool operator==(const Request&) const = default;
    };
    std::vector<Request> m_requests;
};
