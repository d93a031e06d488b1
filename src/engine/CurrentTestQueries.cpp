/*
 * Answers questions about the current test, its steps and its runs for code that knows only the
 * query interfaces. The test is looked up through gKvTestPtr at the time of each question, and
 * without one the answer is a neutral false, 0, empty pointer or nullopt. installForProduct puts
 * one static object behind three interfaces and a second one behind the runs' interface. The
 * evaluation of value texts at the end goes through a separately installed lookup, with the base
 * class answering while there is none.
 */
#include "CurrentTestQueries.h"

#include "BaseException.h"
#include "ControllerPreparation.h"
#include "CurrentTestOfRuns.h"
#include "KvCoefficient.h"
#include "KvTest.h"
#include "LineFit.h"
#include "RunCurve.h"
#include "SampleIntake.h"
#include "SharedMemoryLog.h"
#include "StepRoles.h"
#include "ZendalSeamRegistry.h"
#include "ZendiTextConversion.h"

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

// The answer 0 covers both no test and a test without a data step.
std::int32_t CurrentTestQueries::dataStepNumber() const {
    const KvTestStep* const dataStep = gKvTestPtr ? gKvTestPtr->findDataStep() : nullptr;
    return dataStep ? dataStep->stepNumber() : 0;
}

namespace {

KvTestStepPtr SampleStep() {
    return gKvTestPtr ? gKvTestPtr->findSampleStep() : KvTestStepPtr();
}

} // namespace

bool CurrentTestQueries::sampleStepHasCrossSection() const {
    const KvTestStepPtr step = SampleStep();
    return step && step->hasCrossSection({});
}

bool CurrentTestQueries::sampleStepHasGaugeLength() const {
    const KvTestStepPtr step = SampleStep();
    return step && step->hasGaugeLength({});
}

bool CurrentTestQueries::sampleStepHasShapeGeometry() const {
    const KvTestStepPtr step = SampleStep();
    // Only the yes or no is wanted; the collected values are dropped with this local.
    KvTestStep::ShapeValues geometry;
    return step && step->collectShapeGeometry(geometry);
}

bool CurrentTestQueries::hasCurrentRun() const {
    return gKvTestPtr && gKvTestPtr->currentRun();
}

// An empty id, or one that no run has, falls back to the current run, so the result can be another
// run than the one asked for. RunWithId has no such fallback; use that one where an unknown id
// must be noticed.
KvRunPtr CurrentTestQueries::findRun(const ZendalDataGuid& runId) {
    if (!gKvTestPtr)
        return {};
    if (KvRunPtr found = runId.isEmpty() ? KvRunPtr() : gKvTestPtr->findRunById(runId))
        return found;
    return gKvTestPtr->currentRun();
}

// Also true for an unknown id while there is a current run, because of the fallback in findRun.
// runExists tells whether the id itself is known.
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

// Without a test the && stops before the call, and value keeps what the caller put there.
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

// The leading :: in the body picks the free function of the same name; without it the method would
// call itself without end.
void CurrentTestQueries::HandleHardwareErrorDuringTest(const StreamMessagePtr& sample) {
    ::HandleHardwareErrorDuringTest(sample);
}

void CurrentTestQueries::beginSampleBatch() {
    SampleIntake::instance().beginBatch();
}

void CurrentTestQueries::initialiseController() {
    InitializeController();
}

namespace {

// The strict lookup: an id that is not found gives an empty pointer, never the current run.
KvRunPtr RunWithId(const ZendalDataGuid& runId) {
    return gKvTestPtr ? gKvTestPtr->findRunById(runId) : KvRunPtr();
}

// What the coefficient with the label refers to, depth first; false past a nesting of 10.
bool WalkDependencies(const std::vector<KvCoefficientPtr>& coefficients, const std::wstring& label,
                      std::int32_t depth) {
    // The first label is at depth 0, so a chain of 11 labels passes and a twelfth, at depth 11,
    // fails. This limit is also what ends a cycle: with A referring to B and B to A, the walk goes
    // back and forth until depth 11 and then answers false.
    if (depth > 10) {
        SharedMemoryLog::instance().write(L"exceeded call depth\n");
        return false;
    }
    for (const KvCoefficientPtr& coefficient : coefficients) {
        if (coefficient->label() != label)
            continue;
        std::vector<std::wstring> references;
        for (std::int32_t i = 0; i < coefficient->anchorReferenceCount(); ++i)
            references.push_back(coefficient->anchorReferenceName(i));
        // Empty slope ids are left out, as each would otherwise be walked as a label of its own.
        for (const std::wstring& slope : {coefficient->getSlopeId(), coefficient->getSlopeId2()})
            if (!slope.empty())
                references.push_back(slope);
        // The first failing branch ends the whole walk, since every caller up the chain returns
        // false at once.
        for (const std::wstring& reference : references)
            if (!WalkDependencies(coefficients, reference, depth + 1))
                return false;
        // Only the first coefficient with the label is followed; later ones with the same label
        // are not looked at.
        return true;
    }
    // A label that no coefficient has ends its branch without a failure, so a reference to an
    // unknown name does not make the walk fail.
    return true;
}

} // namespace

