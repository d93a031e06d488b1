/*
 * Answers the data framework's file, clock, settings and log requests with the shell's own OS
 * objects. New files and the current time come from the current main object, with an empty result
 * when there is none. The other file calls work on a file the caller already holds, and installing
 * registers a single shared instance.
 */
#include "NimbralOSDataServices.h"

#include "IniSettings.h"
#include "NimbralOSDateTime.h"
#include "NimbralOSFileForReading.h"
#include "NimbralOSFileForWriting.h"
#include "NimbralOSXPFileForWriting.h"
#include "OSMainAccess.h"
#include "SharedMemoryLog.h"
#include "ShellPrograms.h"

SmartCountedPtr<NimbralOSFileForReading>
NimbralOSDataServices::newFileForReading(const std::wstring& path, bool decipher, bool detectPlain) {
    const SmartCountedPtr<NimbralOSMain> osMain = OSMainAccess::current();
    if (!osMain)
        return {};
    return osMain->newFileForReading(path, decipher, detectPlain);
}

// Takes a reference, so the caller must first rule out the empty pointer that newFileForReading
// can give; error code 0 then means open.
bool NimbralOSDataServices::isOpen(NimbralOSFileForReading& file) {
    return file.error() == 0;
}

std::int32_t NimbralOSDataServices::read(NimbralOSFileForReading& file, void* buffer, std::int32_t bufferSize,
                                         std::int32_t count) {
    return file.read(buffer, bufferSize, count);
}

std::wstring NimbralOSDataServices::lastWriteDateText(NimbralOSFileForReading& file) {
    return file.lastWriteDateText();
}

SmartCountedPtr<NimbralOSFileForWriting>
NimbralOSDataServices::newFileForWriting(const std::wstring& path, bool encipher, bool append) {
    const SmartCountedPtr<NimbralOSMain> osMain = OSMainAccess::current();
    if (!osMain)
        return {};
    return osMain->newFileForWriting(path, encipher, append);
}

// Success is read from the file's state after the write, as in the other writes that give an
// answer.
bool NimbralOSDataServices::writeWide(NimbralOSFileForWriting& file, const std::wstring& text) {
    file.writeWide(text);
    return file.isGood();
}

bool NimbralOSDataServices::writeWideEscaped(NimbralOSFileForWriting& file, const std::wstring& text) {
    file.writeWideEscaped(text);
    return file.isGood();
}

void NimbralOSDataServices::writeWideLineEnd(NimbralOSFileForWriting& file) {
    file.writeWideLineEnd();
}

bool NimbralOSDataServices::writeByteOrderMark(NimbralOSFileForWriting& file) {
    file.writeByteOrderMark();
    return file.isGood();
}

void NimbralOSDataServices::discard(NimbralOSFileForWriting& file) {
    // Only this concrete class is asked to discard; for another kind of file the call does
    // nothing.
    if (auto* const ours = dynamic_cast<NimbralOSXPFileForWriting*>(&file))
        ours->discard();
}

bool NimbralOSDataServices::close(NimbralOSFileForWriting& file) {
    return file.close();
}

std::int64_t NimbralOSDataServices::closedSize(NimbralOSFileForWriting& file) {
    // The cast picks the concrete class's closedSize; another kind of file answers with its
    // ordinary size.
    if (auto* const ours = dynamic_cast<NimbralOSXPFileForWriting*>(&file))
        return ours->closedSize();
    return file.size();
}

std::wstring NimbralOSDataServices::nowDisplayText() {
    const SmartCountedPtr<NimbralOSMain> osMain = OSMainAccess::current();
    if (!osMain)
        return {};
    const SmartCountedPtr<NimbralOSDateTime> now = osMain->newDateTime();
    // The main object may give no date-time, which also ends as empty text.
    return now ? now->toDisplayText() : std::wstring();
}

int NimbralOSDataServices::readIniInt(const std::wstring& section, const std::wstring& key,
                                      const std::wstring& defaultText) {
    return ReadIniInt(IniFileName, section, key, defaultText);
}

void NimbralOSDataServices::writeDebugLog(const std::wstring& text) {
    SharedMemoryLog::instance().write(text.c_str());
}

std::wstring NimbralOSDataServices::languageFolderPath(const std::wstring& fileName) {
    // Beside the program, one folder down: ProgramFilePath gives "<program folder>/<name>".
    const std::wstring beside = ProgramFilePath(fileName);
    // Splits at the last slash: "/opt/app/de.txt" becomes "/opt/app/lang/de.txt". A name with its
    // own folder, "a/de.txt", would get "lang" after "a". A path without a slash comes back
    // unchanged.
    const std::size_t slash = beside.rfind(L'/');
    if (slash == std::wstring::npos)
        return beside;
    return beside.substr(0, slash + 1) + L"lang/" + beside.substr(slash + 1);
}

void InstallDataServices() {
    // Static because only its address is handed over, which must stay valid after this function
    // returns; a second call registers the same object.
    static NimbralOSDataServices services;
    ZendalOSServices::install(&services);
}
