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
// unchanged. Each matched name is held once, as a number; a run keeps its coefficients by that number.
// GUI thread only.
class RunCoefficientIndex {
public:
    // A label worked out once for lookups in many runs.
    struct Key {
        std::int32_t name = -1;
        const KvCoefficientPtr* step = nullptr;
    };

    explicit RunCoefficientIndex(const KvTest& test);

    // The coefficient standing for `label` in run `runIndex` of the test; empty when none.
    KvCoefficientPtr find(std::size_t runIndex, const std::wstring& label) const;
    Key key(const std::wstring& label) const;
    // The same through the label's key; null when none. Points into the run's or the step's list.
    const KvCoefficientPtr* find(std::size_t runIndex, const Key& key) const;
    // The run's number (KvRun::getRunNo) when the index was built.
    std::int32_t runNo(std::size_t runIndex) const { return m_runNos.at(runIndex); }

private:
    std::int32_t nameOf(const std::wstring& label, std::int32_t guess);

    std::unordered_map<std::wstring, std::int32_t> m_names;
    std::vector<const std::wstring*> m_nameTexts;
    // Whether the name, taken as a label, matches itself (KvRun::matchedName).
    std::vector<bool> m_selfMatched;
    std::vector<std::vector<const KvCoefficientPtr*>> m_runs;
    std::vector<std::int32_t> m_runNos;
    std::unordered_map<std::wstring, const KvCoefficientPtr*> m_steps;
};
