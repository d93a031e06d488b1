/*
 * Keeps an append-only journal in which each line carries its own checksum. append builds a line
 * with rowLine, lets Separator decide what must go before it, writes both together and flushes
 * them. readRows goes the other way: it decodes the file, cuts it at line feeds and gives each
 * line to ParseLine, which checks the sum before undoing the escapes. Failures are logged, and a
 * damaged row costs only itself.
 */
#include "HistoryJournalFile.h"

#include "DataFolder.h"
#include "MainLog.h"
#include "ReadWholeFile.h"
#include "ZendiTextConversion.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kFieldCount = 4;

// The reflected CRC-32 worked bit by bit; the nine characters 123456789 give CBF43926.
std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        // The mask 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial goes in only for a set bit.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::wstring CrcText(const std::wstring& text) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(Crc32(Vantrel::Text::ToUtf8(text))));
    return Vantrel::Text::FromUtf8(digits);
}

// Leaves no raw tab or line end inside a field, so these can separate fields and rows. The
// backslash is doubled, which tells a typed backslash and t apart from a tab.
std::wstring Escaped(const std::wstring& text) {
    std::wstring escaped;
    escaped.reserve(text.size());
    for (const wchar_t c : text) {
        switch (c) {
        case L'\\':
            escaped += L"\\\\";
            break;
        case L'\t':
            escaped += L"\\t";
            break;
        case L'\r':
            escaped += L"\\r";
            break;
        case L'\n':
            escaped += L"\\n";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// False for a backslash that starts no known pair.
bool Unescape(const std::wstring& text, std::wstring& plain) {
    plain.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'\\') {
            plain += text[i];
            continue;
        }
        // Steps to the character after the backslash; a text ending in a lone backslash fails
        // here.
        if (++i == text.size())
            return false;
        switch (text[i]) {
        case L'\\':
            plain += L'\\';
            break;
        case L't':
            plain += L'\t';
            break;
        case L'r':
            plain += L'\r';
            break;
        case L'n':
            plain += L'\n';
            break;
        default:
            return false;
        }
    }
    return true;
}

std::vector<std::wstring> SplitAtTabs(const std::wstring& line) {
    // Starting with one part keeps empty fields: a line with two tabs in a row gives an empty part
    // between them.
    std::vector<std::wstring> parts(1);
    for (const wchar_t c : line) {
        if (c == L'\t')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// A line (without CR LF) that passes its check gives its row.
bool ParseLine(const std::wstring& line, HistoryJournalFile::Row& row) {
    // The sum covers the text before the last tab as it stands in the file, still escaped, so it
    // is checked before anything is split or unescaped.
    const std::size_t lastTab = line.rfind(L'\t');
    if (lastTab == std::wstring::npos || line.substr(lastTab + 1) != CrcText(line.substr(0, lastTab)))
        return false;
    const std::vector<std::wstring> parts = SplitAtTabs(line.substr(0, lastTab));
    if (parts.size() != kFieldCount)
        return false;
    std::array<std::wstring, kFieldCount> plain;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (!Unescape(parts[i], plain[i]))
            return false;
    }
    // Set only once all four fields were unescaped, so a refused line leaves the caller's row as
    // it was.
    row = {plain[0], plain[1], plain[2], plain[3]};
    return true;
}

void LogJournal(const std::string& path, const std::wstring& what) {
    WriteMainLog(L"History journal " + Vantrel::Text::FromUtf8(path) + L": " + what);
}

bool WriteAll(int descriptor, const std::string& bytes) {
    std::size_t written = 0;
    // One call may take only part of the bytes, so the loop goes on from where the last one
    // stopped and repeats a call interrupted by a signal.
    while (written < bytes.size()) {
        const ssize_t count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        written += static_cast<std::size_t>(count);
    }
    return true;
}

// What goes before a new row so that it starts on a line of its own: the byte order mark in an empty
// file; after a row cut short, the byte that completes its last unit and a line end.
bool Separator(int descriptor, std::string& prefix) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return false;
    const off_t size = status.st_size;
    if (size == 0) {
        prefix = "\xFF\xFE";
        return true;
    }
    unsigned char last[2] = {0, 0};
    // An odd size means the last unit lacks its second byte. With 7 bytes, a zero byte makes 8,
    // and the byte at offset 6 is read as the unit's first half; last[1] keeps the zero just
    // added.
    if (size % 2 == 1) {
        prefix.push_back('\0');
        if (::pread(descriptor, last, 1, size - 1) != 1)
            return false;
    } else if (::pread(descriptor, last, 2, size - 2) != 2) {
        return false;
    }
    // A row cut between the two bytes of its line feed is completed by the zero byte alone and
    // gets no second line end.
    if (last[0] != '\n' || last[1] != '\0')
        prefix += Vantrel::Text::ToUtf16LeBytes(L"\r\n");
    return true;
}

enum class ReadResult { read, missing, failed };

ReadResult ReadJournalFile(const std::string& path, std::string& bytes) {
    const int error = Vantrel::Platform::ReadWholeFile(path, bytes);
    if (error == 0)
        return ReadResult::read;
    // A missing file is told apart because it simply means no entries yet and is not logged.
    return error == ENOENT ? ReadResult::missing : ReadResult::failed;
}

} // namespace

