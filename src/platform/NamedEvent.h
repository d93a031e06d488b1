#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace Vantrel::Platform {

// An auto-reset event shared by every process of this user that opens the same name: set() makes it
// signalled until one wait takes the signal; a set with nobody waiting is kept for the next wait, and
// several sets before that wait count once.
//
// The state is one word in "<runtime folder>/event/<name>", mapped shared and waited on with a futex.
// Every handle holds a shared flock on the file; the first handle to open a name nobody holds starts it
// not signalled, as a newly created event does.
class NamedEvent {
public:
    // Opens (creating when missing) the event; a name may hold letters, digits, '_', '-' and '.'.
    explicit NamedEvent(const std::string& name);
    ~NamedEvent();
    NamedEvent(const NamedEvent&) = delete;
    NamedEvent& operator=(const NamedEvent&) = delete;

    bool isValid() const { return m_word != nullptr; }

    void set();
    void reset();
    // Waits up to `timeoutMs` (0 = just test) for the signal and takes it; true when it was taken.
    bool wait(std::uint32_t timeoutMs);

private:
    int m_fd = -1;
    std::atomic<std::uint32_t>* m_word = nullptr;
};

} // namespace Vantrel::Platform
