/*
 * Turns batches of wide lines into list entries and, when the file option is on, into UTF-8 text
 * in the log file. Lines arrive through queueLines; applyQueuedLines passes them to addLines,
 * which stamps and stores them. Menu commands work on the same list, options and file descriptor
 * under m_lock. addLines and the toggles raise the revision under that lock and call the listener
 * after leaving it. Where locks nest, m_applyLock is the outer one; m_queueLock and m_lock are not
 * held together.
 */
#include "LogViewerModel.h"

#include "LogTimePrefix.h"
#include "LogViewerServices.h"
#include "ZendiTextConversion.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Vantrel::LogViewer {

namespace {

constexpr int kPrivateFileMode = 0600;

// write may take only part of the bytes or be interrupted by a signal, so the loop goes on with
// what is left; an empty view succeeds without a call.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Copies the file whole beside the target's old version and renames it over that, so a failed copy
// keeps the older one intact. errno tells the cause of a failure.
bool CopyFileReplacing(const std::string& source, const std::string& target) {
    const int in = ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return false;
    // The temporary name lies in the target's folder, since rename replaces a file in one step
    // only within one file system. mkostemp fills in the six X in place.
    std::string temporary = target + ".XXXXXX";
    const int out = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        errno = error;
        return false;
    }
    bool copied = true;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            copied = got == 0;
            break;
        }
        if (!WriteAll(out, std::string_view(buffer, static_cast<std::size_t>(got)))) {
            copied = false;
            break;
        }
    }
    copied = copied && ::fsync(out) == 0;
    int error = errno;
    ::close(in);
    // close stands first so that the descriptor is closed even when the copy has failed.
    copied = ::close(out) == 0 && copied;
    if (copied && ::rename(temporary.c_str(), target.c_str()) == 0)
        return true;
    error = copied ? errno : error;
    ::unlink(temporary.c_str());
    errno = error;
    return false;
}

// Characters above U+FFFF take a surrogate pair in UTF-16: "a" followed by U+1F600 is two wide
// characters but three units.
std::size_t Utf16Length(const std::wstring& text) {
    std::size_t units = 0;
    for (const wchar_t c : text)
        units += static_cast<std::uint32_t>(c) > 0xFFFF ? 2 : 1;
    return units;
}

std::string ErrorText(const char* what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

} // namespace

LogViewerModel::LogViewerModel(LogViewerServices& services) : m_services(services) {}

LogViewerModel::~LogViewerModel() {
    closeLogFile();
}

void LogViewerModel::setChangeListener(std::function<void()> listener) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_changeListener = std::move(listener);
}

void LogViewerModel::addLines(std::vector<std::wstring>&& lines) {
    if (lines.empty())
        return;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        // A last index of 65535 still takes the batch; 65536 empties the list first.
        if (m_list.lastAddedIndex() > kEntryLimitIndex)
            m_list.clear();
        // One clock reading serves the batch, so its lines share a stamp.
        const std::wstring prefix = m_time ? LogTimePrefixAt(m_services.now()) : std::wstring();
        std::string fileText;
        for (std::wstring& line : lines) {
            // The file text is taken before the line is moved into its entry, and without the time
            // stamp.
            if (m_logFile >= 0) {
                fileText += Vantrel::Text::ToUtf8(line);
                fileText += '\n';
            }
            std::wstring entry = prefix.empty() ? std::move(line) : prefix + line;
            if (m_list.characterCount() + entry.size() > kListCharacterLimit)
                m_list.clear();
            const std::size_t index = m_list.add(std::move(entry));
            if (m_topIndex)
                m_list.setTopIndex(index);
        }
        if (m_logFile >= 0 && !WriteAll(m_logFile, fileText))
            m_lastError = ErrorText("cannot append to the log file", errno);
        ++m_revision;
    }
    changed();
}

