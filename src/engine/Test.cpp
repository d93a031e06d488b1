/*
 * Builds a test's summary record by filling five named text fields, counts and lock flag included,
 * from the caller's strings.
 */
#include "Test.h"

Test::Test(const ZendalDataGuid& key, const std::wstring& name, const std::wstring& runCount,
           const std::wstring& lastRun, const std::wstring& locked) {
    setModuleVersion(3);
    addField(L"cId", key.toWideString(), 0, 500, 2, 0);
    addField(L"cName", name, 1, 24, 0, 0);
    addField(L"LastRun", lastRun, 1, 20, 0, 0);
    addField(L"NumRuns", runCount, 1, 10, 8, 0);
    addField(L"IsLocked", locked, 1, 10, 8, 0);
}
