/*
 * Keeps deflection values per load cell and copies those of the attached cell into the current
 * load-cell record. The serial number as text links the two: storing and applying both search for
 * it with indexOfSerialNumber. Applying reads the cell and its record through
 * CurrentLoadCellSource::current(), so an installed source or a test double decides which cell
 * counts.
 */
#include "DeflectionManager.h"

#include "CurrentLoadCellSource.h"
#include "OSMainAccess.h"
#include "SharedMemoryLog.h"
#include "ZendiTextManager.h"

namespace {

constexpr const wchar_t* kSerialNumber = L"LoadCellSerialNumber";
constexpr const wchar_t* kDeflectionEnabled = L"EnabledFlagDeflection";
constexpr const wchar_t* kDistance = L"DeflectionDistance";
constexpr const wchar_t* kForce = L"DeflectionForce";

} // namespace

std::int32_t DeflectionManager::indexOfSerialNumber(const std::wstring& serialNumber) {
    // Searches from the front, so with the same serial number at positions 1 and 3 the result is
    // 1.
    for (std::int32_t index = 0; index < count(); ++index) {
        if (at(index)->fieldEquals(kSerialNumber, serialNumber))
            return index;
    }
    return -1;
}

DeflectionManager::RecordPtr DeflectionManager::findBySerialNumber(const std::wstring& serialNumber) {
    const std::int32_t index = indexOfSerialNumber(serialNumber);
    // The -1 must not reach at(), so it becomes an empty pointer, which applyToCurrentLoadCell
    // takes as "no entry".
    return index < 0 ? RecordPtr() : at(index);
}

void DeflectionManager::storeForLoadCell(const std::wstring& serialNumber, bool enabled, double distance,
                                         double force) {
    if (serialNumber.empty())
        return;
    // The key comes first, so that the old entry stays when no key can be made.
    const ZendalDataGuid id = OSMainAccess::current()->newGuid();
    // By place, not by key: the entry found is the one that goes, even if another shares its key.
    const std::int32_t index = indexOfSerialNumber(serialNumber);
    // Removal shifts the later entries, so the index is not used again after this.
    if (index >= 0)
        removeAt(index);
    addRecord(new DeflectionSettings(id, serialNumber, enabled, distance, force));
}

void DeflectionManager::applyToCurrentLoadCell() {
    const CurrentLoadCellSource& loadCell = CurrentLoadCellSource::current();
    // Read once, so the lookup and the number written into the record in the branch without an
    // entry come from the same reading.
    const std::wstring serialNumber = CurrentLoadCellSource::serialNumberText(loadCell.serialNumber());
    const RecordPtr found = findBySerialNumber(serialNumber);
    SharedMemoryLog& log = SharedMemoryLog::instance();
    if (!found) {
        // Logged before the record is fetched, so the line is there even if requireCurrentRecord
        // throws.
        log.write(L"DISABLING DEFLECTION COMP SETTINGS (no matching load cell)\n");
        const SmartCountedPtr<SettingsRecord> current = loadCell.requireCurrentRecord();
        // The flag goes first: if a distance or force field is missing and throws, the
        // compensation is already off in the record.
        current->setFieldText(kDeflectionEnabled, L"No");
        current->atKey(kDistance)->setDouble(0.0);
        current->atKey(kForce)->setDouble(0.0);
        current->setFieldText(kSerialNumber, serialNumber);
        return;
    }
    log.write(L"UPDATING DEFLECTION COMP SETTINGS\n");
    const SmartCountedPtr<SettingsRecord> current = loadCell.requireCurrentRecord();
    // The flag is copied as its stored text, "Yes" or "No", not as the phrase that logStored
    // shows.
    current->setFieldText(kDeflectionEnabled, found->fieldText(kDeflectionEnabled));
    // Distance and force pass over as numbers, so the current record's own field writes its text.
    current->atKey(kDistance)->setDouble(found->atKey(kDistance)->toDouble());
    current->atKey(kForce)->setDouble(found->atKey(kForce)->toDouble());
    current->setFieldText(kSerialNumber, found->fieldText(kSerialNumber));
}

void DeflectionManager::logStored() {
    SharedMemoryLog& log = SharedMemoryLog::instance();
    log.write(L"Stored deflection compensations:\n");
    for (std::int32_t index = 0; index < count(); ++index) {
        const RecordPtr entry = at(index);
        // An empty slot is skipped here, whereas the search by serial number throws on one.
        if (!entry)
            continue;
        const std::wstring serialNumber = entry->fieldText(kSerialNumber);
        log.write(L"    load cell serial number = ");
        log.write(serialNumber.c_str());
        log.write(L"\n");

        // The stored flag serves as a phrase key, so the log shows its phrase text.
        const std::wstring enabled =
            ZendiTextManager::instance().phraseText(entry->fieldText(kDeflectionEnabled));
        log.write(L"    enabled                 = ");
        log.write(enabled.c_str());
        log.write(L"\n");

        // Read before its label is written, so a throw leaves no label without a value.
        const double distance = entry->atKey(kDistance)->toDouble();
        log.write(L"    deflection distance     = ");
        log.writeNumber(distance);
        log.write(L"\n");

        const double force = entry->atKey(kForce)->toDouble();
        log.write(L"    deflection force        = ");
        log.writeNumber(force);
        log.write(L"\n");

        log.write(L"    \n");
    }
}

VANTREL_CATALOGUE_MADE(DeflectionManager, DeflectionSettings);
