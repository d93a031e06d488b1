#pragma once

// The fixture test of the whole-program runs: a pull to a target distance at a speed, with a timed message
// for a listening client. Header only: for the programs that link the steps and the test files.

#include "KvTest.h"
#include "MakeTestStep.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr float kTarget = 2.0f;
inline constexpr float kSpeed = 120.0f;
inline constexpr const wchar_t* kFixture = L"Fixture";

// A step of the fixture test by its type name, with coefficient texts.
struct FixtureStep {
    const wchar_t* type;
    std::vector<StepSetting> settings;
};

// The current test of the file name in the tests folder, with the steps numbered in order.
inline KvTestPtr MakeTestOfSteps(const std::wstring& fileName, const std::vector<FixtureStep>& steps) {
    const KvTestPtr test = MakeCounted<KvTest>();
    test->setTestFilePath(L"Tests\\" + fileName);
    gKvTestPtr = test;
    std::int32_t number = 0;
    for (const FixtureStep& step : steps)
        test->steps().push_back(MakeTestStep(step.type, ++number, step.settings));
    return test;
}

// Pre-test, data, the steps given, a pull to the target distance, a timed message for the listening
// client, post-test.
inline KvTestPtr MakeFixtureTest(const std::vector<FixtureStep>& beforePull = {}) {
    const std::wstring target = std::to_wstring(kTarget);
    const std::wstring speed = std::to_wstring(kSpeed);
    std::vector<FixtureStep> steps = {
        {L"KvPreTestStep", {{L"CoefLoadCell", L"LoadCellAny"}, {L"CoefSamplingRate", L"100"}}},
        {L"KvDataStep", {}},
    };
    steps.insert(steps.end(), beforePull.begin(), beforePull.end());
    steps.push_back(
        {L"KvPullToDistanceStep", {{L"CoefTargetDistance", target.c_str()}, {L"CoefSpeed", speed.c_str()}}});
    steps.push_back({L"KvTellStep", {{L"CoefPrompt", L"script:reached the target"}, {L"CoefDuration", L"0.5"}}});
    steps.push_back({L"KvPostTestStep", {}});
    return MakeTestOfSteps(L"Fixture.vnttestdef", steps);
}
