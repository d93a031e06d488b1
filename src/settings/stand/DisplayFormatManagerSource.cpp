#include "DisplayFormatManagerSource.h"

#include "DisplayFormatManager.h"
#include "WatchedValues.h"

std::wstring DisplayFormatManagerSource::itemText(const ZendalDataGuid& key) const {
    const DisplayFormatManager::RecordPtr notation = DisplayFormatManager::instance().currentNotation();
    // A missing item throws at its first use, as reading its text does.
    const SettingsFieldPtr& item = notation->atKey(key);
    item->watch();
    return item->toWideString();
}

void DisplayFormatManagerSource::noteNotationInPlace() const {
    // Another manager in place for a test has its own notation too.
    DisplayFormatManager& manager = DisplayFormatManager::instance();
    const void* const notation = manager.size() > 0 ? manager.at(0).get() : nullptr;
    if (notation == m_notation)
        return;
    m_notation = notation;
    WatchedValues::changed();
}

void DisplayFormatManagerSource::install() {
    static const DisplayFormatManagerSource source;
    DisplayFormatSource::install(&source);
}
