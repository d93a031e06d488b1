/*
 * Writes values as one-line XML elements and moves raw 32-bit words to and from files. Each typed
 * XML writer gets its value as text, mostly through a Zendal value type, and passes it to
 * WriteElement(), which alone fixes the element's layout. The raw functions bypass that text path
 * and keep the machine's byte order, so writer and reader must agree on it.
 */
#include "XMLElementWriters.h"

#include "ZendalDataBoolean1.h"
#include "ZendalDataDecimal8.h"
#include "ZendalDataNumber4.h"
#include "ZendalDataNumber8.h"

#include <cstring>

namespace {

// Only the text is escaped; the name must already be valid in XML. Name Tag with text a<b gives
// <Tag>a&lt;b</Tag>.
void WriteElement(const SmartCountedPtr<NimbralOSFileForWriting>& file, const std::wstring& name,
                  const std::wstring& text) {
    file->writeWide(L"<" + name + L">");
    file->writeWideEscaped(text);
    file->writeWide(L"</" + name + L">");
    file->writeWideLineEnd();
}

// Clearing first makes a short read end in zero bytes. The array reference keeps sizeof word at 4,
// where a plain pointer parameter would give the pointer's size.
void ReadRawWord(const SmartCountedPtr<NimbralOSFileForReading>& file, unsigned char (&word)[4]) {
    std::memset(word, 0, sizeof word);
    file->read(word, sizeof word, sizeof word);
}

} // namespace

void XMLWriteBool(const SmartCountedPtr<NimbralOSFileForWriting>& file, const std::wstring& name,
                  bool value) {
    WriteElement(file, name, ZendalDataBoolean1(value).toWideString());
}

void XMLWriteDouble(const SmartCountedPtr<NimbralOSFileForWriting>& file, const std::wstring& name,
                    double value) {
    WriteElement(file, name, ZendalDataDecimal8(value).toWideString());
}

// Widening is exact but exposes the float's rounding: 0.1f goes on as about 0.10000000149.
void XMLWriteFloat(const SmartCountedPtr<NimbralOSFileForWriting>& file, const std::wstring& name,
                   float value) {
    XMLWriteDouble(file, name, static_cast<double>(value));
}

void XMLWriteInt(const SmartCountedPtr<NimbralOSFileForWriting>& file, const std::wstring& name,
                 std::int32_t value) {
    WriteElement(file, name, ZendalDataNumber4(value).toWideString());
}

void XMLWriteInt64(const SmartCountedPtr<NimbralOSFileForWriting>& file, const std::wstring& name,
                   std::int64_t value) {
    WriteElement(file, name, ZendalDataNumber8(value).toWideString());
}

void XMLWriteValue(const SmartCountedPtr<NimbralOSFileForWriting>& file, const std::wstring& name,
                   const ZendalData& value) {
    WriteElement(file, name, value.toWideString());
}

void XMLWriteString(const SmartCountedPtr<NimbralOSFileForWriting>& file, const std::wstring& name,
                    const std::wstring& value) {
    WriteElement(file, name, value);
}

// The pointer must lead to at least 4 readable bytes.
void WriteRawWord(const SmartCountedPtr<NimbralOSFileForWriting>& file, const std::wstring&,
                  const void* word) {
    file->writeBytes(word, 4);
}

std::int32_t ReadRawInt(const SmartCountedPtr<NimbralOSFileForReading>& file) {
    unsigned char word[4];
    ReadRawWord(file, word);
    std::int32_t value = 0;
    // Copying the bytes avoids the alignment and aliasing rules that a pointer cast would break.
    // On a little-endian machine 01 00 00 00 gives 1.
    std::memcpy(&value, word, sizeof value);
    return value;
}

float ReadRawFloat(const SmartCountedPtr<NimbralOSFileForReading>& file) {
    unsigned char word[4];
    ReadRawWord(file, word);
    float value = 0;
    std::memcpy(&value, word, sizeof value);
    return value;
}