bool CurrentTestQueries::sampleValueAt(const CoefficientSampleList& samples, std::int32_t channel, double index,
                                       double& value) const {
    return RunSampleValueAt(samples, channel, index, value);
}

bool CurrentTestQueries::findCrossing(const CoefficientSampleList& samples, std::int32_t channel, double value,
                                      double& index) const {
    return RunFindCrossing(samples, channel, value, index);
}

double CurrentTestQueries::convertShape(ShapeConversion which, double value, const RunShapeParameters& shape) const {
    return ConvertShape(which, value, shape);
}

bool CurrentTestQueries::runExists(const ZendalDataGuid& runId) const {
    return static_cast<bool>(RunWithId(runId));
}

KvCoefficientPtr CurrentTestQueries::runCoefficientByName(const ZendalDataGuid& runId, const std::wstring& name) const {
    const KvRunPtr run = RunWithId(runId);
    return run ? run->findCoefficientByName(name) : KvCoefficientPtr();
}

// With several runs selected the first in the test's order is given; the empty id means no
// selected run or no test.
ZendalDataGuid CurrentTestQueries::selectedRunId() const {
    if (gKvTestPtr)
        for (const KvRunPtr& run : gKvTestPtr->runs())
            if (run->isSelected())
                return run->runId();
    return {};
}

std::optional<std::vector<KvCoefficientPtr>> CurrentTestQueries::dataStepCoefficientList() const {
    if (!gKvTestPtr)
        return std::nullopt;
    return gKvTestPtr->dataStepCoefficients();
}

// True means failure. The cast gives null when there is no data step or when it does not implement
// DataStepDependencies; the coefficient list is then walked here instead.
bool CurrentTestQueries::dependencyWalkFails(const std::wstring& label) const {
    // The data step walks its own links when it can.
    if (gKvTestPtr)
        if (auto* const walker = dynamic_cast<DataStepDependencies*>(gKvTestPtr->findDataStep())) {
            bool failed = false;
            walker->collectDependencies(label, failed);
            return failed;
        }
    const std::optional<std::vector<KvCoefficientPtr>> coefficients = dataStepCoefficientList();
    // WalkDependencies answers true for success, hence the negation. Without a coefficient list
    // there is nothing to walk, and that does not count as a failure.
    return coefficients && !WalkDependencies(*coefficients, label, 0);
}

// ---- The results' view ----

namespace {

// The index is a position in steps() counted from 0: with three steps, 0 to 2 give a step, and -1
// or 3 an empty pointer. The negative test has to come before the cast to size_t, which would turn
// -1 into a huge index.
KvTestStepPtr StepAt(std::int32_t index) {
    if (!gKvTestPtr || index < 0 || index >= static_cast<std::int32_t>(gKvTestPtr->steps().size()))
        return {};
    return gKvTestPtr->steps()[static_cast<std::size_t>(index)];
}

// Keeps a missing coefficient (nullopt) apart from one whose text is merely empty.
std::optional<std::wstring> ValueText(const KvCoefficientPtr& coefficient) {
    if (!coefficient)
        return std::nullopt;
    return coefficient->valueHolder()->toWideString();
}

} // namespace

std::optional<std::wstring> CurrentTestQueries::templateParameterText(const std::wstring& key) const {
    // The parameters are read from the second template step, so two must exist before index 1 is
    // used.
    if (!gKvTestPtr || gKvTestPtr->templateSteps().size() < 2)
        return std::nullopt;
    return ValueText(gKvTestPtr->templateSteps()[1]->findCoefficient(key));
}

std::optional<std::wstring> CurrentTestQueries::runCoefficientText(const ZendalDataGuid& runId,
                                                                   const std::wstring& key) const {
    const KvRunPtr run = RunWithId(runId);
    return run ? ValueText(run->findCoefficientById(key)) : std::nullopt;
}

std::optional<double> CurrentTestQueries::variableValue(const std::wstring& name) const {
    double value = 0.0;
    // A name the test does not know gives nullopt, so the 0.0 above is not mistaken for a value.
    if (!gKvTestPtr || !gKvTestPtr->getVariableValue(name, value))
        return std::nullopt;
    return value;
}

std::optional<std::wstring> CurrentTestQueries::variableText(const std::wstring& name) const {
    // Filled in place: asked of every result at every computation of a run's results.
    std::optional<std::wstring> text(std::in_place);
    // The optional was made holding an empty string because *text may be written only when it has
    // a value. On failure that string is dropped and nullopt returned.
    if (!gKvTestPtr || !gKvTestPtr->getVariableText(name, *text))
        return std::nullopt;
    return text;
}

