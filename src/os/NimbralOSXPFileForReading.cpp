/*
 * Reads a file by its wide path, can undo its XTEA enciphering on the way, and answers its access
 * and write times. The constructor opens the stream and fetches the key; each read then decides
 * from its own first bytes whether to decipher, so nothing about that is remembered between reads.
 * The time methods ask the open descriptor, not the path.
 */
#include "NimbralOSXPFileForReading.h"

#include "ZendiTextConversion.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <sys/stat.h>

namespace {

std::string OpenablePath(std::wstring path) {
    std::replace(path.begin(), path.end(), L'\\', L'/');
    return Vantrel::Text::ToUtf8(path);
}

} // namespace

NimbralOSXPFileForReading::NimbralOSXPFileForReading(const std::wstring& path, bool decipher,
                                                     bool detectPlain)
    : NimbralOSFileForReading(path), m_decipher(decipher), m_detectPlain(detectPlain) {
    m_stream = std::fopen(OpenablePath(path).c_str(), "rb");
    // An fopen that fails without setting errno still gives ENOENT, so 0 means that the file is
    // open.
    m_openResult = m_stream ? 0 : (errno ? errno : ENOENT);
    if (m_stream && m_decipher)
        m_key = FileCipherKey();
}

NimbralOSXPFileForReading::~NimbralOSXPFileForReading() {
    if (m_stream)
        std::fclose(m_stream);
}

int NimbralOSXPFileForReading::read(void* buffer, int bufferSize, int count) {
    if (!m_stream || !buffer || count <= 0 || count > bufferSize)
        return 0;
    auto* const bytes = static_cast<unsigned char*>(buffer);
    const std::size_t n = std::fread(bytes, 1, static_cast<std::size_t>(count), m_stream);
    if (!m_decipher || (n >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE))
        return static_cast<int>(n);
    // With this flag a read of 0 bytes also ends here, because none_of is true for an empty range.
    if (m_detectPlain && std::none_of(bytes, bytes + std::min<std::size_t>(n, 32),
                                      [](unsigned char b) { return (b & 0x80) != 0; }))
        return static_cast<int>(n);
    // Blocks are counted from the start of this buffer, so a caller that reads in pieces must cut
    // them at multiples of 8 bytes.
    XteaDecipherBlocks(bytes, n, m_key);
    return static_cast<int>(n);
}

void NimbralOSXPFileForReading::skipByteOrderMark() {
    unsigned char ignored[2];
    read(ignored, 1, 2);
}

std::int64_t NimbralOSXPFileForReading::lastAccessTime() const {
    struct stat info {};
    if (!m_stream || ::fstat(::fileno(m_stream), &info) != 0)
        return 0;
    // Through local calendar time and back, as the time was designed to be answered.
    std::tm local{};
    const std::time_t accessed = info.st_atime;
    if (!::localtime_r(&accessed, &local))
        return 0;
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local));
}

std::wstring NimbralOSXPFileForReading::lastWriteDateText() const {
    struct stat info {};
    if (!m_stream || ::fstat(::fileno(m_stream), &info) != 0)
        return {};
    // tm_year counts from 1900 and tm_mon from 0, so 124, 0 and day 5 give 2024/01/05.
    std::tm utc{};
    const std::time_t written = info.st_mtime;
    if (!::gmtime_r(&written, &utc))
        return {};
    wchar_t text[32] = {};
    std::swprintf(text, 32, L"%04d/%02d/%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
    return text;
}
