#pragma once

#include "SettingsRecord.h"

#include <cstdint>
#include <string>

// One built-in test template of the template page: "cId" the key's text and "cName" its display name,
// with the template number (not stored) that picks the command posted when it is chosen.
class TestTemplate : public SettingsRecord {
public:
    TestTemplate() = default;
    TestTemplate(const ZendalDataGuid& key, const std::wstring& name, std::int32_t templateNumber);

    std::wstring elementName() const override { return L"testTemplateSettings"; }

    std::int32_t templateNumber() const { return m_templateNumber; }

private:
    std::int32_t m_templateNumber = 0;
};

using TestTemplatePtr = SmartCountedPtr<TestTemplate>;
