#include "CurrentLoadCellSource.h"

#include "BaseException.h"
#include "IniSettings.h"
#include "ZendalInstanceSeam.h"

#include <cmath>
#include <string>

namespace {

CurrentLoadCellSource* gInstalled = nullptr;

constexpr const wchar_t* kYesNoList = L"FF26557B-8383-4E66-B422-656FFDD7EAEB";

} // namespace

CurrentLoadCellSource::CurrentLoadCellSource() : m_record(new SettingsRecord()) {
    m_record->addField(L"cId", L"LECSettings-zodi", 0);
    m_record->addField(L"EnabledFlagDeflection", L"No", 5, kYesNoList);
    m_record->addField(L"DeflectionDistance", L"0", 1, 10, 2, 0);
    m_record->addField(L"DeflectionForce", L"0", 1, 10, 1, 0);
    m_record->addField(L"LoadCellSerialNumber", L"", 7, 10, 0, 0);
}

CurrentLoadCellSource::~CurrentLoadCellSource() = default;

std::int32_t CurrentLoadCellSource::serialNumber() const {
    return ReadIniInt(IniFileName, L"Options", L"FakeSN", L"0");
}

SmartCountedPtr<SettingsRecord> CurrentLoadCellSource::currentRecord() const {
    return m_record;
}

SmartCountedPtr<SettingsRecord> CurrentLoadCellSource::requireCurrentRecord() const {
    SmartCountedPtr<SettingsRecord> record = currentRecord();
    if (!record)
        throw BaseException("operator->() NULL PTR", "SmartCountedPtr", __LINE__, "LECSettings");
    return record;
}

double CurrentLoadCellSource::deflectionPerForce() const {
    const SmartCountedPtr<SettingsRecord> record = requireCurrentRecord();
    const double force = record->atKey(L"DeflectionForce")->toDouble();
    if (std::fabs(force) <= kZeroForce)
        return 0.0;
    return record->atKey(L"DeflectionDistance")->toDouble() / force;
}

CurrentLoadCellSource& CurrentLoadCellSource::current() {
    if (CurrentLoadCellSource* fake = ZendalInstanceSeam<CurrentLoadCellSource>::override())
        return *fake;
    if (gInstalled)
        return *gInstalled;
    static CurrentLoadCellSource* const builtIn = new CurrentLoadCellSource();
    return *builtIn;
}

void CurrentLoadCellSource::install(CurrentLoadCellSource* source) {
    gInstalled = source;
}

std::wstring CurrentLoadCellSource::serialNumberText(std::int32_t serialNumber) {
    return std::to_wstring(serialNumber);
}
