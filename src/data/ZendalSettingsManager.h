#pragma once

#include "ZendalDataListOrdered.h"
#include "ZendalDataSerialized.h"
#include "ZendalDataSingleton.h"

#include <source_location>
#include <string>
#include <vector>

// Cleared at the start of every load and set when the settings file cannot be opened; the start-up
// login reads and clears it.
extern bool settingsFileOpenFailed;

// The settings file: one enciphered UTF-16 XML file holding a header and one section per registered
// manager, in registration order. The managers are not owned (they live until the program ends).
class ZendalSettingsManager : public ZendalDataListOrdered<ZendalDataSerialized*>,
                              public ZendalDataSingleton<ZendalSettingsManager> {
public:
    static constexpr const wchar_t* kFileVersion = L"10117";
    static constexpr std::int32_t kMaxFileBytes = 10000000;

    ZendalSettingsManager() = default;

    virtual void hook() {}
    virtual std::wstring elementName() const { return L"settings"; }
    // True when the file was read, its version accepted and every section offered to its manager. A
    // section that its manager could not read (it keeps its records) or whose manager throws is logged;
    // the others still load, and the answer is false.
    virtual bool load(const std::wstring& fileName);
    // Writes the whole file in place of the old one; false (old file kept, the main log says why) when
    // anything failed or the file would be longer than the kMaxFileBytes that load reads. A file that
    // exists but failed to load in this run (one failed section is enough) is never replaced by what
    // the run holds, which is partly defaults: every save of it is refused and logged.
    virtual bool save(const std::wstring& fileName);
    // True after a load that failed on a file that exists.
    bool existingFileFailedToLoad() const { return m_existingFileFailed; }

private:
    bool failLoad(const std::wstring& path, const std::wstring& reason);

    bool m_existingFileFailed = false;
    std::wstring m_failedPath;
};

// The names of all entries of the tests folder, "." and ".." included, in the order the system lists
// them; a missing folder gives an empty list.
void ListTestsFolderFiles(std::vector<std::wstring>& names);

// The tests folder belongs to the file-folder catalogue above this folder: its owner installs the
// function that puts a name into the tests folder ("<FMTests folder>\<name>"). Until then "Tests\<name>".
using TestsFolderPathFunction = std::wstring (*)(const std::wstring& fileName);
void SetTestsFolderPathFunction(TestsFolderPathFunction function,
                                std::source_location where = std::source_location::current());
