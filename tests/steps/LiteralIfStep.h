/*
 * Decides a condition in two halves that meet in shared flags. The run action reads the kind of
 * condition: fixed answers finish at once, while an input line or a formula only starts the step.
 * Notifications then work out the result and mark the test complete, and the following run action
 * turns it into the skip flag of the status record. A notification before the start is ignored, so
 * the run action has to come first.
 */
#pragma once

#include "BaseException.h"
#include "ControllerCommandCodes.h"
#include "ControllerCommandSink.h"
#include "KvConditionCoefficient.h"
#include "KvFormulaCoefficient.h"
#include "KvIOCoefficient.h"
#include "KvIOStateCoefficient.h"
#include "KvTest.h"
#include "KvTestStep.h"
#include "QuorbitFormula.h"
#include "StepRoles.h"
#include "ZendalOSServices.h"

#include <cmath>
#include <cstdint>
#include <string>

// The If step written out plainly, step by step, sharing no code with the step under test: the run's
// results computed and the formula solved at every notify while the step waits, the last solution
// deciding. It stands under the If step's class name, so the engine pairs it with an Else step.
class LiteralIfStep : public KvTestStep, public IfStepCondition {
public:
    LiteralIfStep() {
        // All four settings are added whichever condition is chosen, because looking up a missing
        // one throws.
        setSectionExpanded(0, true);
        addCoefficient(MakeCounted<KvConditionCoefficient>(), 0);
        addCoefficient(MakeCounted<KvIOCoefficient>(), 0);
        addCoefficient(MakeCounted<KvIOStateCoefficient>(), 0);
        addCoefficient(MakeCounted<KvFormulaCoefficient>(), 0);
    }

    std::wstring className() const override { return L"KvIfStep"; }
    std::int32_t indentsNextStep() const override { return kBlockHead; }
    bool conditionResult() const override { return m_ifTestResult; }
    void reset() override {
        KvTestStep::reset();
        m_ifTestResult = false;
        m_completedIfTest = false;
    }
    // A jump back must not find an old result or a finished step, so it clears as much as a full
    // reset does.
    void resetForJump() override { reset(); }

    // Returns true while the step still waits and false once there is nothing more to do.
    bool doRunAction(KvRunStatus& status) override {
        if (m_done)
            return false;
        if (!m_started) {
            const std::wstring condition = text(L"CoefCondition");
            // The fixed answers never set m_started, so no notification can change them
            // afterwards. The false one must set the skip flag here, as no later action will.
            if (condition == L"ListFalse") {
                m_ifTestResult = false;
                status.skipIfPart_ = true;
                m_done = true;
                return false;
            }
            if (condition == L"ListTrue") {
                m_ifTestResult = true;
                m_done = true;
                return false;
            }
            if (condition == L"ListIOLine") {
                m_completedIfTest = false;
                ControllerCommandSink& sink = ControllerCommandSink::current();
                beginCommands();
                // Watches and found limits are cleared before the step number is sent, all within
                // one command group.
                sink.send(cControllerCommand_resetWatches, 0, 0, 0);
                sink.send(cControllerCommand_resetFoundLimits, 0, 0, 0);
                sink.send(cControllerCommand_setStepNo, static_cast<float>(stepNumber()), 0, 0);
                endCommands();
                m_started = true;
                return true;
            }
            if (condition == L"ListFormula") {
                m_completedIfTest = false;
                m_started = true;
                return true;
            }
            return false;
        }
        if (!m_completedIfTest) {
            log(L"KvIfStep completedIfTest_==FALSE\n");
            return true;
        }
        log(L"KvIfStep completedIfTest_==TRUE\n");
        // The flag says what to leave out, so it is the opposite of the result: a true condition
        // runs the If part.
        status.skipIfPart_ = !m_ifTestResult;
        // Finished as most steps finish: done, and no longer started.
        m_done = true;
        m_started = false;
        return false;
    }

    void handleNotify(std::int32_t status, std::int32_t io) override {
        if (!m_started)
            return;
        // Nothing is logged for a zero status or for one with bit 0x2 set: 1 is logged, 2 and 3
        // are not.
        if (status != 0 && (status & 0x2) == 0)
            log(L"KvIfStep::handleNotify(" + std::to_wstring(status) + L", " + std::to_wstring(io) + L")\n");
        const std::wstring condition = text(L"CoefCondition");
        if (condition == L"ListFormula") {
            auto* const formula = dynamic_cast<KvFormulaCoefficient*>(coefficient(L"CoefFormula").get());
            if (!formula)
                return;
            // The formula may draw on the run's results, so they are computed before solving and
            // cleared again afterwards.
            gKvTestPtr->computeRunResults(KvRunPtr(), true);
            double value = 0.0;
            SmartCountedPtr<QuorbitFormulaSolveError> error;
            if (formula->formula()->solve(value, error, nullptr, false, ZendalDataGuid())) {
                // Values this close to zero count as zero: 0.00000001 is false, while 0.5 and -0.5
                // are both true.
                m_ifTestResult = std::fabs(value) > 5e-8;
                log(m_ifTestResult ? L"If step is TRUE\n" : L"If step is FALSE\n");
            } else {
                log(L"ERROR: If step formula could not be evaluated.\n");
            }
            // Set even when solving failed, so the step does not wait forever. The result then
            // stays as it was, which is false after a reset unless an earlier notification solved
            // the formula.
            m_completedIfTest = true;
            gKvTestPtr->clearCurrentRunCoefficients();
            return;
        }
        // Unlike the formula, an input line is decided once: after the first usable reading
        // further ones are ignored. An io of -1 is no reading and leaves the step waiting.
        if (condition != L"ListIOLine" || io == -1 || m_completedIfTest)
            return;
        const KvCoefficientPtr line = coefficient(L"CoefIO");
        const KvCoefficientPtr state = coefficient(L"CoefIOState");
        if (line->isUndefined())
            return;
        // Zero means that no known line was found, since the valid numbers are 3 to 10.
        std::int32_t number = 0;
        for (std::int32_t n = 3; n <= 10; ++n)
            if (text(L"CoefIO") == L"InputLine" + std::to_wstring(n))
                number = n;
        if (number == 0 || state->isUndefined())
            return;
        const bool set = (io & (1 << (number - 3))) != 0;
        // Active low turns the bit round: a clear bit makes the condition true.
        if (text(L"CoefIOState") == L"OutputActiveHigh")
            m_ifTestResult = set;
        else if (text(L"CoefIOState") == L"OutputActiveLow")
            m_ifTestResult = !set;
        log(m_ifTestResult ? L"If step is TRUE\n" : L"If step is FALSE\n");
        m_completedIfTest = true;
    }

private:
    // Throws instead of returning null, so callers may use the pointer without checking it.
    KvCoefficientPtr coefficient(const wchar_t* key) const {
        const KvCoefficientPtr found = findCoefficient(ZendalDataGuid(key));
        if (!found)
            throw BaseException("operator->() NULL PTR", __FILE__, __LINE__);
        return found;
    }
    std::wstring text(const wchar_t* key) const { return coefficient(key)->valueHolder()->toWideString(); }
    static void log(const std::wstring& line) { ZendalOSServices::installed().writeDebugLog(line); }

    bool m_ifTestResult = false;
    // Separates a result of false from one not yet known; without it the waiting run action could
    // not tell the two apart.
    bool m_completedIfTest = false;
};
