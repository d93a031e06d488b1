#pragma once

#include "NimbralOSFileForReading.h"
#include "NimbralOSFileForWriting.h"
#include "SmartCountedPtr.h"

#include <cstdint>
#include <string>

class ZendalData;

// One XML element per line: "<name>", the value's text escaped with the five entities, "</name>" and
// the wide line end. Numbers are written as their value types print them. An empty file pointer throws.
void XMLWriteBool(const SmartCountedPtr<NimbralOSFileForWriting>& file, const std::wstring& name, bool value);
void XMLWriteDouble(const SmartCountedPtr<NimbralOSFileForWriting>& file, const std::wstring& name,
                    double value);
void XMLWriteFloat(const SmartCountedPtr<NimbralOSFileForWriting>& file, const std::wstring& name,
                   float value);
void XMLWriteInt(const SmartCountedPtr<NimbralOSFileForWriting>& file, const std::wstring& name,
                 std::int32_t value);
void XMLWriteInt64(const SmartCountedPtr<NimbralOSFileForWriting>& file, const std::wstring& name,
                   std::int64_t value);
void XMLWriteValue(const SmartCountedPtr<NimbralOSFileForWriting>& file, const std::wstring& name,
                   const ZendalData& value);
void XMLWriteString(const SmartCountedPtr<NimbralOSFileForWriting>& file, const std::wstring& name,
                    const std::wstring& value);

// The 4 bytes of a 32-bit value unchanged (the name is not used).
void WriteRawWord(const SmartCountedPtr<NimbralOSFileForWriting>& file, const std::wstring& name,
                  const void* word);
// The next 4 bytes as a 32-bit integer or float; bytes that are not there read as zero.
std::int32_t ReadRawInt(const SmartCountedPtr<NimbralOSFileForReading>& file);
float ReadRawFloat(const SmartCountedPtr<NimbralOSFileForReading>& file);
