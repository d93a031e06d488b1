#pragma once

#include "SmartCountedPtr.h"
#include "ZendiXML.h"

#include <cstddef>
#include <memory>
#include <string>

class NimbralOSFileForReading;

// The XML reader over an open file, read one UTF-16 code unit at a time (tests, runs and archives);
// the file is read ahead in blocks. The
// first code unit (the byte-order mark) is read and dropped when the parser is made; a code unit of 0
// or the end of the file ends the input.
class XMLFileParser : public ZendiXML {
public:
    // An empty file pointer throws BaseException.
    explicit XMLFileParser(const SmartCountedPtr<NimbralOSFileForReading>& file);
    ~XMLFileParser() override;

    bool nextToken(ZendiXMLToken& token) override;

protected:
    std::int64_t inputOffset() const override { return m_unitsRead; }
    std::int64_t inputLine() const override { return m_line; }

private:
    // False at the end of the input.
    bool nextUnit(char16_t& unit);
    // The next block of the file after the odd byte left over; false at its end.
    bool refill();

    static constexpr std::size_t kBlockSize = 1 << 16;

    SmartCountedPtr<NimbralOSFileForReading> m_file;
    // Read ahead in blocks: the file is the parser's until the parse ends.
    std::unique_ptr<unsigned char[]> m_block;
    std::size_t m_blockCount = 0;
    std::size_t m_blockPosition = 0;
    bool m_ended = false;
    std::int64_t m_unitsRead = 0;
    std::int64_t m_line = 1;
    std::u16string m_tag;
    std::u16string m_text;
};
