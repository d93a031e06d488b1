#include "RunCoefficientIndex.h"

#include "KvTest.h"

RunCoefficientIndex::RunCoefficientIndex(const KvTest& test) {
    const std::vector<KvRunPtr>& runs = test.runs();
    m_runs.resize(runs.size());
    m_runNos.reserve(runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        m_runNos.push_back(runs[i]->getRunNo());
        // Later coefficients overwrite earlier ones: the last of a name wins, as in the reverse walk.
        for (const KvCoefficientPtr& coefficient : runs[i]->coefficients())
            m_runs[i][KvRun::matchedName(coefficient->label())] = coefficient;
    }
    const KvTestStep* const dataStep = test.findDataStep();
    for (const KvTestStepPtr& step : test.steps()) {
        if (step.get() == dataStep)
            continue;
        for (const KvCoefficientPtr& coefficient : step->inputCoefficients())
            m_steps.emplace(coefficient->label(), coefficient);
    }
}

KvCoefficientPtr RunCoefficientIndex::find(std::size_t runIndex, const std::wstring& label) const {
    return find(runIndex, KvRun::matchedName(label), label);
}

KvCoefficientPtr RunCoefficientIndex::find(std::size_t runIndex, const std::wstring& matched,
                                           const std::wstring& label) const {
    if (runIndex < m_runs.size()) {
        const auto& run = m_runs[runIndex];
        if (const auto found = run.find(matched); found != run.end())
            return found->second;
    }
    if (const auto found = m_steps.find(label); found != m_steps.end())
        return found->second;
    return {};
}
