#include "CurrentTestQueries.h"

#include "KvTest.h"

#include <algorithm>

bool CurrentTestQueries::hasCurrentTest() const {
    return static_cast<bool>(gKvTestPtr);
}

std::int32_t CurrentTestQueries::stepCount() const {
    return gKvTestPtr ? static_cast<std::int32_t>(gKvTestPtr->steps().size()) : 0;
}

namespace {

// The first sample step of the current test, or null.
const KvTestStep* SampleStep() {
    if (!gKvTestPtr)
        return nullptr;
    for (const KvTestStepPtr& step : gKvTestPtr->steps())
        if (step->className() == L"KvSampleStep")
            return step.get();
    return nullptr;
}

} // namespace

bool CurrentTestQueries::sampleStepHasCrossSection() const {
    const KvTestStep* step = SampleStep();
    return step && step->hasCrossSection({});
}

bool CurrentTestQueries::sampleStepHasGaugeLength() const {
    const KvTestStep* step = SampleStep();
    return step && step->hasGaugeLength({});
}

bool CurrentTestQueries::sampleStepHasShapeGeometry() const {
    const KvTestStep* step = SampleStep();
    KvTestStep::ShapeValues geometry;
    return step && step->collectShapeGeometry(geometry);
}

std::vector<KvCoefficientPtr> CurrentTestQueries::dataStepCoefficients() const {
    if (!gKvTestPtr)
        return {};
    return gKvTestPtr->dataStepCoefficients().value_or(std::vector<KvCoefficientPtr>{});
}

bool CurrentTestQueries::hasCurrentRun() const {
    return gKvTestPtr && gKvTestPtr->currentRun();
}

KvRunPtr CurrentTestQueries::findRun(const ZendalDataGuid& runId) {
    if (!gKvTestPtr)
        return {};
    const std::vector<KvRunPtr>& runs = gKvTestPtr->runs();
    const auto found = std::find_if(runs.begin(), runs.end(),
                                    [&runId](const KvRunPtr& run) { return run->runId() == runId; });
    if (!runId.isEmpty() && found != runs.end())
        return *found;
    return gKvTestPtr->currentRun();
}

bool CurrentTestQueries::hasRun(const ZendalDataGuid& runId) const {
    return static_cast<bool>(findRun(runId));
}

std::optional<TestEngineAccess::RunCoefficient> CurrentTestQueries::findRunCoefficient(const ZendalDataGuid& runId,
                                                                                       const std::wstring& name) const {
    const KvRunPtr run = findRun(runId);
    if (!run)
        return std::nullopt;
    const KvCoefficientPtr coefficient = run->findCoefficientByName(name);
    if (!coefficient)
        return std::nullopt;
    return RunCoefficient{coefficient->valueHolder(), coefficient->getPassTolerances()};
}

bool CurrentTestQueries::getVariableValue(const std::wstring& name, double& value) const {
    if (!gKvTestPtr)
        return false;
    const std::vector<std::wstring>& names = gKvTestPtr->variableNameList();
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end() || !gKvTestPtr->variableTexts()[static_cast<std::size_t>(found - names.begin())].empty())
        return false;
    value = gKvTestPtr->variableValues()[static_cast<std::size_t>(found - names.begin())];
    return true;
}

void CurrentTestQueries::installForProduct() {
    static CurrentTestQueries queries;
    CoefficientTestContext::install(&queries);
    TestEngineAccess::install(&queries);
}
