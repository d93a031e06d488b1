// The cycle line of the status card and the current test's load direction.
#include "KvTest.h"

#include "MonotonicClock.h"
#include "OSMainAccess.h"
#include "WideTextFormat.h"
#include "ZendalDisplayFormatManager.h"

#include <algorithm>

namespace {

bool IsDefined(const KvCoefficientPtr& coefficient) {
    return coefficient && !coefficient->isUndefined();
}

} // namespace

std::wstring KvTest::cycleProgressText() {
    if (!m_running)
        return {};
    bool durationCycleFound = false;
    // Once a nonzero start tick is stored, the search is skipped; a step that still reports 0 is
    // asked again on the next call.
    if (m_flowState.durationCycleStart == 0) {
        // A negative step index is raised to 0 first, as the unsigned cast would otherwise turn it
        // into a huge one and skip the loop.
        for (std::size_t i = static_cast<std::size_t>(std::max(m_runStepIndex, 0)); i < m_steps.size(); ++i) {
            const KvTestStep& step = *m_steps[i];
            if (step.className() != L"KvCycleForDurationStep")
                continue;
            durationCycleFound = true;
            const KvCoefficientPtr duration = step.findCoefficient(L"CoefDuration");
            const KvCoefficientPtr start = step.findCoefficient(L"CoefStartingStep");
            // The starting step counts from 1 and the run index from 0: a value of 3 is reached at
            // index 2.
            if (IsDefined(duration) && IsDefined(start) && m_runStepIndex >= start->valueHolder()->toInt() - 1) {
                m_flowState.durationCycleStart = step.cycleStartTick();
                m_flowState.durationSeconds = duration->valueHolder()->toDouble();
            }
            break;
        }
    }
    std::int32_t cycles = -1;
    const bool inCycle = findEnclosingCycle(m_runStepIndex, cycles);
    const bool shown = inCycle || m_flowState.cycleNumber > 0 || m_flowState.durationCycleStart > 0 ||
                       durationCycleFound;
    const KvTestStepPtr step = currentStep();
    if (!shown || (step && step->isPrompting()))
        return {};
    if (m_flowState.durationCycleStart > 0) {
        // The tick wraps after about 49.7 days; the 32-bit difference stays right across one wrap.
        const std::uint32_t elapsed =
            Vantrel::Platform::ElapsedTicks(m_flowState.durationCycleStart, OSMainAccess::milliseconds());
        // With 90 s set and 30500 ms elapsed, 59.5 s remain; past the end the text stays at zero.
        const double remaining = std::max(0.0, m_flowState.durationSeconds - static_cast<double>(elapsed) / 1000.0);
        return ZendalDisplayFormatManager::instance().formatTime(remaining);
    }
    // Reached, for example, when a duration cycle lies ahead but has not begun and no enclosing
    // cycle gave a count.
    if (cycles == -1)
        return {};
    // A cycle number still at 0 is shown as the first, as in "C 1 of 5".
    return FormatWideText(L"C %d of %d", std::max(m_flowState.cycleNumber, 1), cycles);
}

std::int32_t CurrentTestLoadDirection() {
    return gKvTestPtr ? gKvTestPtr->loadDirection() : 0;
}
