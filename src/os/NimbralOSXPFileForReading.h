#pragma once

#include "NimbralOSFileForReading.h"
#include "XteaFileCipher.h"

#include <cstdio>

// A file for reading over a C stream opened without text translation. With the decipher flag each read
// deciphers the whole blocks it read, unless they begin with the UTF-16 byte-order mark or, with the
// detect-plain flag, none of their first 32 bytes has its high bit set.
class NimbralOSXPFileForReading : public NimbralOSFileForReading {
public:
    NimbralOSXPFileForReading(const std::wstring& path, bool decipher, bool detectPlain);
    ~NimbralOSXPFileForReading() override;

    // Nothing is read when count exceeds the buffer size.
    int read(void* buffer, int bufferSize, int count) override;
    // Asks for 2 bytes with a buffer of 1, which read refuses: the mark stays in place.
    void skipByteOrderMark() override;
    std::int64_t lastAccessTime() const override;
    std::wstring lastWriteDateText() const override;

private:
    std::FILE* m_stream = nullptr;
    bool m_decipher;
    bool m_detectPlain;
    XteaKey m_key{};
};
