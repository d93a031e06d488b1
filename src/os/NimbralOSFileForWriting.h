#pragma once

#include <cstdint>
#include <string>
#include <utility>

// A file opened for writing in its constructor and closed in its destructor. Wide text goes out as
// UTF-16LE units, narrow text as its bytes; a file that could not be opened answers false to every write.
class NimbralOSFileForWriting {
public:
    explicit NimbralOSFileForWriting(std::wstring path = {}) : m_path(std::move(path)) {}
    NimbralOSFileForWriting(const NimbralOSFileForWriting&) = delete;
    NimbralOSFileForWriting& operator=(const NimbralOSFileForWriting&) = delete;
    virtual ~NimbralOSFileForWriting();

    // State
    virtual std::int64_t size();
    virtual int error() const;
    virtual int auxiliaryA() const;
    virtual std::wstring path() const;

    // Writing; the escaped forms replace & < > " ' by their XML entities
    virtual bool writeBytes(const void* data, int count);
    virtual void writeWideEscaped(const std::wstring& text);
    virtual void writeWide(const std::wstring& text);
    virtual void writeWideLineEnd();
    // The text, then the line end.
    void writeWideLine(const std::wstring& text) {
        writeWide(text);
        writeWideLineEnd();
    }
    // The UTF-16LE byte order mark FF FE, through writeBytes.
    virtual void writeByteOrderMark();
    virtual void writeNarrowEscaped(const std::string& text);
    virtual void writeNarrow(const std::string& text);
    virtual void writeNarrowLineEnd();

    // Position and flushing
    virtual bool seek(std::int64_t position);
    virtual bool seekToEnd();
    virtual bool flush();
    virtual bool isGood() const;
    // Ends the file: a file written whole takes the place of its old version. True when every write
    // and the replacement succeeded; by default, when the flush did and the file has no error.
    virtual bool close();

protected:
    int m_openResult = 0;
    int m_auxiliaryA = 0;
    std::wstring m_path;
};
