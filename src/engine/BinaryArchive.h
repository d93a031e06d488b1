#pragma once

#include "NimbralOSFileForReading.h"
#include "NimbralOSFileForWriting.h"
#include "SmartCountedPtr.h"

#include <cstdint>
#include <string>

// The binary archive of the run sample files: each value is its 4 raw little-endian bytes, without its
// key name. An empty file pointer throws BaseException "operator->() NULL PTR".

// False when the file reports a failed write.
bool BinaryWriteInt32(const SmartCountedPtr<NimbralOSFileForWriting>& file, const std::wstring& name,
                      std::int32_t value);
// False, with the value unchanged, when fewer than 4 bytes are left.
bool BinaryReadInt32(const SmartCountedPtr<NimbralOSFileForReading>& file, const std::wstring& name,
                     std::int32_t& value);
