#include "RunCoefficientIndex.h"

#include "KvTest.h"

#include <utility>

RunCoefficientIndex::RunCoefficientIndex(const KvTest& test) {
    const std::vector<KvRunPtr>& runs = test.runs();
    m_runs.resize(runs.size());
    m_runNos.reserve(runs.size());
    // Runs mostly list their coefficients in the same order: the name at the same place in the run
    // before is tried first, a comparison in place of a hash.
    std::vector<std::int32_t> previous;
    std::vector<std::int32_t> current;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::vector<KvCoefficientPtr>& coefficients = std::as_const(*runs[i]).coefficients();
        std::vector<const KvCoefficientPtr*>& byName = m_runs[i];
        const KvCoefficientPtr* runNo = nullptr;
        current.clear();
        for (std::size_t j = 0; j < coefficients.size(); ++j) {
            const KvCoefficientPtr& coefficient = coefficients[j];
            const std::int32_t name = nameOf(coefficient->label(), j < previous.size() ? previous[j] : -1);
            current.push_back(name);
            if (static_cast<std::size_t>(name) >= byName.size())
                byName.resize(static_cast<std::size_t>(name) + 1, nullptr);
            // Later coefficients overwrite earlier ones: the last of a name wins, as in the reverse walk.
            byName[static_cast<std::size_t>(name)] = &coefficient;
            // The run's number as KvRun::getRunNo reads it: the last coefficient of that id.
            if (coefficient->getCoefficientId().text() == L"CoefRunNo")
                runNo = &coefficient;
        }
        previous.swap(current);
        m_runNos.push_back(runNo ? (*runNo)->valueHolder()->toInt() : 0);
    }
    const KvTestStep* const dataStep = test.findDataStep();
    for (const KvTestStepPtr& step : test.steps()) {
        if (step.get() == dataStep)
            continue;
        for (const KvCoefficientPtr& coefficient : step->inputCoefficients())
            m_steps.emplace(coefficient->label(), &coefficient);
    }
}

std::int32_t RunCoefficientIndex::nameOf(const std::wstring& label, std::int32_t guess) {
    // A label equal to a name that matches itself has that name.
    if (guess >= 0 && m_selfMatched[static_cast<std::size_t>(guess)] &&
        *m_nameTexts[static_cast<std::size_t>(guess)] == label)
        return guess;
    const auto [found, added] =
        m_names.emplace(KvRun::matchedName(label), static_cast<std::int32_t>(m_nameTexts.size()));
    if (added) {
        m_nameTexts.push_back(&found->first);
        m_selfMatched.push_back(KvRun::matchedName(found->first) == found->first);
    }
    return found->second;
}

RunCoefficientIndex::Key RunCoefficientIndex::key(const std::wstring& label) const {
    Key key;
    if (const auto found = m_names.find(KvRun::matchedName(label)); found != m_names.end())
        key.name = found->second;
    if (const auto found = m_steps.find(label); found != m_steps.end())
        key.step = found->second;
    return key;
}

const KvCoefficientPtr* RunCoefficientIndex::find(std::size_t runIndex, const Key& key) const {
    if (runIndex < m_runs.size() && key.name >= 0) {
        const std::vector<const KvCoefficientPtr*>& run = m_runs[runIndex];
        if (static_cast<std::size_t>(key.name) < run.size() && run[static_cast<std::size_t>(key.name)])
            return run[static_cast<std::size_t>(key.name)];
    }
    return key.step;
}

KvCoefficientPtr RunCoefficientIndex::find(std::size_t runIndex, const std::wstring& label) const {
    const KvCoefficientPtr* const found = find(runIndex, key(label));
    return found ? *found : KvCoefficientPtr();
}
