#pragma once

#include <cstdint>
#include <string>
#include <utility>

// A file opened for reading in its constructor and closed in its destructor. A file that could not be
// opened shows it in error() (non-zero) and reads nothing.
class NimbralOSFileForReading {
public:
    explicit NimbralOSFileForReading(std::wstring path = {}) : m_path(std::move(path)) {}
    NimbralOSFileForReading(const NimbralOSFileForReading&) = delete;
    NimbralOSFileForReading& operator=(const NimbralOSFileForReading&) = delete;
    virtual ~NimbralOSFileForReading();

    // State
    virtual int error() const;
    virtual void setError(int code);
    virtual int alwaysZero() const;
    virtual int auxiliaryA() const;
    virtual int auxiliaryB() const;
    virtual std::wstring path() const;

    // Reading: at most `count` bytes into a buffer of `bufferSize`; answers the bytes read
    virtual int read(void* buffer, int bufferSize, int count);
    virtual void skipByteOrderMark();
    virtual bool alwaysFalse(int argument) const;

    // Dates: last access in seconds since 1970, last write as "yyyy/mm/dd"
    virtual std::int64_t lastAccessTime() const;
    virtual std::wstring lastWriteDateText() const;

protected:
    int m_openResult = 0; // 0 = opened
    int m_auxiliaryA = 0;
    int m_auxiliaryB = 0;
    std::wstring m_path;
};
