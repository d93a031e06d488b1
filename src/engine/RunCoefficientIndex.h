#pragma once

#include "KvCoefficient.h"

#include <cstddef>
#include <cstdint>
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
    // The same with the label's matched name (KvRun::matchedName) worked out once by the caller.
    KvCoefficientPtr find(std::size_t runIndex, const std::wstring& matched, const std::wstring& label) const;
    // The run's number (KvRun::getRunNo) when the index was built.
    std::int32_t runNo(std::size_t runIndex) const { return m_runNos.at(runIndex); }

private:
    std::vector<std::unordered_map<std::wstring, KvCoefficientPtr>> m_runs;
    std::vector<std::int32_t> m_runNos;
    std::unordered_map<std::wstring, KvCoefficientPtr> m_steps;
};
