#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>

// Small tuning and option values in one INI file in the data folder. Every call re-reads the file (it may
// be edited by hand between reads); callers that need a value often cache it themselves. The file name
// goes through ToAppDataPath. Sections and keys match case-insensitively; a missing file or section
// behaves as a missing key. Numbers are scanned in the "C" locale.

// The process-wide INI file name, "Settings\Vantrel.ini".
extern const std::wstring IniFileName;

// The value (or the default text for a missing key) as a C decimal number: leading blanks skipped,
// stopping at the first character that does not fit; 0.0 when nothing converts.
double ReadIniDouble(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                     const std::wstring& defaultText);

// The value read as "%d"; when it does not start with a number, the default text read the same way;
// 0 when neither does. A present but empty value gives 0.
int ReadIniInt(const std::wstring& file, const std::wstring& section, const std::wstring& key,
               const std::wstring& defaultText);

// The profile integer read: optional sign and leading decimal digits, or "0x" hexadecimal; a value that
// is not a number gives 0; a missing key gives the default.
int ReadIniIntDirect(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                     int defaultValue);

// The value, or the default text when the key is missing. Values longer than 255 characters come back whole.
std::wstring ReadIniString(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                           const std::wstring& defaultText);

// Sets the key's value, creating the file, section and key as needed and keeping every other line as it
// was. The whole read-change-write holds an advisory lock (on the file's folder), so writers in several
// processes keep each other's keys. The file is replaced through a temporary file
// beside it, so a failed write keeps the old file; a failure, or a name or value that would break the
// file's lines, is logged to the main log.
void WriteIniString(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                    const std::wstring& text);

// Bounded reads of values that only make sense within a range (timings, counts). A value outside
// [minimum, maximum] (not a number included) takes the default text, read the same way; the main log
// says so once per key and run.
double ReadIniDoubleInRange(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                            const std::wstring& defaultText, double minimum, double maximum);
int ReadIniIntInRange(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                      const std::wstring& defaultText, int minimum, int maximum);
// As ReadIniInt, but a value above `maximum` gives `maximum` (the main log says so once per key and run).
int ReadIniIntAtMost(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                     const std::wstring& defaultText, int maximum);

// Removes the temporary files that a writer killed between its write and its rename left beside the
// INI file; taken under the same lock as the writes.
void RemoveLeftoverIniTemporaryFiles(const std::wstring& file);

// A whole number read as ReadIniInt and kept for the many reads of a hot path. It is read again only
// when this process has written an INI file since, when the data folder's source changed, or when the
// file on disk is another one or was changed (device, inode, size, modification or change time differ;
// created and removed included), so an edit by hand or by another process shows at the next read;
// a file changed within the last seconds is read every time. Once the main loop counts frames
// (FrameTurn), the file is looked at no more than once a frame; a write by this process is still seen at
// the next read. Thread-safe.
class IniIntSetting {
public:
    IniIntSetting(std::wstring file, std::wstring section, std::wstring key, std::wstring defaultText);
    int value();

private:
    struct Stamp {
        bool present = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long long modified = 0;
        long long changed = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const std::string& path);

    const std::wstring m_file;
    const std::wstring m_section;
    const std::wstring m_key;
    const std::wstring m_defaultText;
    std::mutex m_guard;
    std::optional<int> m_value;
    unsigned m_writes = 0;
    std::uint64_t m_lookedInFrame = 0;
    std::string m_source;
    std::string m_path;
    Stamp m_stamp;
    // The stamp is older than the file times' coarseness, so an unchanged stamp means an unchanged file.
    bool m_settled = false;
};
