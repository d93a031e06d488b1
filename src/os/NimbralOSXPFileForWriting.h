#pragma once

#include "NimbralOSFileForWriting.h"
#include "XteaFileCipher.h"

#include <cstdio>
#include <memory>
#include <string>

// A file for writing over a C stream opened without text translation.
//
// A file written whole (not appended) goes to a temporary file beside its name; closing pads and
// enciphers the last block, flushes the data to the disk and renames the temporary file over the old
// one. When anything failed the temporary file is removed and the old file stays as it was. A file
// opened to append is written in place.
//
// With the encipher flag, bytes are gathered until they end on a whole block; whole blocks are
// enciphered and written at once, and whenever the gathering buffer would overflow. Blocks count from
// the start of the file, so the bytes on disk do not depend on how the writes were cut.
class NimbralOSXPFileForWriting : public NimbralOSFileForWriting {
public:
    static constexpr std::size_t kGatheringBufferSize = 1000000;

    NimbralOSXPFileForWriting(const std::wstring& path, bool encipher, bool append);
    // Closes as close() does; a failure goes to the main log.
    ~NimbralOSXPFileForWriting() override;

    std::int64_t size() override;
    bool writeBytes(const void* data, int count) override;
    void writeWideEscaped(const std::wstring& text) override;
    void writeWide(const std::wstring& text) override;
    void writeWideLineEnd() override;
    void writeNarrowEscaped(const std::string& text) override;
    void writeNarrow(const std::string& text) override;
    void writeNarrowLineEnd() override;
    bool seek(std::int64_t position) override;
    bool seekToEnd() override;
    bool flush() override;
    bool isGood() const override;

    // Pads (bytes 20 after an odd count, UTF-16 blanks 20 00 after an even one), enciphers and writes
    // the gathered bytes, flushes to the disk, closes, and puts a file written whole in place. True when
    // every write since opening and all of these succeeded. Later calls answer the same.
    bool close() override;
    // Closes without keeping anything: a file written whole leaves the old file untouched.
    void discard();
    // The size in bytes the file has once closed: what is written, the gathered bytes and the padding of
    // the last block.
    std::int64_t closedSize();

    // Removes the temporary files of this writer's own naming that a killed save left beside `path`;
    // any other file stays. Only for a file that no other process writes at the same time.
    static void removeLeftoverTemporaryFiles(const std::wstring& path);

private:
    bool writeStream(const unsigned char* bytes, std::size_t count);
    bool writeGathered();
    void closeStream();

    std::string m_finalPath;     // the name the file gets when it is closed
    std::string m_temporaryPath; // empty for a file opened to append
    std::FILE* m_stream = nullptr;
    bool m_encipher;
    bool m_failed = false;
    bool m_closed = false;
    bool m_closeResult = false;
    XteaKey m_key{};
    std::unique_ptr<unsigned char[]> m_gathered;
    std::size_t m_gatheredCount = 0;
};
