#pragma once

#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "SmartCountedPtr.h"

#include <cstdint>

// An operating-system main object whose clock the test moves by hand.
class FakeOSMain : public NimbralOSMain {
public:
    std::uint32_t milliseconds() const override { return m_now; }
    void advance(std::uint32_t ms) { m_now += ms; }

    std::uint32_t m_now = 0;
};

// Installs a fresh FakeOSMain as the current main object for the length of a test.
class FakeClock {
public:
    explicit FakeClock(std::uint32_t start = 0) : m_osMain(new FakeOSMain), m_use(m_osMain) {
        m_osMain->m_now = start;
    }
    void advance(std::uint32_t ms) { m_osMain->advance(ms); }
    std::uint32_t now() const { return m_osMain->m_now; }

private:
    SmartCountedPtr<FakeOSMain> m_osMain;
    OSMainAccess::Scoped m_use;
};
