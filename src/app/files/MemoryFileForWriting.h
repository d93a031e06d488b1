#pragma once

#include "NimbralOSFileForWriting.h"

#include <string>

// A file for writing that keeps its bytes in memory, encoded as the real file encodes them (wide text
// as UTF-16LE, the five XML specials escaped by the escaped forms). The GUI thread renders what a worker
// later writes whole, so the worker never reads objects the GUI thread may change.
class MemoryFileForWriting : public NimbralOSFileForWriting {
public:
    std::int64_t size() override { return static_cast<std::int64_t>(m_bytes.size()); }
    bool writeBytes(const void* data, int count) override;
    void writeWideEscaped(const std::wstring& text) override;
    void writeWide(const std::wstring& text) override;
    void writeWideLineEnd() override { writeWide(L"\r\n"); }
    void writeNarrowEscaped(const std::string& text) override;
    void writeNarrow(const std::string& text) override { m_bytes += text; }
    void writeNarrowLineEnd() override { m_bytes += "\r\n"; }
    bool isGood() const override { return true; }

    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};
