#include "CurrentTestQueries.h"

#include "KvTest.h"
#include "SampleIntake.h"

#include <algorithm>

bool CurrentTestQueries::hasCurrentTest() const {
    return static_cast<bool>(gKvTestPtr);
}

std::int32_t CurrentTestQueries::loadDirection() const {
    return gKvTestPtr ? gKvTestPtr->loadDirection() : 0;
}

bool CurrentTestQueries::isCurrentTestInHeightMode() const {
    return gKvTestPtr && gKvTestPtr->isHeightMode();
}

std::int32_t CurrentTestQueries::stepCount() const {
    return gKvTestPtr ? static_cast<std::int32_t>(gKvTestPtr->steps().size()) : 0;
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
    return gKvTestPtr && gKvTestPtr->getVariableValue(name, value);
}

bool CurrentTestQueries::hasAskFieldName(const std::wstring& name) const {
    return gKvTestPtr && gKvTestPtr->isAskFieldName(name);
}

std::int32_t CurrentTestQueries::askAnswerIndex(const std::wstring& name) const {
    return AskAnswerIndex(name);
}

std::wstring CurrentTestQueries::askAnswerText(const std::wstring& name) const {
    return AskAnswerText(name);
}

void CurrentTestQueries::HandleHardwareErrorDuringTest(const StreamMessagePtr& sample) {
    ::HandleHardwareErrorDuringTest(sample);
}

void CurrentTestQueries::installForProduct() {
    static CurrentTestQueries queries;
    CoefficientTestContext::install(&queries);
    TestEngineAccess::install(&queries);
    CurrentTestQuery::install(&queries);
}
