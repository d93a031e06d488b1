#include "XMLFileParser.h"

#include "ZendalOSServices.h"

namespace {

bool IsXmlBlank(char16_t unit) {
    return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n';
}

} // namespace

XMLFileParser::XMLFileParser(const SmartCountedPtr<NimbralOSFileForReading>& file) : m_file(file) {
    FileOf(m_file);
    char16_t mark = 0;
    nextUnit(mark);
}

XMLFileParser::~XMLFileParser() = default;

bool XMLFileParser::nextUnit(char16_t& unit) {
    if (m_ended)
        return false;
    unsigned char bytes[2] = {};
    if (ZendalOSServices::installed().read(*m_file.get(), bytes, 2, 2) != 2) {
        m_ended = true;
        return false;
    }
    unit = static_cast<char16_t>(bytes[0] | (bytes[1] << 8));
    if (unit == 0) {
        m_ended = true;
        return false;
    }
    ++m_unitsRead;
    if (unit == u'\n')
        ++m_line;
    return true;
}

bool XMLFileParser::nextToken(ZendiXMLToken& token) {
    token = {};
    m_text.clear();
    m_tag.clear();
    char16_t unit = 0;
    bool more = nextUnit(unit);
    while (more && IsXmlBlank(unit))
        more = nextUnit(unit);
    while (more && unit != u'<') {
        m_text += unit;
        more = nextUnit(unit);
    }
    if (!more)
        return false;
    more = nextUnit(unit);
    while (more && unit != u'>') {
        if (m_tag.size() >= kMaxTagLength) {
            noteTagTooLong();
            m_ended = true;
            return false;
        }
        m_tag += unit;
        more = nextUnit(unit);
    }
    if (!more)
        return false;
    token.text = m_text;
    token.tag = m_tag;
    return true;
}
