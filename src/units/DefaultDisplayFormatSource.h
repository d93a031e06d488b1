#pragma once

#include "DisplayFormatSource.h"

#include <unordered_map>

// A current notation held in memory: the items of a fresh display-format catalogue's current record
// (metric units, its resolutions and styles). The formatters use it until the settings install theirs;
// tests change its items to try other notations. GUI thread only.
class DefaultDisplayFormatSource : public DisplayFormatSource {
public:
    DefaultDisplayFormatSource();

    std::wstring itemText(const ZendalDataGuid& key) const override;

    void setItemText(const ZendalDataGuid& key, const std::wstring& text);
    // Drops an item, so that reading it fails as a missing item does.
    void removeItem(const ZendalDataGuid& key);

private:
    // By key text: the formatters look several items up for every value they show.
    std::unordered_map<std::wstring, std::wstring> m_items;
};
