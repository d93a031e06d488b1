/*
 * Keeps the log lines with their selection marks, the top index, the anchor for range selection
 * and a running character total. Selection calls with an index past the end change nothing.
 */
#include "LogEntryList.h"

#include <algorithm>

namespace Vantrel::LogViewer {

std::size_t LogEntryList::add(std::wstring text) {
    // Counted before the move, which leaves text with unspecified contents.
    m_characters += text.size();
    m_entries.push_back(Entry{std::move(text), false});
    m_lastAddedIndex = m_entries.size() - 1;
    return m_lastAddedIndex;
}

void LogEntryList::clear() {
    m_entries.clear();
    m_characters = 0;
    m_topIndex = 0;
    m_anchor = 0;
}

void LogEntryList::setTopIndex(std::size_t index) {
    m_topIndex = m_entries.empty() ? 0 : std::min(index, m_entries.size() - 1);
}

void LogEntryList::selectOnly(std::size_t index) {
    if (index >= m_entries.size())
        return;
    for (Entry& entry : m_entries)
        entry.selected = false;
    m_entries[index].selected = true;
    m_anchor = index;
}

void LogEntryList::toggleSelected(std::size_t index) {
    if (index >= m_entries.size())
        return;
    m_entries[index].selected = !m_entries[index].selected;
    m_anchor = index;
}

// The anchor stays put, so repeated calls pivot on the same entry: with anchor 5, index 2 selects
// 2 to 5, and then index 7 selects 5 to 7.
void LogEntryList::selectRangeTo(std::size_t index) {
    if (index >= m_entries.size())
        return;
    const std::size_t anchor = std::min(m_anchor, m_entries.size() - 1);
    const auto [first, last] = std::minmax(anchor, index);
    for (std::size_t at = 0; at < m_entries.size(); ++at)
        m_entries[at].selected = at >= first && at <= last;
}

} // namespace Vantrel::LogViewer
