#pragma once

#include <cstdint>
#include <string>
#include <utility>

// A font by name, size and style flags (bit 0 italic, bit 1 turned by 90 degrees). The indexed
// operations run over every font made so far in the process, in creation order.
class NimbralOSTextStyle {
public:
    static constexpr int kItalic = 1;
    static constexpr int kTurned = 2;

    NimbralOSTextStyle(std::wstring name, int size, int styleFlags)
        : m_name(std::move(name)), m_size(size), m_styleFlags(styleFlags) {}
    NimbralOSTextStyle(const NimbralOSTextStyle&) = delete;
    NimbralOSTextStyle& operator=(const NimbralOSTextStyle&) = delete;
    virtual ~NimbralOSTextStyle();

    virtual std::uintptr_t fontHandleAt(int index) const;
    virtual std::uintptr_t fontHandle() const;
    virtual int fontSizeAt(int index) const;
    virtual int fontSize() const;
    virtual int fontCount() const;
    virtual int styleFlags() const;

protected:
    std::wstring m_name;
    int m_size;
    int m_styleFlags;
};
