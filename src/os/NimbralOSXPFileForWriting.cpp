/*
 * Writes a file either in place at its end or, when written whole, into a temporary sibling that
 * replaces the old file on closing. The text methods make bytes and pass them through writeBytes,
 * which sends them straight to the stream or gathers them into 8-byte cipher blocks for
 * writeGathered. A failed stream write sets m_failed, which stays set, so that close later refuses
 * to put the file in place. Either close or discard settles the file once; after that writes
 * return false.
 */
#include "NimbralOSXPFileForWriting.h"

#include "MainLog.h"
#include "SaveTarget.h"
#include "TemporarySibling.h"
#include "ZendiTextConversion.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

std::string OpenablePathForWriting(std::wstring path) {
    std::replace(path.begin(), path.end(), L'\\', L'/');
    return Vantrel::Text::ToUtf8(path);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A new, hidden file beside `path`, created with the usual permissions (the process umask applies); the
// old file's permissions when there is one.
std::FILE* CreateTemporaryBeside(const std::string& path, std::string& temporaryPath) {
    const int descriptor = Vantrel::Platform::CreateTemporarySibling(path, 0666, temporaryPath);
    if (descriptor >= 0) {
        struct stat old {};
        // The new file takes the old one's place, so it has to carry its permission bits; the mask
        // drops the file-type bits of st_mode.
        if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
            ::fchmod(descriptor, old.st_mode & 07777);
        if (std::FILE* stream = ::fdopen(descriptor, "wb"))
            return stream;
        ::close(descriptor);
        ::unlink(temporaryPath.c_str());
    }
    temporaryPath.clear();
    return nullptr;
}

void SyncFolderOf(const std::string& path) {
    // The rename changes an entry of the folder, so the folder is synced too, to make the change
    // outlast a power loss. A failure is passed over, since the new file is already in place.
    const int descriptor = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

std::string Utf16LeBytes(const std::wstring& text) {
    return Vantrel::Text::ToUtf16LeBytes(text);
}

// Works for both char and wchar_t strings because the entities are lists of characters, not string
// literals. Each source character is looked at once, so the ampersand of an entity just written is
// not escaped again.
template <class Text> Text Escaped(const Text& text) {
    Text escaped;
    escaped.reserve(text.size());
    for (const auto c : text) {
        switch (c) {
        case '&':
            escaped += {'&', 'a', 'm', 'p', ';'};
            break;
        case '<':
            escaped += {'&', 'l', 't', ';'};
            break;
        case '>':
            escaped += {'&', 'g', 't', ';'};
            break;
        case '"':
            escaped += {'&', 'q', 'u', 'o', 't', ';'};
            break;
        case '\'':
            escaped += {'&', 'a', 'p', 'o', 's', ';'};
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

NimbralOSXPFileForWriting::NimbralOSXPFileForWriting(const std::wstring& path, bool encipher, bool append)
    : NimbralOSFileForWriting(path), m_finalPath(OpenablePathForWriting(path)), m_encipher(encipher) {
    if (append) {
        m_stream = std::fopen(m_finalPath.c_str(), "ab+");
    } else if (const Vantrel::Platform::SaveTarget target = Vantrel::Platform::ResolveSaveTarget(m_finalPath);
               target.refusal != 0) {
        // m_stream stays null, so each write returns false and close answers false without
        // touching the old file.
        WriteMainLog(L"File cannot be replaced (" +
                     Vantrel::Text::FromUtf8(std::generic_category().message(target.refusal)) +
                     L"), the previous version is kept: " + m_path);
    } else {
        // The resolved path may differ from the given one, and the temporary file must lie beside
        // it, as a rename works only within one file system.
        m_finalPath = target.path;
        m_stream = CreateTemporaryBeside(m_finalPath, m_temporaryPath);
    }
    if (m_stream && m_encipher) {
        m_key = FileCipherKey();
        m_gathered = std::make_unique<unsigned char[]>(kGatheringBufferSize);
    }
}

NimbralOSXPFileForWriting::~NimbralOSXPFileForWriting() {
    if (m_closed)
        return;
    const bool wasOpen = m_stream != nullptr;
    if (!close() && wasOpen)
        WriteMainLog(L"File could not be written, the previous version is kept: " + m_path);
}

bool NimbralOSXPFileForWriting::writeStream(const unsigned char* bytes, std::size_t count) {
    if (!m_stream)
        return false;
    if (std::fwrite(bytes, 1, count, m_stream) == count)
        return true;
    m_failed = true;
    return false;
}

bool NimbralOSXPFileForWriting::writeGathered() {
    // Enciphers in place, so the buffer is used up and the count returns to 0 even when the write
    // fails. The count must be a multiple of 8 here.
    XteaEncipherBlocks(m_gathered.get(), m_gatheredCount, m_key);
    const bool written = writeStream(m_gathered.get(), m_gatheredCount);
    m_gatheredCount = 0;
    return written;
}

bool NimbralOSXPFileForWriting::writeBytes(const void* data, int count) {
    if (!m_stream || count < 0)
        return false;
    if (count == 0)
        return true;
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (!m_encipher)
        return writeStream(bytes, static_cast<std::size_t>(count));

    bool written = true;
    std::size_t left = static_cast<std::size_t>(count);
    while (left > 0) {
        // Never zero, because a full buffer is written out at once below. With 999,998 bytes
        // gathered and 5 to add, 2 go in, the full buffer is written, and the other 3 start the
        // next round.
        const std::size_t taken = std::min(left, kGatheringBufferSize - m_gatheredCount);
        std::memcpy(m_gathered.get() + m_gatheredCount, bytes, taken);
        m_gatheredCount += taken;
        bytes += taken;
        left -= taken;
        if (m_gatheredCount == kGatheringBufferSize) // a whole number of blocks
            written = writeGathered() && written;
    }
    // 16 gathered bytes go out now; 12 wait whole, the complete first block included, for a later
    // write or close.
    if (m_gatheredCount > 0 && m_gatheredCount % 8 == 0)
        written = writeGathered() && written;
    return written;
}

void NimbralOSXPFileForWriting::writeWideEscaped(const std::wstring& text) {
    writeWide(Escaped(text));
}

void NimbralOSXPFileForWriting::writeWide(const std::wstring& text) {
    const std::string bytes = Utf16LeBytes(text);
    writeBytes(bytes.data(), static_cast<int>(bytes.size()));
}

void NimbralOSXPFileForWriting::writeWideLineEnd() {
    writeWide(L"\r\n");
}

void NimbralOSXPFileForWriting::writeNarrowEscaped(const std::string& text) {
    writeNarrow(Escaped(text));
}

void NimbralOSXPFileForWriting::writeNarrow(const std::string& text) {
    writeBytes(text.data(), static_cast<int>(text.size()));
}

void NimbralOSXPFileForWriting::writeNarrowLineEnd() {
    writeNarrow("\r\n");
}

std::int64_t NimbralOSXPFileForWriting::size() {
    if (!m_stream)
        return 0;
    // Measured by going to the end and back, so the caller's position is kept. Gathered bytes are
    // not in the stream yet and are not counted.
    const off_t position = ::ftello(m_stream);
    if (position < 0 || ::fseeko(m_stream, 0, SEEK_END) != 0)
        return 0;
    const off_t end = ::ftello(m_stream);
    ::fseeko(m_stream, position, SEEK_SET);
    return end < 0 ? 0 : static_cast<std::int64_t>(end);
}

bool NimbralOSXPFileForWriting::seek(std::int64_t position) {
    return m_stream && ::fseeko(m_stream, static_cast<off_t>(position), SEEK_SET) == 0;
}

bool NimbralOSXPFileForWriting::seekToEnd() {
    return m_stream && ::fseeko(m_stream, 0, SEEK_END) == 0;
}

bool NimbralOSXPFileForWriting::flush() {
    return m_stream && std::fflush(m_stream) == 0;
}

bool NimbralOSXPFileForWriting::isGood() const {
    return m_stream && !m_failed && !std::ferror(m_stream);
}

void NimbralOSXPFileForWriting::closeStream() {
    if (!m_stream)
        return;
    if (std::fclose(m_stream) != 0)
        m_failed = true;
    m_stream = nullptr;
}

bool NimbralOSXPFileForWriting::close() {
    if (m_closed)
        return m_closeResult;
    m_closed = true;
    if (!m_stream)
        return m_closeResult = false;

    // 13 gathered bytes get three 0x20 to reach 16; 10 get three pairs of 0x20 0x00. The pairs
    // meet the multiple of 8 exactly because the count is even.
    if (isGood() && m_gatheredCount > 0) {
        if (m_gatheredCount % 2 == 1) {
            while (m_gatheredCount % 8 != 0)
                m_gathered[m_gatheredCount++] = 0x20;
        } else {
            while (m_gatheredCount % 8 != 0) {
                m_gathered[m_gatheredCount++] = 0x20;
                m_gathered[m_gatheredCount++] = 0x00;
            }
        }
        writeGathered();
    }
    // The order matters: stdio's buffer goes to the system, then the system's to the disk, and
    // only then may the rename below happen, or a crash could leave an incomplete file under the
    // final name.
    bool good = isGood() && std::fflush(m_stream) == 0 && ::fsync(::fileno(m_stream)) == 0;
    closeStream();
    good = good && !m_failed;
    m_gathered.reset();

    if (m_temporaryPath.empty())
        return m_closeResult = good;
    if (!good || std::rename(m_temporaryPath.c_str(), m_finalPath.c_str()) != 0) {
        ::unlink(m_temporaryPath.c_str());
        return m_closeResult = false;
    }
    SyncFolderOf(m_finalPath);
    return m_closeResult = true;
}

void NimbralOSXPFileForWriting::discard() {
    if (m_closed)
        return;
    // Settled as closed with a false result first, so a later close or the destructor does nothing
    // more.
    m_closed = true;
    m_closeResult = false;
    closeStream();
    m_gathered.reset();
    if (!m_temporaryPath.empty())
        ::unlink(m_temporaryPath.c_str());
}

std::int64_t NimbralOSXPFileForWriting::closedSize() {
    std::int64_t total = size() + static_cast<std::int64_t>(m_gatheredCount);
    // 21 bytes in all need 8 - 21 % 8 = 3 bytes of padding and become 24.
    if (m_encipher && total % 8 != 0)
        total += 8 - total % 8;
    return total;
}

void NimbralOSXPFileForWriting::removeLeftoverTemporaryFiles(const std::wstring& path) {
    for (const std::string& leftover :
         Vantrel::Platform::RemoveTemporarySiblings(OpenablePathForWriting(path)))
        WriteMainLog(L"Removed the temporary file of an unfinished save: " + Vantrel::Text::FromUtf8(leftover));
}
