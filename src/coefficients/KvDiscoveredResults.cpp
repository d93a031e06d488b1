/*
 * Fills in run results that come from test variables, operator answers and sample numbering. The
 * calculated result looks its label up as a variable in the current test, and can keep a value
 * held earlier instead. The answer result ties itself to an ask step of the test and takes its
 * label from there. The cycle count is tallied from the samples alone. The first two depend on
 * CoefficientTestContext::current(), so the right test must be current when they run.
 */
#include "CoefficientTestContext.h"
#include "KvAnswerDiscoveredCoefficient.h"
#include "KvCalcDiscoveredCoefficient.h"
#include "KvNumberOfCyclesDiscoveredCoefficient.h"
#include "KvScope.h"
#include "StreamMessage.h"

#include <algorithm>
#include <array>

namespace {

// Turns the lack of a current test into a null pointer error naming KvTest, before the context is
// asked for variables.
const CoefficientTestContext& RequireTest() {
    const CoefficientTestContext& test = CoefficientTestContext::current();
    if (!test.hasCurrentTest())
        ThrowNullCountedPointer("operator->() NULL PTR", 56, "KvTest");
    return test;
}

} // namespace

KvCalcDiscoveredCoefficient::KvCalcDiscoveredCoefficient() {
    setFormats(L"ListIdUnitsScalar", L"", 3);
}

// The label is also the variable name that takeVariable looks up, so changing it changes where the
// value comes from.
KvCalcDiscoveredCoefficient::KvCalcDiscoveredCoefficient(const std::wstring& label) {
    clearTolerances();
    setLabel(label);
}

// A numeric variable wins over a text one of the same name. A text value also sets the text type
// to 0. If neither exists, the previous value and the result index stay as they were.
void KvCalcDiscoveredCoefficient::takeVariable(bool setsResultIndex) {
    const CoefficientTestContext& test = RequireTest();
    const std::wstring name = label();
    if (const std::optional<double> number = test.variableValue(name)) {
        valueHolder()->setDouble(*number);
    } else if (const std::optional<std::wstring> text = test.variableText(name)) {
        valueHolder()->fromWideString(*text);
        valueHolder()->setTextType(0);
    } else {
        return;
    }
    if (setsResultIndex)
        setResultIndex(0.0);
}

void KvCalcDiscoveredCoefficient::computeResult(const ZendalDataGuid&, const CoefficientSampleList&) {
    takeVariable(true);
}

// Without samples there is no position for a result index to point at, so it is left untouched.
void KvCalcDiscoveredCoefficient::computeWithoutSamples(const ZendalDataGuid&) {
    takeVariable(false);
}

void KvCalcDiscoveredCoefficient::computeKeeping(const ZendalDataGuid& runId, const CoefficientSampleList& samples,
                                                 const SmartCountedPtr<KvCoefficient>& held) {
    // The held text is read only when the held result is defined; otherwise an empty string is
    // passed, which the overload below ignores.
    const bool undefined = held->isUndefined();
    computeKeeping(runId, samples, undefined, undefined ? std::wstring() : held->valueHolder()->toWideString());
}

void KvCalcDiscoveredCoefficient::computeKeeping(const ZendalDataGuid& runId, const CoefficientSampleList& samples,
                                                 bool heldUndefined, const std::wstring& heldText) {
    // A held text of 12.5 is put back as it is: the variable is not looked up and the result index
    // does not change.
    if (heldUndefined)
        computeResult(runId, samples);
    else
        valueHolder()->fromWideString(heldText);
}

// The clone's value is overwritten, so the answer held here does not travel with the copy.
KvCoefficient* KvAnswerDiscoveredCoefficient::duplicate() const {
    KvCoefficient* copy = clone();
    copy->valueHolder()->fromWideString(L"");
    return copy;
}

// Leaves both direction arguments unchanged and uses the call to refresh the label from the ask
// step's field name.
void KvAnswerDiscoveredCoefficient::applyLoadDirection(std::int32_t&, std::int32_t&) {
    const CoefficientTestContext& test = CoefficientTestContext::current();
    if (!test.hasCurrentTest())
        return;
    const KvScopePtr start = getStartScope();
    // Scope step numbers start at 1 and the test's step indexes at 0, so step 3 is looked up at
    // index 2. The -1 stands for a scope that does not name a single step.
    const std::int32_t stepNo = start && start->hasStepNoAlone() ? start->stepNumber() : -1;
    if (stepNo == -1 || stepNo - 1 < 0 || stepNo - 1 >= test.stepCount() || !test.isAskStep(stepNo - 1))
        return;
    if (const std::optional<std::wstring> fieldName = test.askStepFieldName(stepNo - 1))
        setLabel(*fieldName);
}

// Prefers the first ask step that no answer result in the data step list has claimed, and falls
// back to the requested step when there is none. With ask steps at indexes 2 and 4 and step 3
// taken, the scope is set to step 5.
void KvAnswerDiscoveredCoefficient::setScopeStepNo(std::int32_t index, std::int32_t stepNo) {
    const CoefficientTestContext& test = CoefficientTestContext::current();
    if (!test.hasCurrentTest())
        return KvCoefficient::setScopeStepNo(index, stepNo);
    const auto dataStep = test.dataStepCoefficientList();
    // Candidates are 1-based step numbers, as in the scopes they are compared with. Without a data
    // step list nothing counts as taken.
    const auto taken = [&](std::int32_t candidate) {
        if (!dataStep)
            return false;
        return std::any_of(dataStep->begin(), dataStep->end(), [&](const SmartCountedPtr<KvCoefficient>& other) {
            if (!other || !dynamic_cast<const KvAnswerDiscoveredCoefficient*>(other.get()))
                return false;
            const KvScopePtr scope = other->getScope(index);
            return scope && scope->stepNumber() == candidate;
        });
    };
    for (std::int32_t i = 1; i < test.stepCount(); ++i)
        if (test.isAskStep(i) && !taken(i + 1))
            return KvCoefficient::setScopeStepNo(index, i + 1);
    KvCoefficient::setScopeStepNo(index, stepNo);
}

// The result is the largest number of samples sharing one m_sn: the sequence 0, 1, 0, 1, 0 gives
// 3. An empty list gives 1.
void KvNumberOfCyclesDiscoveredCoefficient::computeResult(const ZendalDataGuid&,
                                                          const CoefficientSampleList& samples) {
    std::array<std::int32_t, 100> counters{};
    for (const SmartCountedPtr<StreamMessage>& sample : samples)
        if (sample->m_sn >= 0 && sample->m_sn <= 99)
            ++counters[static_cast<std::size_t>(sample->m_sn)];
    valueHolder()->fromInt(std::max(1, *std::max_element(counters.begin(), counters.end())));
}

// A cycle count cannot be negative, so a limit of -1 is refused before the base check runs. Empty
// and unset limits are passed over.
bool KvNumberOfCyclesDiscoveredCoefficient::isValidWithTolerances() const {
    if (toleranceCount() == 2)
        for (std::int32_t i = 0; i < 2; ++i) {
            const std::wstring text = getTolerance(i)->toWideString();
            if (!text.empty() && text != kUnsetValueText && getTolerance(i)->toDouble() < 0)
                return false;
        }
    return KvCoefficient::isValidWithTolerances();
}
