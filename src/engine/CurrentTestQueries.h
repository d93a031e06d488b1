#pragma once

#include "CoefficientTestContext.h"
#include "CurrentTestQuery.h"
#include "KvRun.h"
#include "TestEngineAccess.h"

#include <cstdint>
#include <optional>
#include <source_location>
#include <string>

// The answers about the current test (gKvTestPtr) that the coefficients, the editors and the stand
// hardware ask below this folder: whether there is one, its load direction, height mode and step count,
// its runs, its number variables and ask fields; and the intake of every drained sample. Installed once
// at start-up (installForProduct). GUI thread only.
class CurrentTestQueries : public CoefficientTestContext, public TestEngineAccess, public CurrentTestQuery {
public:
    // Its runs' names move RunNamesCount (KvRun::lookupChanged, KvCoefficient's naming, the current
    // test put in place).
    CurrentTestQueries() : TestEngineAccess(CountsNames{}) {}

    // ---- The coefficients' and editors' view ----
    bool hasCurrentTest() const override;
    // 0 without a test.
    std::int32_t loadDirection() const override;
    std::int32_t stepCount() const override;
    std::int32_t dataStepNumber() const override;

    // ---- The coefficients' view of the run curve and the runs ----
    bool sampleValueAt(const CoefficientSampleList& samples, std::int32_t channel, double index,
                       double& value) const override;
    bool findCrossing(const CoefficientSampleList& samples, std::int32_t channel, double value,
                      double& index) const override;
    double convertShape(ShapeConversion which, double value, const RunShapeParameters& shape) const override;
    bool runExists(const ZendalDataGuid& runId) const override;
    KvCoefficientPtr runCoefficientByName(const ZendalDataGuid& runId, const std::wstring& name) const override;
    // Until the run list answers it: the first run whose first selection flag is set.
    ZendalDataGuid selectedRunId() const override;
    std::optional<std::vector<KvCoefficientPtr>> dataStepCoefficientList() const override;
    // Until the data step walks its own: the anchors and slope ids by label, failing ("exceeded call
    // depth\n" in the debug log) below a nesting of 10.
    bool dependencyWalkFails(const std::wstring& label) const override;
    bool isCurrentTestInHeightMode() const override;
    bool sampleStepHasCrossSection() const override;
    bool sampleStepHasGaugeLength() const override;
    bool sampleStepHasShapeGeometry() const override;
    // ---- The results' view of the test, its runs, variables and ask steps ----
    std::optional<std::wstring> templateParameterText(const std::wstring& key) const override;
    // By the run's exact id.
    std::optional<std::wstring> runCoefficientText(const ZendalDataGuid& runId, const std::wstring& key) const override;
    std::optional<double> variableValue(const std::wstring& name) const override;
    std::optional<std::wstring> variableText(const std::wstring& name) const override;
    bool isAskStep(std::int32_t stepIndex) const override;
    // The ask step's "CoefFieldName" text; none for another step or without that coefficient.
    std::optional<std::wstring> askStepFieldName(std::int32_t stepIndex) const override;
    // FitLineSlope.
    bool fitLineSlope(std::int32_t count, const float* x, const float* y, double& slope, double& meanX,
                      double& meanY) const override;

    // ---- The hardware's and formulas' view ----
    bool hasCurrentRun() const override;
    bool hasRun(const ZendalDataGuid& runId) const override;
    std::optional<RunCoefficient> findRunCoefficient(const ZendalDataGuid& runId, const std::wstring& name) const override;
    bool getVariableValue(const std::wstring& name, double& value) const override;
    bool hasAskFieldName(const std::wstring& name) const override;
    std::int32_t askAnswerIndex(const std::wstring& name) const override;
    std::wstring askAnswerText(const std::wstring& name) const override;
    void HandleHardwareErrorDuringTest(const StreamMessagePtr& sample) override;
    void beginSampleBatch() override;
    // InitializeController.
    void initialiseController() override;

    // The run with the id `runId` (KvTest::findRunById: a shown run, or the running current run), else the
    // current run; empty when neither exists.
    static KvRunPtr findRun(const ZendalDataGuid& runId);

    // Installs one process-wide instance into the three seams.
    static void installForProduct();

    // ---- The value texts' evaluation, which the steps above install ----
    // Each lookup throws on a name that resolves to nothing; the answers here turn that into the
    // BaseException the coefficients catch. Until installed, only plain numbers evaluate.
    struct ValueLookup {
        bool (*canLookup)(const std::wstring& text);
        double (*lookup)(const std::wstring& text);
        double (*evaluate)(const std::wstring& text);
    };
    // Null goes back to plain numbers only; the lookup must outlive its use.
    static void installValueLookup(const ValueLookup* lookup,
                                   std::source_location where = std::source_location::current());
    bool isEvaluableText(const std::wstring& text) const override;
    double lookupFormulaValueAsDouble(const std::wstring& text) const override;
    double evaluateCoefficientValue(const KvCoefficient& coefficient) const override;
};
