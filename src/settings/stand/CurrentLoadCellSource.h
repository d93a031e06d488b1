#pragma once

#include "SettingsRecord.h"
#include "SmartCountedPtr.h"

#include <cstdint>
#include <source_location>

// The attached load cell as the deflection compensation sees it: its serial number and the current
// load-cell record (the record at position 0 of LECSettingsManager, with "EnabledFlagDeflection",
// "DeflectionDistance", "DeflectionForce" and "LoadCellSerialNumber"). The stand hardware installs its
// own serial number at start-up; until then it is [Options] FakeSN of the INI file (0 when it is not
// set: no chip has been read). GUI thread only.
class CurrentLoadCellSource {
public:
    CurrentLoadCellSource() = default;
    CurrentLoadCellSource(const CurrentLoadCellSource&) = delete;
    CurrentLoadCellSource& operator=(const CurrentLoadCellSource&) = delete;
    virtual ~CurrentLoadCellSource();

    virtual std::int32_t serialNumber() const;
    // Empty when the load-cell settings hold no record.
    virtual SmartCountedPtr<SettingsRecord> currentRecord() const;

    // The current record or BaseException "operator->() NULL PTR" naming the load-cell record.
    SmartCountedPtr<SettingsRecord> requireCurrentRecord() const;
    // LECSettings::deflectionCompliance of the current record. A missing record or field throws.
    double deflectionPerForce() const;

    // The installed source (a test double first, ZendalInstanceSeam), else the built-in one.
    static CurrentLoadCellSource& current();
    // Null puts the built-in source back.
    static void install(CurrentLoadCellSource* source,
                        std::source_location where = std::source_location::current());

    // The serial number as its decimal text: "-" before a negative number, no leading zeros, "0" for 0.
    static std::wstring serialNumberText(std::int32_t serialNumber);
};
