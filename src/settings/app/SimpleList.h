#pragma once

#include "SettingsRecord.h"

#include <string>

// One entry of a choice list that no catalogue keeps (the fixed lists of the choice-list builder, the
// rows of a table prompt): its id and shown name.
class SimpleList : public SettingsRecord {
public:
    SimpleList() = default;
    // The shown name is the id's phrase in the language current now.
    explicit SimpleList(const ZendalDataGuid& id);
    SimpleList(const ZendalDataGuid& id, const std::wstring& name);

    std::wstring elementName() const override { return L"simpleList"; }
};
