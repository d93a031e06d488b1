#pragma once

#include "SettingsRecord.h"

#include <string>

// One entry of the help index: a help id.
class ZendalHelpIndex : public SettingsRecord {
public:
    ZendalHelpIndex() = default;
    explicit ZendalHelpIndex(const ZendalDataGuid& helpId);

    std::wstring elementName() const override { return L"zendalHelpIndex"; }
};
