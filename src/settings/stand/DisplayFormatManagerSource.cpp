#include "DisplayFormatManagerSource.h"

#include "DisplayFormatManager.h"

std::wstring DisplayFormatManagerSource::itemText(const ZendalDataGuid& key) const {
    return DisplayFormatManager::instance().currentNotation()->fieldText(key);
}

void DisplayFormatManagerSource::install() {
    static const DisplayFormatManagerSource source;
    DisplayFormatSource::install(&source);
}