// The kind is told by the class name text, so a step that reports a different name is not an ask
// step here, even if its class were derived from one.
bool CurrentTestQueries::isAskStep(std::int32_t stepIndex) const {
    const KvTestStepPtr step = StepAt(stepIndex);
    return step && step->className() == L"KvAskStep";
}

std::optional<std::wstring> CurrentTestQueries::askStepFieldName(std::int32_t stepIndex) const {
    // This check also covers the index, so the pointer from StepAt below can be used without
    // another test.
    if (!isAskStep(stepIndex))
        return std::nullopt;
    return ValueText(StepAt(stepIndex)->findCoefficient(L"CoefFieldName"));
}

bool CurrentTestQueries::fitLineSlope(std::int32_t count, const float* x, const float* y, double& slope,
                                      double& meanX, double& meanY) const {
    return FitLineSlope(count, x, y, slope, meanX, meanY);
}

namespace {

// The runs' questions go to whichever test is current at the time of asking.
class CurrentTestOfTheRuns : public CurrentTestOfRuns {
public:
    bool hasCurrentTest() const override { return static_cast<bool>(gKvTestPtr); }
    std::optional<std::vector<KvCoefficientPtr>> dataStepCoefficients() const override {
        return gKvTestPtr ? gKvTestPtr->dataStepCoefficients() : std::nullopt;
    }
    std::vector<std::wstring> variableNames() const override {
        return gKvTestPtr ? gKvTestPtr->variableNames() : std::vector<std::wstring>();
    }
    void flagAllRunsChanged() override {
        if (gKvTestPtr)
            gKvTestPtr->flagAllRunsChanged();
    }
};

} // namespace

// The two objects are static because CurrentTestOfRuns keeps only the pointer it is given, so they
// must outlive the questions asked later. Calling this again installs the same two objects.
void CurrentTestQueries::installForProduct() {
    static CurrentTestQueries queries;
    static CurrentTestOfTheRuns runsTest;
    CoefficientTestContext::install(&queries);
    TestEngineAccess::install(&queries);
    CurrentTestQuery::install(&queries);
    CurrentTestOfRuns::install(&runsTest);
}

// ---- The value texts' evaluation ----

namespace {

// Not owned: the lookup must stay alive until another one or null is installed.
const CurrentTestQueries::ValueLookup* gValueLookup = nullptr;

const ZendalSeamRegistry::Declaration kValueLookupSeam("CurrentTestQueries::installValueLookup",
                                                       [] { return gValueLookup != nullptr; });

} // namespace

// Null hands the evaluation back to the base class.
void CurrentTestQueries::installValueLookup(const ValueLookup* lookup, std::source_location where) {
    gValueLookup = lookup;
    kValueLookupSeam.recordInstall(where);
}

bool CurrentTestQueries::isEvaluableText(const std::wstring& text) const {
    // Asked before any lookup: without a test a name is simply not evaluable.
    if (!gValueLookup || !hasCurrentTest())
        return CoefficientTestContext::isEvaluableText(text);
    return gValueLookup->canLookup(text);
}

// Unlike isEvaluableText, this does not check for a current test; the installed lookup is asked in
// any case. Whatever the lookup throws leaves here as a BaseException, so callers need to catch
// only that type.
double CurrentTestQueries::lookupFormulaValueAsDouble(const std::wstring& text) const {
    if (!gValueLookup)
        return CoefficientTestContext::lookupFormulaValueAsDouble(text);
    try {
        return gValueLookup->lookup(text);
    } catch (const BaseException&) {
        // Keeps the lookup's own message; without this clause the one below would replace it with
        // the general text.
        throw;
    } catch (...) {
        throw BaseException("lookupFormulaValueAsDouble - failed", __FILE__, __LINE__);
    }
}

double CurrentTestQueries::evaluateCoefficientValue(const KvCoefficient& coefficient) const {
    if (!gValueLookup)
        return CoefficientTestContext::evaluateCoefficientValue(coefficient);
    // What is evaluated is the holder's extra text, not its value. It is read outside the try
    // block, so an exception thrown while reading it is not reported as a formula that was not
    // found.
    const std::wstring text = coefficient.valueHolder()->extraStr();
    try {
        return gValueLookup->evaluate(text);
    } catch (const BaseException&) {
        throw;
    } catch (...) {
        // The fixed message ends with an opening quote and the closing one is added here: for the
        // text Width this part is Width'. The wide text becomes UTF-8 because the exception takes
        // narrow characters.
        const std::string named = Vantrel::Text::ToUtf8(text) + "'";
        throw BaseException("Cannot find formula / variable '", __FILE__, __LINE__, named.c_str());
    }
}
