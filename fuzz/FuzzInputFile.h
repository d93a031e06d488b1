#pragma once

#include "NimbralOSFileForReading.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

// The input as a file for reading, in its own allocation so that any read past it is caught.
class InputFile : public NimbralOSFileForReading {
public:
    InputFile(const std::uint8_t* data, std::size_t size) : m_bytes(new std::uint8_t[size ? size : 1]), m_size(size) {
        if (size)
            std::memcpy(m_bytes.get(), data, size);
    }
    int read(void* buffer, int bufferSize, int count) override {
        if (!buffer || count <= 0 || count > bufferSize)
            return 0;
        const std::size_t taken = std::min(static_cast<std::size_t>(count), m_size - m_position);
        std::memcpy(buffer, m_bytes.get() + m_position, taken);
        m_position += taken;
        return static_cast<int>(taken);
    }

private:
    std::unique_ptr<std::uint8_t[]> m_bytes;
    std::size_t m_size;
    std::size_t m_position = 0;
};
