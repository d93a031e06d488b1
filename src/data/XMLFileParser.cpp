/*
 * Cuts a file of UTF-16 units, low byte first, into tokens of a text and the tag that follows it.
 * nextToken takes single units from nextUnit, which calls refill when fewer than two unread bytes
 * are left. Once m_ended is set, nextUnit answers false for good, so no later token is made.
 */
#include "XMLFileParser.h"

#include "ZendalOSServices.h"

namespace {

bool IsParserBlank(char16_t unit) {
    return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n';
}

} // namespace

XMLFileParser::XMLFileParser(const SmartCountedPtr<NimbralOSFileForReading>& file)
    : m_file(file), m_block(new unsigned char[kBlockSize]) {
    FileOf(m_file);
    char16_t mark = 0;
    nextUnit(mark);
}

XMLFileParser::~XMLFileParser() = default;

bool XMLFileParser::refill() {
    const std::size_t kept = m_blockCount - m_blockPosition;
    // At most one byte is left over here, because nextUnit refills only when a whole unit is not
    // there. It moves to the front so that the next read completes its unit.
    if (kept > 0)
        m_block[0] = m_block[m_blockPosition];
    const int space = static_cast<int>(kBlockSize - kept);
    const int read = ZendalOSServices::installed().read(*m_file.get(), m_block.get() + kept, space, space);
    m_blockCount = kept + static_cast<std::size_t>(read > 0 ? read : 0);
    m_blockPosition = 0;
    return m_blockCount >= 2;
}

bool XMLFileParser::nextUnit(char16_t& unit) {
    if (m_ended)
        return false;
    if (m_blockPosition + 1 >= m_blockCount && !refill()) {
        m_ended = true;
        return false;
    }
    unit = static_cast<char16_t>(m_block[m_blockPosition] | (m_block[m_blockPosition + 1] << 8));
    m_blockPosition += 2;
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
    // Blanks are skipped only before the text; those inside it or at its end stay in m_text.
    while (more && IsParserBlank(unit))
        more = nextUnit(unit);
    while (more && unit != u'<') {
        m_text += unit;
        more = nextUnit(unit);
    }
    // A text with no '<' after it gives no token.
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
