#pragma once

#include <cstdint>
#include <string>

// A picture for drawing, loaded from a bitmap file or a built-in resource; handle() is 0 while empty.
class NimbralOSImage {
public:
    NimbralOSImage() = default;
    NimbralOSImage(const NimbralOSImage&) = delete;
    NimbralOSImage& operator=(const NimbralOSImage&) = delete;
    virtual ~NimbralOSImage();

    virtual void loadFile(const std::wstring& path);
    virtual void loadResource(int id, int width, int height);
    virtual std::uintptr_t handle() const;

    int width() const { return m_width; }
    int height() const { return m_height; }

    // How many bitmaps were taken into pictures so far in the process.
    static std::uint64_t loadCount();

protected:
    // Each implementation calls it when a picture takes a new bitmap.
    static void countLoad();

    int m_width = 0;
    int m_height = 0;
    int m_reserved = 0;
};
