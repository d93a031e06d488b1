#pragma once

// What the engine asks of one step class by its role, without knowing the class: the step classes of
// the steps folder implement these beside KvTestStep.

// The If step: the result of its condition the last time it ran.
class IfStepCondition {
public:
    virtual ~IfStepCondition() = default;
    virtual bool conditionResult() const = 0;
};

#include <string>
#include <vector>

// The data step: the labels of its results that the result with `label` is positioned on, deepest first;
// `failed` set when the links nest too deep or run in a circle.
class DataStepDependencies {
public:
    virtual ~DataStepDependencies() = default;
    virtual std::vector<std::wstring> collectDependencies(const std::wstring& label, bool& failed) = 0;
};

// The test builder's calls into two step classes, made once a test is loaded, saved or shown.
// The pre-test step: its units and decimals into the current display settings.
class PreTestUnitsAndFormats {
public:
    virtual ~PreTestUnitsAndFormats() = default;
    virtual void applyUnitsAndFormats() = 0;
};

// The data step's clean-ups of its results: the first one whose definition was never finished, and
// every one computed over several runs. Each answers whether it removed anything.
class DataStepRemovals {
public:
    virtual ~DataStepRemovals() = default;
    virtual bool removeFirstPendingDefinition() = 0;
    virtual bool removeMultiRunCoefficients() = 0;
};