HistoryJournalFile::HistoryJournalFile() {
    const std::wstring folder = CommonDataFolderPath(L"Activity");
    if (!folder.empty())
        m_path = Vantrel::Text::ToUtf8(folder) + "/History.txt";
}

HistoryJournalFile::HistoryJournalFile(std::string path) : m_path(std::move(path)) {}

std::wstring HistoryJournalFile::rowLine(const Row& row) {
    const std::wstring fields = Escaped(row.uniqueKey) + L"\t" + Escaped(row.action) + L"\t" +
                                Escaped(row.when) + L"\t" + Escaped(row.user);
    return fields + L"\t" + CrcText(fields);
}

std::vector<HistoryJournalFile::Row> HistoryJournalFile::readRows() const {
    std::vector<Row> rows;
    if (m_path.empty())
        return rows;
    std::string bytes;
    switch (ReadJournalFile(m_path, bytes)) {
    case ReadResult::missing:
        return rows;
    case ReadResult::failed:
        LogJournal(m_path, L"could not be read; no earlier entries are shown");
        return rows;
    case ReadResult::read:
        break;
    }
    if (bytes.empty())
        return rows;
    if (bytes.size() < 2 || bytes.compare(0, 2, "\xFF\xFE") != 0) {
        LogJournal(m_path, L"is not a journal file; no earlier entries are shown");
        return rows;
    }
    // The half unit is dropped so that the rest decodes in pairs, and remembered so that it can be
    // logged after the loop.
    const bool oddTail = bytes.size() % 2 == 1;
    if (oddTail)
        bytes.pop_back();
    const std::wstring text = Vantrel::Text::FromUtf16LeBytes(std::string_view(bytes).substr(2));

    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        ++lineNumber;
        const std::size_t end = text.find(L'\n', start);
        // Without its line feed a row counts as unfinished, even if its sum would match.
        if (end == std::wstring::npos) {
            LogJournal(m_path,
                       L"the last row, cut short, is ignored (line " + std::to_wstring(lineNumber) + L")");
            return rows;
        }
        std::wstring line = text.substr(start, end - start);
        start = end + 1;
        Row row;
        if (line.empty() || line.back() != L'\r' || !ParseLine(line.substr(0, line.size() - 1), row)) {
            LogJournal(m_path, L"a damaged row is ignored (line " + std::to_wstring(lineNumber) + L")");
            continue;
        }
        rows.push_back(std::move(row));
    }
    // Reached only when the whole units end in a line feed, so the dropped byte began the
    // following line, hence the number plus one.
    if (oddTail)
        LogJournal(m_path,
                   L"the last row, cut short, is ignored (line " + std::to_wstring(lineNumber + 1) + L")");
    return rows;
}

bool HistoryJournalFile::append(const Row& row) const {
    if (m_path.empty()) {
        WriteMainLog(L"History journal: no data folder; the entry is kept for this run only");
        return false;
    }
    // O_APPEND puts each write at the current end of the file; reading is needed too, because
    // Separator looks at the last bytes.
    const int descriptor = ::open(m_path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        LogJournal(m_path, L"could not be opened; the entry is kept for this run only");
        return false;
    }
    std::string bytes;
    bool written = Separator(descriptor, bytes);
    bytes += Vantrel::Text::ToUtf16LeBytes(rowLine(row) + L"\r\n");
    // The order matters: nothing is written when Separator failed, and the flush runs only after
    // all bytes went out.
    written = written && WriteAll(descriptor, bytes) && ::fdatasync(descriptor) == 0;
    // close stands left of the && so that the descriptor is released after a failed write as well;
    // a failing close also counts as not written.
    written = ::close(descriptor) == 0 && written;
    if (!written)
        LogJournal(m_path, L"an entry could not be written; it is kept for this run only");
    return written;
}
