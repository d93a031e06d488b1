#include "IniSettings.h"

#include "DataFolder.h"
#include "FrameTurn.h"
#include "IniFile.h"
#include "MainLog.h"
#include "ReadWholeFile.h"
#include "RuntimeFolder.h"
#include "SaveTarget.h"
#include "TemporarySibling.h"
#include "ZendiTextConversion.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <ctime>
#include <cmath>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <cwchar>
#include <fcntl.h>
#include <locale.h>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

const std::wstring IniFileName = L"Settings\\Vantrel.ini";

namespace {

constexpr unsigned kFolderMode = 0750;
constexpr mode_t kNewFileMode = 0666; // narrowed by the umask

std::string ResolvedPath(const std::wstring& file) {
    std::wstring path = ToAppDataPath(file);
    std::replace(path.begin(), path.end(), L'\\', L'/');
    return Vantrel::Text::ToUtf8(path);
}

std::wstring ErrorText(int error) {
    return Vantrel::Text::FromUtf8(std::generic_category().message(error));
}

void LogWriteFailure(const std::string& path, const std::wstring& reason) {
    WriteMainLog(L"WriteIniString: " + Vantrel::Text::FromUtf8(path) + L" not written: " + reason);
}

// Counts this process's INI writes, so that kept settings know when to read again.
std::atomic<unsigned> gIniWrites{0};

enum class ReadResult { Read, Missing, Failed };

ReadResult ReadIniFile(const std::string& path, std::string& bytes, int& error) {
    error = Vantrel::Platform::ReadWholeFile(path, bytes);
    if (error == 0)
        return ReadResult::Read;
    return error == ENOENT || error == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
}

std::optional<std::wstring> LookUp(const std::wstring& file, const std::wstring& section,
                                   const std::wstring& key) {
    std::string bytes;
    int error = 0;
    if (ReadIniFile(ResolvedPath(file), bytes, error) != ReadResult::Read)
        return std::nullopt;
    return IniFile(bytes).value(section, key);
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        done += static_cast<std::size_t>(count);
    }
    return true;
}

// Writes a temporary file beside the target and renames it over the target, so a failure at any point
// leaves the old file as it was. A link is written through; a read-only file is refused. Answers 0 or
// the error number.
int ReplaceFile(const std::string& requested, const std::string& bytes, std::optional<mode_t> keepMode) {
    const Vantrel::Platform::SaveTarget target = Vantrel::Platform::ResolveSaveTarget(requested);
    if (target.refusal != 0)
        return target.refusal;
    const std::string& path = target.path;
    static std::atomic<unsigned> serial{0};
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = Vantrel::Platform::TemporarySiblingPath(path, ++serial);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        if (fd < 0 && errno != EEXIST)
            return errno;
    }
    if (fd < 0)
        return EEXIST;
    const auto fail = [&](int error) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.c_str());
        return error;
    };
    if (keepMode && ::fchmod(fd, *keepMode) != 0)
        return fail(errno);
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0)
        return fail(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return fail(errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return fail(errno);
    // Makes the rename itself durable; the new file is in place either way.
    const std::size_t slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : path.substr(0, std::max<std::size_t>(slash, 1));
    if (const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return 0;
}

enum class Scan { Number, NoNumber, EndOfText };

// The "%d" conversion: blanks skipped, an optional sign, decimal digits. Out-of-range numbers saturate.
Scan ScanDecimal(std::wstring_view text, int& result) {
    std::size_t at = 0;
    while (at < text.size() && IsCLocaleBlank(static_cast<unsigned>(text[at])))
        ++at;
    if (at == text.size())
        return Scan::EndOfText;
    const bool negative = text[at] == L'-';
    if (text[at] == L'-' || text[at] == L'+')
        ++at;
    if (at == text.size() || text[at] < L'0' || text[at] > L'9')
        return Scan::NoNumber;
    long long magnitude = 0;
    for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at)
        magnitude = std::min<long long>(magnitude * 10 + (text[at] - L'0'), 1LL << 32);
    const long long value = negative ? -magnitude : magnitude;
    result = static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
    return Scan::Number;
}

int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// The profile integer: an optional sign, then "0x" and hex digits or decimal digits; anything else 0.
int ProfileInteger(std::wstring_view text) {
    std::size_t at = 0;
    while (at < text.size() && IsCLocaleBlank(static_cast<unsigned>(text[at])))
        ++at;
    const bool negative = at < text.size() && text[at] == L'-';
    if (at < text.size() && (text[at] == L'-' || text[at] == L'+'))
        ++at;
    int base = 10;
    if (at + 2 < text.size() && text[at] == L'0' && (text[at + 1] == L'x' || text[at + 1] == L'X') &&
        HexDigit(text[at + 2]) >= 0) {
        base = 16;
        at += 2;
    }
    long long magnitude = 0;
    for (; at < text.size(); ++at) {
        const int digit = HexDigit(text[at]);
        if (digit < 0 || digit >= base)
            break;
        magnitude = std::min<long long>(magnitude * base + digit, 1LL << 32);
    }
    const long long value = negative ? -magnitude : magnitude;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The advisory lock of an INI file, held around a whole read-change-write so that writers in other
// processes (and other threads) never lose each other's keys. It is taken on the file's folder, since
// the file itself is replaced by each write, and leaves nothing behind.
class IniWriteLock {
public:
    explicit IniWriteLock(const std::string& path) {
        const std::size_t slash = path.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : path.substr(0, std::max<std::size_t>(slash, 1));
        m_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0)
            return;
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(m_fd);
                m_fd = -1;
                return;
            }
        }
    }
    ~IniWriteLock() {
        if (m_fd >= 0)
            ::close(m_fd); // releases the lock
    }
    IniWriteLock(const IniWriteLock&) = delete;
    IniWriteLock& operator=(const IniWriteLock&) = delete;

    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Removes the temporary files that a killed writer left; called with the lock held, when no writer can
