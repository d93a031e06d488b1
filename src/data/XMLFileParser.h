#pragma once

#include "SmartCountedPtr.h"
#include "ZendiXML.h"

#include <string>

class NimbralOSFileForReading;

// The XML reader over an open file, read one UTF-16 code unit at a time (tests, runs and archives). The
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

    SmartCountedPtr<NimbralOSFileForReading> m_file;
    bool m_ended = false;
    std::int64_t m_unitsRead = 0;
    std::int64_t m_line = 1;
    std::u16string m_tag;
    std::u16string m_text;
};
