#pragma once

#include "RunShapeParameters.h"
#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"

#include <cstdint>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

class KvCoefficient;
class StreamMessage;
using CoefficientSampleList = std::vector<SmartCountedPtr<StreamMessage>>;

// What the coefficients ask of the test engine and the steps above this folder: whether there is a
// current test, its load direction and step count, and the evaluation of value texts against the
// current run's results and the test variables. Height mode is asked through CurrentTestQuery. The
// engine installs its implementation at start-up; until then there is no current test and only plain
// numbers evaluate. GUI thread only.
class CoefficientTestContext {
public:
    CoefficientTestContext() = default;
    CoefficientTestContext(const CoefficientTestContext&) = delete;
    CoefficientTestContext& operator=(const CoefficientTestContext&) = delete;
    virtual ~CoefficientTestContext();

    virtual bool hasCurrentTest() const;
    // +1 pull, -1 push, 0 without a test.
    virtual std::int32_t loadDirection() const;
    // The number of steps of the current test; 0 without a test.
    virtual std::int32_t stepCount() const;
    // The step number of the current test's data step; 0 without a data step or without a test.
    virtual std::int32_t dataStepNumber() const;

    // Whether a value text can be looked up: a number, the not-set mark, empty, a numeric test variable
    // or a result of the current run. By default only texts that are no formula.
    virtual bool isEvaluableText(const std::wstring& text) const;
    // The number of a value, variable or formula text; throws BaseException
    // "lookupFormulaValueAsDouble - failed" when it has none.
    virtual double lookupFormulaValueAsDouble(const std::wstring& text) const;
    // The value of the coefficient's formula text (its value field's extraStr); throws BaseException
    // "Cannot find formula / variable '" when the text has no value.
    virtual double evaluateCoefficientValue(const KvCoefficient& coefficient) const;

    // ---- The run curve and the runs, for the scope resolution ----
    // A sample channel (1 fd, 2 load, 3 seconds, 7 e2) at a fractional index; false by default.
    virtual bool sampleValueAt(const CoefficientSampleList& samples, std::int32_t channel, double index,
                               double& value) const;
    // The first fractional index where the channel reaches the value; -1 and false by default.
    virtual bool findCrossing(const CoefficientSampleList& samples, std::int32_t channel, double value,
                              double& index) const;
    // A stress or strain conversion over the run's shape; 1e12 by default.
    virtual double convertShape(ShapeConversion which, double value, const RunShapeParameters& shape) const;
    // A run of the current test with that id.
    virtual bool runExists(const ZendalDataGuid& runId) const;
    // That run's newest result coefficient whose display name matches; empty by default.
    virtual SmartCountedPtr<KvCoefficient> runCoefficientByName(const ZendalDataGuid& runId,
                                                                const std::wstring& name) const;
    // The run the run list selects; an empty id when none.
    virtual ZendalDataGuid selectedRunId() const;
    // The current test's data step coefficients in order; nothing without a data step.
    virtual std::optional<std::vector<SmartCountedPtr<KvCoefficient>>> dataStepCoefficientList() const;
    // Walks what the data step coefficient with the label depends on; true when the walk fails (it nests
    // deeper than a loop-free definition can).
    virtual bool dependencyWalkFails(const std::wstring& label) const;

    // ---- The current test's sample step ----
    // Whether its sample step gives a cross-section, a gauge length and its whole shape geometry from
    // its own dimensions; false without a test or sample step.
    virtual bool sampleStepHasCrossSection() const;
    virtual bool sampleStepHasGaugeLength() const;
    virtual bool sampleStepHasShapeGeometry() const;

    // ---- The results of a run ----
    // The value text of the parameter with that key in the current test's second template step; none
    // without a test, with fewer than two template steps or when that step has no such parameter.
    virtual std::optional<std::wstring> templateParameterText(const std::wstring& key) const;
    // The value text of the run's newest coefficient with that key; none without such a run or coefficient.
    virtual std::optional<std::wstring> runCoefficientText(const ZendalDataGuid& runId,
                                                           const std::wstring& key) const;
    // A test variable as a number, or else as a text; none when the test has no such variable.
    virtual std::optional<double> variableValue(const std::wstring& name) const;
    virtual std::optional<std::wstring> variableText(const std::wstring& name) const;
    // Whether the step at that index of the current test is an ask step, and the field name it asks for.
    virtual bool isAskStep(std::int32_t stepIndex) const;
    virtual std::optional<std::wstring> askStepFieldName(std::int32_t stepIndex) const;

    // ---- The spring results' line fit ----
    // The engine's orthogonal line fit of the points (slope and centroid); false by default.
    virtual bool fitLineSlope(std::int32_t count, const float* x, const float* y, double& slope, double& meanX,
                              double& meanY) const;

    // The installed context (a test double first, ZendalInstanceSeam), else the built-in one.
    static const CoefficientTestContext& current();
    // Installs the engine's context; null goes back to the built-in one. It must outlive its use.
    static void install(const CoefficientTestContext* context,
                        std::source_location where = std::source_location::current());
};
