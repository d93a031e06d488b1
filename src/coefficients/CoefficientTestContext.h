#pragma once

#include "SmartCountedPtr.h"

#include <cstdint>
#include <string>
#include <vector>

class KvCoefficient;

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

    // Whether a value text can be looked up: a number, the not-set mark, empty, a numeric test variable
    // or a result of the current run. By default only texts that are no formula.
    virtual bool isEvaluableText(const std::wstring& text) const;
    // The number of a value, variable or formula text; throws BaseException
    // "lookupFormulaValueAsDouble - failed" when it has none.
    virtual double lookupFormulaValueAsDouble(const std::wstring& text) const;
    // The value of the coefficient's formula text (its value field's extraStr); throws BaseException
    // "Cannot find formula / variable '" when the text has no value.
    virtual double evaluateCoefficientValue(const KvCoefficient& coefficient) const;

    // ---- The current test's sample and data steps ----
    // Whether its sample step gives a cross-section, a gauge length and its whole shape geometry from
    // its own dimensions; false without a test or sample step.
    virtual bool sampleStepHasCrossSection() const;
    virtual bool sampleStepHasGaugeLength() const;
    virtual bool sampleStepHasShapeGeometry() const;
    // The data step's result coefficients; none without a test or data step.
    virtual std::vector<SmartCountedPtr<KvCoefficient>> dataStepCoefficients() const;

    // The installed context (a test double first, ZendalInstanceSeam), else the built-in one.
    static const CoefficientTestContext& current();
    // Installs the engine's context; null goes back to the built-in one. It must outlive its use.
    static void install(const CoefficientTestContext* context);
};