// be between its write and its rename.
void RemoveLeftovers(const std::string& path) {
    for (const std::string& leftover : Vantrel::Platform::RemoveTemporarySiblings(path))
        WriteMainLog(L"Removed the temporary file of an unfinished INI write: " + Vantrel::Text::FromUtf8(leftover));
}

// Each key out of range is reported once per run.
void ReportOutOfRange(const std::wstring& section, const std::wstring& key, const std::wstring& value,
                      const std::wstring& used) {
    static std::mutex guard;
    static std::set<std::wstring> reported;
    const std::lock_guard<std::mutex> lock(guard);
    if (!reported.insert(section + L"\n" + key).second)
        return;
    WriteMainLog(L"INI [" + section + L"] " + key + L"=" + value + L" is outside its valid range; " + used +
                 L" is used.");
}

locale_t CLocale() {
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

// The text as a C decimal number: leading blanks skipped, stopping at the first character that does not
// fit; 0.0 when nothing converts.
double CDecimal(const std::wstring& text) {
    const locale_t c = CLocale();
    if (!c)
        return 0.0;
    wchar_t* end = nullptr;
    return ::wcstod_l(text.c_str(), &end, c);
}

} // namespace

double ReadIniDouble(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                     const std::wstring& defaultText) {
    return CDecimal(ReadIniString(file, section, key, defaultText));
}

int ReadIniInt(const std::wstring& file, const std::wstring& section, const std::wstring& key,
               const std::wstring& defaultText) {
    const std::wstring text = ReadIniString(file, section, key, defaultText);
    int value = 0;
    const Scan scan = ScanDecimal(text, value);
    if (scan == Scan::Number)
        return value;
    if (scan == Scan::EndOfText) // an empty value is not a failed scan
        return 0;
    int fallback = 0;
    return ScanDecimal(defaultText, fallback) == Scan::Number ? fallback : 0;
}

int ReadIniIntDirect(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                     int defaultValue) {
    const std::optional<std::wstring> text = LookUp(file, section, key);
    if (!text || text->empty())
        return defaultValue;
    return ProfileInteger(*text);
}

std::wstring ReadIniString(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                           const std::wstring& defaultText) {
    // Values are returned whole: the fixed buffer of the profile functions is not ours to keep.
    return LookUp(file, section, key).value_or(defaultText);
}

