/*
 * Stores 32-bit integers as raw bytes and ignores the name on both sides, so values must be read
 * back in the order they were written.
 */
#include "BinaryArchive.h"

#include <array>
#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the archive stores values as they are held");

bool BinaryWriteInt32(const SmartCountedPtr<NimbralOSFileForWriting>& file, const std::wstring&,
                      std::int32_t value) {
    return file->writeBytes(&value, sizeof value);
}

bool BinaryReadInt32(const SmartCountedPtr<NimbralOSFileForReading>& file, const std::wstring&,
                     std::int32_t& value) {
    // Read into a local buffer first, as a short read must not touch the caller's value.
    std::array<unsigned char, sizeof value> bytes{};
    if (file->read(bytes.data(), static_cast<int>(bytes.size()), static_cast<int>(bytes.size())) !=
        static_cast<int>(bytes.size()))
        return false;
    std::memcpy(&value, bytes.data(), sizeof value);
    return true;
}
