#pragma once

#include "SettingsRecord.h"
#include "SmartCountedPtr.h"

#include <cstdint>

// The attached load cell as the deflection compensation sees it: its serial number and the current
// load-cell record (the first record of the load-cell settings, with "EnabledFlagDeflection",
// "DeflectionDistance", "DeflectionForce" and "LoadCellSerialNumber"). The stand hardware and the
// load-cell settings install theirs at start-up. Until then the serial number is [Options] FakeSN of
// the INI file (0 when it is not set: no chip has been read) and the record is one of this object's own,
// with the fields at their defaults, which nothing saves. GUI thread only.
class CurrentLoadCellSource {
public:
    static constexpr double kZeroForce = 5e-8;

    CurrentLoadCellSource();
    CurrentLoadCellSource(const CurrentLoadCellSource&) = delete;
    CurrentLoadCellSource& operator=(const CurrentLoadCellSource&) = delete;
    virtual ~CurrentLoadCellSource();

    virtual std::int32_t serialNumber() const;
    // Empty when there is no current record.
    virtual SmartCountedPtr<SettingsRecord> currentRecord() const;

    // The current record or BaseException "operator->() NULL PTR" naming the load-cell record.
    SmartCountedPtr<SettingsRecord> requireCurrentRecord() const;
    // "DeflectionDistance" / "DeflectionForce" of the current record, 0 when the force is at most
    // kZeroForce in magnitude. A missing record or field throws.
    double deflectionPerForce() const;

    // The installed source (a test double first, ZendalInstanceSeam), else the built-in one.
    static CurrentLoadCellSource& current();
    // Null puts the built-in source back.
    static void install(CurrentLoadCellSource* source);

    // The serial number as its decimal text: "-" before a negative number, no leading zeros, "0" for 0.
    static std::wstring serialNumberText(std::int32_t serialNumber);

private:
    SmartCountedPtr<SettingsRecord> m_record;
};
