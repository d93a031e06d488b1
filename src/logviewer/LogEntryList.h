#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Vantrel::LogViewer {

// The viewer's list of log lines with what a multiple-selection list box keeps beside them: the
// selection, the top index and the index of the last added entry. Not thread-safe; LogViewerModel
// guards it.
class LogEntryList {
public:
    struct Entry {
        std::wstring text;
        bool selected = false;
    };

    // Accessors
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    const Entry& at(std::size_t index) const { return m_entries.at(index); }
    const std::vector<Entry>& entries() const { return m_entries; }
    std::size_t topIndex() const { return m_topIndex; }
    std::size_t lastAddedIndex() const { return m_lastAddedIndex; }
    // The characters of all entries' texts together.
    std::size_t characterCount() const { return m_characters; }

    // Contents
    // Appends an entry and answers its index, which also becomes the last added index.
    std::size_t add(std::wstring text);
    void clear();
    // The first entry shown; kept within the list.
    void setTopIndex(std::size_t index);

    // Selection, as an extended-selection list box does it: a plain click selects one entry, a
    // control click toggles one, a shift click selects from the anchor to the entry.
    void selectOnly(std::size_t index);
    void toggleSelected(std::size_t index);
    void selectRangeTo(std::size_t index);

private:
    std::vector<Entry> m_entries;
    std::size_t m_topIndex = 0;
    std::size_t m_lastAddedIndex = 0;
    std::size_t m_anchor = 0;
    std::size_t m_characters = 0;
};

} // namespace Vantrel::LogViewer
