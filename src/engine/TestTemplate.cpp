/*
 * Fills a template's record with its key text and display name, keeping the number outside the
 * fields.
 */
#include "TestTemplate.h"

TestTemplate::TestTemplate(const ZendalDataGuid& key, const std::wstring& name, std::int32_t templateNumber)
    : m_templateNumber(templateNumber) {
    setModuleVersion(3);
    addField(L"cId", key.toWideString(), 0, 500, 2, 0);
    addField(L"cName", name, 1, 20, 0, 0);
}
