#include "TestManager.h"

#include "ZendalInstanceSeam.h"

TestManager::~TestManager() = default;

TestManager& TestManager::instance() {
    if (TestManager* fake = ZendalInstanceSeam<TestManager>::override())
        return *fake;
    static TestManager list;
    return list;
}

bool TestManager::makeCurrentTest(const KvTestPtr& test) {
    if (!test || IsCurrentTestRunning())
        return false;
    gKvTestPtr = test;
    return true;
}
