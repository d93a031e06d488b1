#pragma once

#include "CoefficientTestContext.h"
#include "KvRun.h"
#include "TestEngineAccess.h"

#include <cstdint>
#include <optional>
#include <string>

// The answers about the current test (gKvTestPtr) that the coefficients and the stand hardware ask
// below this folder: whether there is one, its step count, its runs and its number variables. The
// intake of samples stays the hardware's default until the engine takes it over. Installed once at
// start-up (installForProduct). GUI thread only.
class CurrentTestQueries : public CoefficientTestContext, public TestEngineAccess {
public:
    // ---- The coefficients' view ----
    bool hasCurrentTest() const override;
    std::int32_t stepCount() const override;
    bool sampleStepHasCrossSection() const override;
    bool sampleStepHasGaugeLength() const override;
    bool sampleStepHasShapeGeometry() const override;
    std::vector<KvCoefficientPtr> dataStepCoefficients() const override;

    // ---- The hardware's and formulas' view ----
    bool hasCurrentRun() const override;
    bool hasRun(const ZendalDataGuid& runId) const override;
    std::optional<RunCoefficient> findRunCoefficient(const ZendalDataGuid& runId, const std::wstring& name) const override;
    bool getVariableValue(const std::wstring& name, double& value) const override;

    // The run with the id `runId`, else the current run; empty when neither exists.
    static KvRunPtr findRun(const ZendalDataGuid& runId);

    // Installs one process-wide instance into both seams.
    static void installForProduct();
};
