#pragma once

#include <cstdint>

// An icon of a given size from a module's resources; handle() is 0 while none is loaded.
class NimbralOSIcon {
public:
    NimbralOSIcon() = default;
    NimbralOSIcon(const NimbralOSIcon&) = delete;
    NimbralOSIcon& operator=(const NimbralOSIcon&) = delete;
    virtual ~NimbralOSIcon();

    virtual void load(int id, std::uintptr_t moduleInstance, int width, int height);
    virtual std::uintptr_t handle() const;

    int width() const { return m_width; }
    int height() const { return m_height; }

protected:
    int m_width = 0;
    int m_height = 0;
};
