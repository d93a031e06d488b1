#pragma once

#include <string>
#include <vector>

// The history journal on disk, so that the record of who did what survives a restart: a UTF-16LE file
// (byte order mark FF FE) of one line per entry,
//
//     cId2 TAB cId TAB HistoryWhen TAB HistoryUser TAB crc CR LF
//
// with backslash, tab, CR and LF inside a text written as \\ \t \r \n, and crc the CRC-32 (eight
// upper-case hexadecimal digits) of the UTF-8 of everything before its tab. Each row is appended in one
// write and flushed to the disk; older rows are never rewritten. A row cut short by a crash, or damaged
// otherwise, fails its check and is skipped on reading with a main-log line; the next row starts on a
// line of its own.
class HistoryJournalFile {
public:
    struct Row {
        std::wstring uniqueKey;
        std::wstring action;
        std::wstring when;
        std::wstring user;
    };

    // The journal "History.txt" in the data folder's "Activity" folder.
    HistoryJournalFile();
    explicit HistoryJournalFile(std::string path);

    // The sound rows in file order; a missing file has none.
    std::vector<Row> readRows() const;
    // Appends the row and flushes it to the disk; false, with a main-log line, when it was not written.
    bool append(const Row& row) const;

    const std::string& path() const { return m_path; }

    // The line of a row, without its line end.
    static std::wstring rowLine(const Row& row);

private:
    std::string m_path; // empty without a data folder
};
