// The enciphered settings file on arbitrary bytes: the reading file deciphers them (or takes them as
// plain), the XML reader parses the result and the settings manager hands the sections to two
// managers. Nothing may crash, and a section that fails to load leaves its manager at its defaults.
#include "FuzzDataFolder.h"
#include "NimbralOSXPFileForReading.h"
#include "ZendalDataListOrderedAndKeyedSerialized.h"
#include "ZendalOSServices.h"
#include "ZendalSettingsManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

using Field = ZendalDataUnicodeStringByCoalition;
using FieldPtr = SmartCountedPtr<Field>;

class FuzzSettings : public ZendalDataListOrderedAndKeyedSerialized<ZendalDataGuid, FieldPtr, Field> {
public:
    FuzzSettings() { add(L"cId", FieldPtr(new Field(L"cId", L"Default", 0))); }
    std::wstring elementName() const override { return L"fuzzSettings"; }
};
using SettingsPtr = SmartCountedPtr<FuzzSettings>;

class FuzzManager
    : public ZendalDataListOrderedAndKeyedSerialized<ZendalDataGuid, SettingsPtr, FuzzSettings> {
public:
    explicit FuzzManager(std::wstring name) : m_name(std::move(name)) {
        add(L"Default", SettingsPtr(new FuzzSettings));
    }
    std::wstring elementName() const override { return m_name; }
    bool holdsDefaults() { return size() == 1 && containsKey(L"Default"); }
    std::wstring m_name;
};

// Reading files straight from the XP class; nothing is written.
class ReadingServices : public ZendalOSServices {
public:
    SmartCountedPtr<NimbralOSFileForReading> newFileForReading(const std::wstring& path, bool decipher,
                                                               bool detectPlain) override {
        return SmartCountedPtr<NimbralOSFileForReading>(
            new NimbralOSXPFileForReading(path, decipher, detectPlain));
    }
    bool isOpen(NimbralOSFileForReading& file) override { return file.error() == 0; }
    std::int32_t read(NimbralOSFileForReading& file, void* buffer, std::int32_t bufferSize,
                      std::int32_t count) override {
        return file.read(buffer, bufferSize, count);
    }
};

ReadingServices gServices;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The cipher key and the version switch come from the INI file of the empty data folder.
    UsePrivateDataFolder();
    ZendalOSServices::install(&gServices);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const int descriptor = ::memfd_create("settings", MFD_CLOEXEC);
    if (descriptor < 0)
        return 0;
    // The first byte picks how the file is read; the rest is the file.
    const std::uint8_t mode = data[0];
    if (::write(descriptor, data + 1, size - 1) != static_cast<ssize_t>(size - 1)) {
        ::close(descriptor);
        return 0;
    }
    const std::wstring path = L"/proc/self/fd/" + std::to_wstring(descriptor);

    {
        NimbralOSXPFileForReading file(path, (mode & 1) != 0, (mode & 2) != 0);
        const int chunk = 1 + (mode >> 2) * 3;
        std::string buffer(static_cast<std::size_t>(chunk), '\0');
        while (file.read(buffer.data(), chunk, chunk) > 0) {
        }
        file.skipByteOrderMark();
    }

    FuzzManager alpha(L"alphaManager");
    FuzzManager beta(L"betaManager");
    ZendalSettingsManager settings;
    settings.append(&alpha);
    settings.append(&beta);
    // A section its manager could not read keeps its records; the other section may still load.
    settings.load(path);
    for (FuzzManager* manager : {&alpha, &beta})
        if (!manager->failedElement().empty() && !manager->holdsDefaults())
            __builtin_trap();
    ::close(descriptor);
    return 0;
}
