#pragma once

#include "KvTest.h"

#include <string>
#include <vector>

// The class names of a test's steps in order.
inline std::vector<std::wstring> StepClasses(const KvTest& test) {
    std::vector<std::wstring> classes;
    for (const KvTestStepPtr& step : test.steps())
        classes.push_back(step->className());
    return classes;
}
