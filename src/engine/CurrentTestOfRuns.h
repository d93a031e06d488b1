#pragma once

#include "KvCoefficient.h"

#include <optional>
#include <source_location>
#include <string>
#include <vector>

// What a run asks of the current test: the data step's coefficients and the test variables its pruning
// keeps, and the marking of every run for a refresh after a background load. The product installs the
// answers of whichever test is current at start-up; until then there is no current test. GUI thread only.
class CurrentTestOfRuns {
public:
    CurrentTestOfRuns() = default;
    CurrentTestOfRuns(const CurrentTestOfRuns&) = delete;
    CurrentTestOfRuns& operator=(const CurrentTestOfRuns&) = delete;
    virtual ~CurrentTestOfRuns();

    virtual bool hasCurrentTest() const { return false; }
    // The data step's coefficients in their order; nothing without a data step.
    virtual std::optional<std::vector<KvCoefficientPtr>> dataStepCoefficients() const { return std::nullopt; }
    virtual std::vector<std::wstring> variableNames() const { return {}; }
    // needsGraphs of the first selected run and needsResults of every run.
    virtual void flagAllRunsChanged() {}

    // The installed test (a test double first, ZendalInstanceSeam), else the one without a test.
    static CurrentTestOfRuns& current();
    // Null goes back to the one without a test. The test must outlive its use.
    static void install(CurrentTestOfRuns* test,
                        std::source_location where = std::source_location::current());
};
