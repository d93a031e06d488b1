#pragma once

#include "LoadProtectionState.h"

class CommandApi;

// The load-protection checks that run after the period checks: overload with its record threshold,
// frame capacity, grip load and the height-mode teach. Latches allow only motion away from the load.
class LoadProtection {
public:
    LoadProtectionState& state() { return m_state; }
    const LoadProtectionState& state() const { return m_state; }

    // Overload limit and release level in N for the rated capacity and maximum load-cell percent.
    float overloadLimit() const;
    float releaseLevel() const;
    float recordThreshold() const;

    void check(CommandApi& commands);

private:
    // Latch a stop that allows only motion away from the load W.
    static void allowAwayFrom(float load, int& upAllowed, int& downAllowed);

    LoadProtectionState m_state;
};
