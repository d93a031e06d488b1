#pragma once

#include "ColorCatalogSource.h"
#include "FixedColorEntry.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// The colour catalogue as it is made before any settings are read: the sixty default colours, in the
// catalogue's order. Its entries can be changed (setColour) and removed, as a loaded settings file may
// do. GUI thread only.
class DefaultColorCatalog : public ColorCatalogSource {
public:
    DefaultColorCatalog();

    SmartCountedPtr<ColorEntry> atKey(const ZendalDataGuid& key) const override;

    // The keys in catalogue order.
    std::vector<std::wstring> keys() const;
    void removeEntry(const ZendalDataGuid& key);

private:
    std::vector<std::pair<std::wstring, SmartCountedPtr<ColorEntry>>> m_entries;
    std::unordered_map<std::wstring, SmartCountedPtr<ColorEntry>> m_byKey;
};
