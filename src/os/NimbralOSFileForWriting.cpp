/*
 * Default behaviour of a writing file with no platform file behind it: text is dropped, and byte
 * writes, positioning and closing answer false.
 */
#include "NimbralOSFileForWriting.h"

NimbralOSFileForWriting::~NimbralOSFileForWriting() = default;

std::int64_t NimbralOSFileForWriting::size() {
    return 0;
}

int NimbralOSFileForWriting::error() const {
    return m_openResult;
}

int NimbralOSFileForWriting::auxiliaryA() const {
    return m_auxiliaryA;
}

std::wstring NimbralOSFileForWriting::path() const {
    return m_path;
}

bool NimbralOSFileForWriting::writeBytes(const void*, int) {
    return false;
}

void NimbralOSFileForWriting::writeWideEscaped(const std::wstring&) {}

void NimbralOSFileForWriting::writeWide(const std::wstring&) {}

void NimbralOSFileForWriting::writeWideLineEnd() {}

void NimbralOSFileForWriting::writeByteOrderMark() {
    static constexpr unsigned char kMark[2] = {0xFF, 0xFE};
    // Virtual call, so an override of writeBytes alone is enough to get the mark written. The
    // result is not passed on; a failure has to show in isGood().
    writeBytes(kMark, 2);
}

void NimbralOSFileForWriting::writeNarrowEscaped(const std::string&) {}

void NimbralOSFileForWriting::writeNarrow(const std::string&) {}

void NimbralOSFileForWriting::writeNarrowLineEnd() {}

bool NimbralOSFileForWriting::seek(std::int64_t) {
    return false;
}

bool NimbralOSFileForWriting::seekToEnd() {
    return false;
}

bool NimbralOSFileForWriting::flush() {
    return false;
}

bool NimbralOSFileForWriting::isGood() const {
    return false;
}

bool NimbralOSFileForWriting::close() {
    // Flushes first, so that isGood() judges the flushed state; a failed flush skips that check.
    return flush() && isGood();
}
