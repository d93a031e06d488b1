#pragma once

// What the engine asks of one step class by its role, without knowing the class: the step classes of
// the steps folder implement these beside KvTestStep.

// The If step: the result of its condition the last time it ran.
class IfStepCondition {
public:
    virtual ~IfStepCondition() = default;
    virtual bool conditionResult() const = 0;
};
