#pragma once

#include "RunNamesCount.h"
#include "SampleQueue.h"
#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"
#include "ZendalDataUnicodeStringByCoalition.h"
#include "ZendalInstanceSeam.h"

#include <cstdint>
#include <optional>
#include <source_location>
#include <string>

// What the stand hardware and the formulas ask of the test engine, which sits above them: the
// per-sample intake of the running test, the controller's set-up, and the queries about the current
// test. The test engine installs its implementation at start-up. Until then there is no test: the
// intake only shows the mass in e2, the set-up sends nothing and every query finds nothing. GUI thread
// only.
class TestEngineAccess {
public:
    // A result coefficient of a run: its value field and whether it lay within its tolerances.
    struct RunCoefficient {
        SmartCountedPtr<ZendalDataUnicodeStringByCoalition> valueField;
        bool passTolerances = true;
    };

    TestEngineAccess() = default;
    // An engine whose hasRun and findRunCoefficient answer otherwise only after RunNamesCount moved.
    struct CountsNames {};
    explicit TestEngineAccess(CountsNames) : m_countsNames(true) {}
    TestEngineAccess(const TestEngineAccess&) = delete;
    TestEngineAccess& operator=(const TestEngineAccess&) = delete;
    virtual ~TestEngineAccess();

    // Every drained sample in arrival order. Without the TTL extensometer e2 is replaced by the shown
    // mass first (HardwareManager::showMass); the running test then reacts to the status bits and keeps
    // the sample. Never calls back into the drain.
    virtual void HandleHardwareErrorDuringTest(const StreamMessagePtr& sample);
    // A drain's batch begins: the controller sent every sample of it before anything the intake answers
    // to them can reach it.
    virtual void beginSampleBatch() {}
    // The controller's set-up after the hardware has started (the commands of a fresh controller).
    virtual void initialiseController() {}

    // Whether a test is loaded, and whether it has a run being recorded or last recorded.
    virtual bool hasCurrentTest() const { return false; }
    virtual bool hasCurrentRun() const { return false; }
    // The run with the id, else the current run, exists.
    virtual bool hasRun(const ZendalDataGuid& /*runId*/) const { return false; }
    // The result coefficient of that run whose display name is `name`, searched from the last one.
    virtual std::optional<RunCoefficient> findRunCoefficient(const ZendalDataGuid& /*runId*/,
                                                             const std::wstring& /*name*/) const {
        return std::nullopt;
    }
    // Moves whenever hasRun or findRunCoefficient may answer otherwise (a test, run or coefficient made,
    // dropped or renamed, another run current or shown, another test current or none), so an operand
    // keeps what its name found, and that a test was there, until then: RunNamesCount for an engine made
    // with CountsNames, else 0, which promises nothing (every solve looks again). In line: a kept operand
    // asks at every solve.
    std::uint64_t namesStamp() const { return m_countsNames ? RunNamesCount::stamp() : 0; }
    // A number variable of the current test ("LastRunError" included); false for none or a text.
    virtual bool getVariableValue(const std::wstring& /*name*/, double& /*value*/) const { return false; }
    // An ask step of the current test stores its answer under `name`.
    virtual bool hasAskFieldName(const std::wstring& /*name*/) const { return false; }
    // The answers of the ask steps that have run (AskAnswerIndex, AskAnswerText): the position of the field
    // name among them, exact and case-sensitive, or -1; the operator's answer under it, empty for none.
    virtual std::int32_t askAnswerIndex(const std::wstring& /*name*/) const { return -1; }
    virtual std::wstring askAnswerText(const std::wstring& /*name*/) const { return {}; }

    // The installed engine (a test double first, ZendalInstanceSeam), else the one without a test. In
    // line: a formula's operand asks at every solve.
    static TestEngineAccess& current() {
        if (TestEngineAccess* const fake = ZendalInstanceSeam<TestEngineAccess>::override())
            return *fake;
        return s_installed ? *s_installed : noTest();
    }
    // Null goes back to the one without a test. The engine must outlive its use.
    static void install(TestEngineAccess* engine,
                        std::source_location where = std::source_location::current());
    static bool installed() { return s_installed != nullptr; }
    // A test double put in place or taken away: another engine answers, as with install.
    static void fakeChanged() noexcept { RunNamesCount::changed(); }

private:
    static TestEngineAccess& noTest();
    const bool m_countsNames = false;
    static inline TestEngineAccess* s_installed = nullptr;
};
