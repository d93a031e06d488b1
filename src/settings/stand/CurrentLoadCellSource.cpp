/*
 * Answers which load cell is attached and which settings record describes it, with defaults taken
 * from the INI file and from the first load-cell record. The two virtual methods are what an
 * installed source can replace. The checked access and the compliance are built on currentRecord,
 * so they follow such a replacement without being overridden themselves.
 */
#include "CurrentLoadCellSource.h"

#include "BaseException.h"
#include "IniSettings.h"
#include "LECSettingsManager.h"
#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

#include <string>

namespace {

CurrentLoadCellSource* gInstalledCurrentLoadCellSource = nullptr;

const ZendalSeamRegistry::Declaration kCurrentLoadCellSourceSeam("CurrentLoadCellSource", [] {
    return gInstalledCurrentLoadCellSource != nullptr;
});

} // namespace

CurrentLoadCellSource::~CurrentLoadCellSource() = default;

std::int32_t CurrentLoadCellSource::serialNumber() const {
    return ReadIniInt(IniFileName, L"Options", L"FakeSN", L"0");
}

SmartCountedPtr<SettingsRecord> CurrentLoadCellSource::currentRecord() const {
    LECSettingsManager& settings = LECSettingsManager::instance();
    // Tested first so that position 0 is not asked for in an empty list.
    if (settings.size() == 0)
        return {};
    return settings.at(0);
}

SmartCountedPtr<SettingsRecord> CurrentLoadCellSource::requireCurrentRecord() const {
    SmartCountedPtr<SettingsRecord> record = currentRecord();
    // Turns an empty pointer into an exception here, so callers can use the result without testing
    // it.
    if (!record)
        throw BaseException("operator->() NULL PTR", "SmartCountedPtr", __LINE__, "LECSettings");
    return record;
}

double CurrentLoadCellSource::deflectionPerForce() const {
    return LECSettings::deflectionCompliance(*requireCurrentRecord());
}

CurrentLoadCellSource& CurrentLoadCellSource::current() {
    if (CurrentLoadCellSource* fake = ZendalInstanceSeam<CurrentLoadCellSource>::override())
        return *fake;
    if (gInstalledCurrentLoadCellSource)
        return *gInstalledCurrentLoadCellSource;
    static CurrentLoadCellSource* const builtIn = new CurrentLoadCellSource();
    return *builtIn;
}

void CurrentLoadCellSource::install(CurrentLoadCellSource* source, std::source_location where) {
    gInstalledCurrentLoadCellSource = source;
    kCurrentLoadCellSourceSeam.recordInstall(where);
}

std::wstring CurrentLoadCellSource::serialNumberText(std::int32_t serialNumber) {
    // DeflectionManager looks entries up by this exact text, so a stored "0123" is not found for
    // cell 123.
    return std::to_wstring(serialNumber);
}
