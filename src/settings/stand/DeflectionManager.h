#pragma once

#include "DeflectionSettings.h"
#include "SettingsCatalogue.h"

#include <cstdint>
#include <string>

// The deflection compensation of every load cell the stand has seen, by serial number, and the copy of
// the attached cell's entry into the current load-cell record (at start-up and after every load-cell
// change, before the compensation is sent to the controller). A section of the settings file; it starts
// empty. Entries are added only when the operator leaves the load-cell settings page, one per serial
// number; a settings file may still bring several, and then the first in list order counts.
class DeflectionManager : public SettingsCatalogue<DeflectionManager, DeflectionSettings> {
public:
    DeflectionManager() = default;

    std::wstring elementName() const override { return L"DeflectionManager2"; }

    // The first entry whose "LoadCellSerialNumber" is exactly the text; empty when none is. An empty
    // record slot or an entry without the field throws BaseException "operator->() NULL PTR".
    RecordPtr findBySerialNumber(const std::wstring& serialNumber);

    // Replaces the first entry of the serial number (if any) by a new one with a fresh GUID as its key,
    // at the end of the list. An empty serial text changes nothing.
    void storeForLoadCell(const std::wstring& serialNumber, bool enabled, double distance, double force);

    // Copies the entry of the attached load cell into the current load-cell record, or, without one,
    // switches the compensation off there ("No", 0, 0); either way the record gets the attached cell's
    // serial number. Sends nothing. A missing record or field throws; fields set before it stay set.
    void applyToCurrentLoadCell();

    // Writes every entry to the debug log.
    void logStored();

private:
    // The list index of the first entry of the serial number, -1 when none.
    std::int32_t indexOfSerialNumber(const std::wstring& serialNumber);
};

VANTREL_CATALOGUE_EXTERN(DeflectionManager, DeflectionSettings);
