#pragma once

#include "SmartCountedPtr.h"

#include <cstdint>
#include <source_location>
#include <string>

class NimbralOSFileForReading;
class NimbralOSFileForWriting;

// What the data framework uses of the operating-system layer, which sits above this folder: its files
// for reading and writing, the date-time text, INI values and the debug log. The layer installs its
// implementation when it starts; until then no file opens, the INI gives the defaults and nothing is
// logged.
class ZendalOSServices {
public:
    virtual ~ZendalOSServices() = default;

    // Files for reading: open (through the OS main object), whether it opened, read, date text.
    virtual SmartCountedPtr<NimbralOSFileForReading> newFileForReading(const std::wstring& path,
                                                                       bool decipher, bool detectPlain);
    virtual bool isOpen(NimbralOSFileForReading& file);
    // The file's own read: at most `count` bytes, nothing when count exceeds the buffer size.
    virtual std::int32_t read(NimbralOSFileForReading& file, void* buffer, std::int32_t bufferSize,
                              std::int32_t count);
    virtual std::wstring lastWriteDateText(NimbralOSFileForReading& file);

    // Files for writing.
    virtual SmartCountedPtr<NimbralOSFileForWriting> newFileForWriting(const std::wstring& path,
                                                                       bool encipher, bool append);
    virtual bool writeWide(NimbralOSFileForWriting& file, const std::wstring& text);
    virtual bool writeWideEscaped(NimbralOSFileForWriting& file, const std::wstring& text);
    virtual void writeWideLineEnd(NimbralOSFileForWriting& file);
    virtual bool writeByteOrderMark(NimbralOSFileForWriting& file);
    // Closes without keeping anything: a file written whole leaves its old version untouched.
    virtual void discard(NimbralOSFileForWriting& file);
    // Ends the file: the last block goes out, the data reaches the disk and a file written whole takes
    // the place of its old version. False when any write, the flush or the replacement failed; the old
    // file then stays as it was.
    virtual bool close(NimbralOSFileForWriting& file);
    // The size in bytes the file will have once closed (its last block padded).
    virtual std::int64_t closedSize(NimbralOSFileForWriting& file);

    // The current date and time as a new date-time value set to now prints it.
    virtual std::wstring nowDisplayText();
    // An INI value read as "%d" (ReadIniInt); the default text read the same way without an INI.
    virtual int readIniInt(const std::wstring& section, const std::wstring& key,
                           const std::wstring& defaultText);
    // One text to the shared-memory debug log.
    virtual void writeDebugLog(const std::wstring& text);
    // The file name in the folder "lang" beside the program's own file.
    virtual std::wstring languageFolderPath(const std::wstring& fileName);

    // The installed services, or the defaults above.
    static ZendalOSServices& installed();
    // Installs services for the rest of the program (null restores the defaults); not owned.
    static void install(ZendalOSServices* services,
                        std::source_location where = std::source_location::current());
};

// The text in the installed services' debug log.
void LogDebugText(const std::wstring& text);

// At most maxBytes of the file, read in one read, as UTF-16 code units (an odd last byte is dropped).
std::u16string ReadFileAsUtf16(NimbralOSFileForReading& file, std::int32_t maxBytes);

// The file of a counted pointer; an empty pointer throws BaseException as a dereference would.
NimbralOSFileForWriting& FileOf(const SmartCountedPtr<NimbralOSFileForWriting>& file);
NimbralOSFileForReading& FileOf(const SmartCountedPtr<NimbralOSFileForReading>& file);