namespace {

void WriteIniStringLocked(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                          const std::wstring& text) {
    const std::string path = ResolvedPath(file);
    if (const std::size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0) {
        const std::string folder = path.substr(0, slash);
        if (::access(folder.c_str(), F_OK) != 0 && !Vantrel::Platform::MakeFolders(folder, kFolderMode)) {
            LogWriteFailure(path, L"cannot create its folder");
            return;
        }
    }
    const IniWriteLock lock(path);
    if (!lock.held()) {
        LogWriteFailure(path, L"cannot lock it (" + ErrorText(errno) + L")");
        return;
    }
    RemoveLeftovers(path);
    std::string old;
    int error = 0;
    const ReadResult read = ReadIniFile(path, old, error);
    if (read == ReadResult::Failed) {
        LogWriteFailure(path, L"cannot read it (" + ErrorText(error) + L")");
        return;
    }
    IniFile ini = read == ReadResult::Read ? IniFile(old) : IniFile();
    std::wstring whyNot;
    if (!ini.setValue(section, key, text, &whyNot)) {
        LogWriteFailure(path, L"[" + section + L"] " + key + L": " + whyNot);
        return;
    }
    const std::string bytes = ini.bytes();
    if (read == ReadResult::Read && bytes == old)
        return;

    std::optional<mode_t> keepMode;
    struct stat info {};
    if (read == ReadResult::Read && ::stat(path.c_str(), &info) == 0)
        keepMode = info.st_mode & 07777;
    const int failure = ReplaceFile(path, bytes, keepMode);
    ++gIniWrites;
    if (failure != 0)
        LogWriteFailure(path, ErrorText(failure));
}

} // namespace

void WriteIniString(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                    const std::wstring& text) {
    WriteIniStringLocked(file, section, key, text);
    // A setting the frame looked at as it began shows this process's write at once; looked at again
    // once the file's lock is let go.
    FrameTurn::refreshAgain();
}

double ReadIniDoubleInRange(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                            const std::wstring& defaultText, double minimum, double maximum) {
    const double value = ReadIniDouble(file, section, key, defaultText);
    if (value >= minimum && value <= maximum) // false for NaN
        return value;
    ReportOutOfRange(section, key, ReadIniString(file, section, key, defaultText), defaultText);
    return CDecimal(defaultText);
}

int ReadIniIntInRange(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                      const std::wstring& defaultText, int minimum, int maximum) {
    const int value = ReadIniInt(file, section, key, defaultText);
    if (value >= minimum && value <= maximum)
        return value;
    ReportOutOfRange(section, key, ReadIniString(file, section, key, defaultText), defaultText);
    int fallback = 0;
    return ScanDecimal(defaultText, fallback) == Scan::Number ? fallback : 0;
}

int ReadIniIntAtMost(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                     const std::wstring& defaultText, int maximum) {
    const int value = ReadIniInt(file, section, key, defaultText);
    if (value <= maximum)
        return value;
    ReportOutOfRange(section, key, ReadIniString(file, section, key, defaultText), std::to_wstring(maximum));
    return maximum;
}

void RemoveLeftoverIniTemporaryFiles(const std::wstring& file) {
    const std::string path = ResolvedPath(file);
    const IniWriteLock lock(path);
    if (lock.held())
        RemoveLeftovers(path);
}

IniIntSetting::IniIntSetting(std::wstring file, std::wstring section, std::wstring key, std::wstring defaultText)
    : m_file(std::move(file)), m_section(std::move(section)), m_key(std::move(key)),
      m_defaultText(std::move(defaultText)) {}

IniIntSetting::Stamp IniIntSetting::StampOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {};
    constexpr long long kNano = 1000000000LL;
    return {true,
            info.st_dev,
            info.st_ino,
            info.st_size,
            static_cast<long long>(info.st_mtim.tv_sec) * kNano + info.st_mtim.tv_nsec,
            static_cast<long long>(info.st_ctim.tv_sec) * kNano + info.st_ctim.tv_nsec};
}

int IniIntSetting::value() {
    const std::lock_guard<std::mutex> hold(m_guard);
    const unsigned writes = gIniWrites.load();
    const std::uint64_t frame = FrameTurn::current();
    if (frame != 0 && m_value && writes == m_writes && frame == m_lookedInFrame)
        return *m_value;
    m_lookedInFrame = frame;
    std::string source = DataFolderSource();
    if (!m_value || writes != m_writes || source != m_source) {
        m_writes = writes;
        m_source = std::move(source);
        m_path = ResolvedPath(m_file);
    } else if (m_settled && StampOf(m_path) == m_stamp) {
        return *m_value;
    }
    // Stamped before the read: a change during the read shows as a new stamp next time.
    m_stamp = StampOf(m_path);
    // File times are coarse: two edits of the same size close together can leave one stamp. A file
    // changed shortly before this read is read again each time, until its stamp is old enough to tell.
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    constexpr long long kNano = 1000000000LL;
    constexpr long long kCoarsestTimes = 2 * kNano;
    const long long readAt = static_cast<long long>(now.tv_sec) * kNano + now.tv_nsec;
    m_settled = !m_stamp.present || readAt - std::max(m_stamp.modified, m_stamp.changed) > kCoarsestTimes;
    m_value = ReadIniInt(m_file, m_section, m_key, m_defaultText);
    return *m_value;
}