void LogViewerModel::queueLines(std::vector<std::wstring>&& lines) {
    if (lines.empty())
        return;
    bool behind = false;
    {
        const std::lock_guard<std::mutex> hold(m_queueLock);
        for (const std::wstring& line : lines)
            m_queuedCharacters += line.size();
        m_queued.push_back(std::move(lines));
        behind = m_queuedCharacters > kListCharacterLimit;
    }
    if (behind)
        applyQueuedLines();
    changed();
}

bool LogViewerModel::applyQueuedLines() {
    // Held over both the swap and the adding: otherwise one thread could take batch 1, another
    // batch 2 and add it first. The listener runs from addLines while this lock is held, so it
    // must not call applyQueuedLines itself.
    const std::lock_guard<std::mutex> applying(m_applyLock);
    std::vector<std::vector<std::wstring>> batches;
    {
        // The swap keeps m_queueLock short, so new batches can join the queue while these go into
        // the list; the character count restarts with the emptied queue.
        const std::lock_guard<std::mutex> hold(m_queueLock);
        batches.swap(m_queued);
        m_queuedCharacters = 0;
    }
    for (std::vector<std::wstring>& batch : batches)
        addLines(std::move(batch));
    return !batches.empty();
}

std::wstring LogViewerModel::menuText(int command) const {
    const std::lock_guard<std::mutex> hold(m_lock);
    switch (command) {
    case kClear:
        return L"Clear";
    case kEditAll:
        return L"Edit All";
    case kEditSelected:
        return L"Edit Selected";
    case kTopIndex:
        return m_topIndex ? L"Top Index (On)" : L"Top Index (Off)";
    case kFile:
        return m_logFile >= 0 ? L"File (On)" : L"File (Off)";
    case kEditFile:
        return L"Edit File";
    case kTime:
        return m_time ? L"Time (On)" : L"Time (Off)";
    default:
        return {};
    }
}

bool LogViewerModel::runCommand(int command) {
    switch (command) {
    case kClear:
        return clear();
    case kEditAll:
        return editAll();
    case kEditSelected:
        return editSelected();
    case kTopIndex:
        toggleTopIndex();
        return true;
    case kFile:
        return toggleFile();
    case kEditFile:
        return editFile();
    case kTime:
        toggleTime();
        return true;
    default:
        return false;
    }
}

// A log file that is on is emptied with the list. If it cannot be reopened, the list is still
// cleared but the file option ends up off.
bool LogViewerModel::clear() {
    bool done = true;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_list.clear();
        if (m_logFile >= 0)
            done = openLogFile(true);
        ++m_revision;
    }
    changed();
    return done;
}

bool LogViewerModel::editAll() {
    const std::lock_guard<std::mutex> hold(m_lock);
    return editEntries(false);
}

bool LogViewerModel::editSelected() {
    const std::lock_guard<std::mutex> hold(m_lock);
    return editEntries(true);
}

void LogViewerModel::toggleTopIndex() {
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_topIndex = !m_topIndex;
        ++m_revision;
    }
    changed();
}

bool LogViewerModel::toggleFile() {
    bool done = true;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        if (m_logFile >= 0)
            closeLogFile();
        else
            done = openLogFile(false);
        ++m_revision;
    }
    changed();
    return done;
}

bool LogViewerModel::editFile() {
    // The lock stays held from closing the log file to reopening it, so addLines cannot run in
    // between and leave its lines out of the file.
    const std::lock_guard<std::mutex> hold(m_lock);
    const std::string folder = m_services.temporaryFolder();
    if (folder.empty())
        return fail("no private temporary folder");
    const std::string source = folder + "/" + kLogFileName;
    const std::string copy = folder + "/" + kLogFileCopyName;
    const bool wasOpen = m_logFile >= 0;
    closeLogFile();
    bool done = CopyFileReplacing(source, copy);
    if (!done)
        fail(ErrorText("cannot copy the log file", errno));
    // An editor on an older copy would show stale lines as if they were current.
    if (done && !m_services.openInEditor(copy))
        done = fail("cannot start the editor");
    // Reopened for appending even when the copy or the editor failed, so the file option carries
    // on.
    if (wasOpen && !openLogFile(false))
        done = false;
    return done;
}

