#pragma once

// The drawing surface of windows, forms and printouts. Its drawing, text and clipping operations come
// with the device context itself; this layer passes it around only as a counted pointer.
class NimbralOSDeviceContext {
public:
    NimbralOSDeviceContext() = default;
    NimbralOSDeviceContext(const NimbralOSDeviceContext&) = delete;
    NimbralOSDeviceContext& operator=(const NimbralOSDeviceContext&) = delete;
    virtual ~NimbralOSDeviceContext();
};
