#pragma once

#include "KvCoefficient.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

class KvTest;

// The coefficients of a test's runs by name, built once for many lookups: per run the last coefficient
// of each matched name (KvRun::matchedName), and the steps' first coefficient of each label with the data
// step skipped. Answers as KvTest::findStatisticsCoefficient does, while the runs and steps are
// unchanged. GUI thread only.
class RunCoefficientIndex {
public:
    explicit RunCoefficientIndex(const KvTest& test);

    // The coefficient standing for `label` in run `runIndex` of the test; empty when none.
    KvCoefficientPtr find(std::size_t runIndex, const std::wstring& label) const;

private:
    std::vector<std::unordered_map<std::wstring, KvCoefficientPtr>> m_runs;
    std::unordered_map<std::wstring, KvCoefficientPtr> m_steps;
};