void LogViewerModel::toggleTime() {
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_time = !m_time;
        ++m_revision;
    }
    changed();
}

bool LogViewerModel::topIndexOn() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_topIndex;
}

bool LogViewerModel::timeOn() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_time;
}

bool LogViewerModel::fileOpen() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_logFile >= 0;
}

std::string LogViewerModel::logFilePath() const {
    const std::string folder = m_services.temporaryFolder();
    return folder.empty() ? std::string() : folder + "/" + kLogFileName;
}

std::string LogViewerModel::lastError() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_lastError;
}

std::uint64_t LogViewerModel::revision() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_revision;
}

void LogViewerModel::readList(const std::function<void(const LogEntryList&)>& use) const {
    const std::lock_guard<std::mutex> hold(m_lock);
    use(m_list);
}

// The revision rises even if `use` changed nothing; the listener is not called.
void LogViewerModel::changeList(const std::function<void(LogEntryList&)>& use) {
    const std::lock_guard<std::mutex> hold(m_lock);
    use(m_list);
    ++m_revision;
}

// Writes the chosen entries to a newly named file and opens that, so each call gives the editor a
// separate copy. With nothing selected the file is empty but still opened.
bool LogViewerModel::editEntries(bool selectedOnly) {
    const std::string folder = m_services.temporaryFolder();
    if (folder.empty())
        return fail("no private temporary folder");
    std::string path = folder + "/vntXXXXXX.txt";
    // The 4 is the length of ".txt", the suffix mkostemps must leave alone after the six X.
    const int fd = ::mkostemps(path.data(), 4, O_CLOEXEC);
    if (fd < 0)
        return fail(ErrorText("cannot create the editor copy", errno));
    std::string text;
    for (const LogEntryList::Entry& entry : m_list.entries()) {
        // An entry of 63999 units is written, one of 64000 is skipped.
        if ((selectedOnly && !entry.selected) || Utf16Length(entry.text) >= kLongestEditedEntry)
            continue;
        text += Vantrel::Text::ToUtf8(entry.text);
        text += '\n';
    }
    const bool written = WriteAll(fd, text);
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        ::unlink(path.c_str());
        return fail(ErrorText("cannot write the editor copy", written ? errno : writeError));
    }
    if (!m_services.openInEditor(path))
        return fail("cannot start the editor");
    return true;
}

// A descriptor already open is closed first, so a failure leaves the file option off rather than
// on the old file.
bool LogViewerModel::openLogFile(bool emptied) {
    closeLogFile();
    const std::string folder = m_services.temporaryFolder();
    if (folder.empty())
        return fail("no private temporary folder");
    const std::string path = folder + "/" + kLogFileName;
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (emptied ? O_TRUNC : O_APPEND);
    m_logFile = ::open(path.c_str(), flags, kPrivateFileMode);
    if (m_logFile < 0)
        return fail(ErrorText("cannot open the log file", errno));
    // Emptied or not, lines are only ever appended after this.
    if (emptied && ::fcntl(m_logFile, F_SETFL, O_APPEND) != 0) {
        closeLogFile();
        return fail(ErrorText("cannot open the log file", errno));
    }
    return true;
}

// The rest of the class reads -1 as file off, and it makes a second call do nothing.
void LogViewerModel::closeLogFile() {
    if (m_logFile >= 0)
        ::close(m_logFile);
    m_logFile = -1;
}

// Answers false so that a caller can record the cause and return in one statement; the text stays
// until the next failure replaces it.
bool LogViewerModel::fail(std::string message) {
    m_lastError = std::move(message);
    return false;
}

// Takes m_lock itself, which is not recursive, so call it only after leaving the locked block. The
// listener is copied out and called unlocked, which lets it read the model and lets
// setChangeListener run meanwhile.
void LogViewerModel::changed() {
    std::function<void()> listener;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        listener = m_changeListener;
    }
    if (listener)
        listener();
}

} // namespace Vantrel::LogViewer
