/*
 * Opens a TermiosBootPort on a pseudo-terminal and checks the code and console text of one open
 * that succeeds and two that fail. The table's rows share one pseudo-terminal, which has to stay
 * alive throughout because its master end keeps the slave path usable. Recorder and port are built
 * anew for each row, so no text carries over.
 */
#include "TermiosBootPort.h"
#include "RecordingLoaderOutput.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

using namespace Vantrel::Loader;

namespace {

// A pseudo-terminal in place of the boot line's serial device.
class PseudoTerminal {
public:
    PseudoTerminal() {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[128] = {};
        // The slave can be opened only after grantpt and unlockpt. If a step fails, the path stays
        // empty, which the test asserts against first.
        if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0 &&
            ::ptsname_r(m_master, name, sizeof name) == 0)
            m_path = name;
    }
    ~PseudoTerminal() {
        if (m_master >= 0)
            ::close(m_master);
    }
    // A copy would close the same descriptor twice.
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    const std::string& path() const { return m_path; }

private:
    int m_master = -1;
    std::string m_path;
};

TEST(TermiosBootPortTest, EachFailedStepOfTheOpenNamesItselfAndGivesItsCode) {
    PseudoTerminal line;
    ASSERT_FALSE(line.path().empty());
    struct Case {
        const char* name;
        std::string path;
        Vantrel::Platform::SerialLine::Timeouts timeouts;
        int code;
        std::string text;
    };
    const Case cases[] = {
        {"opened", line.path(), TermiosBootPort::kBootTimeouts, 0, ""},
        {"no device", "/nonexistent/tty", TermiosBootPort::kBootTimeouts, 1,
         "CreateFile failed with error " + std::to_string(ENOENT) + ".\n"},
        {"time-outs refused", line.path(), {-1, 10, 100}, 4,
         "SetCommTimeouts failed with error " + std::to_string(EINVAL) + ".\n"},
    };
    for (const Case& c : cases) {
        // Declared before the port, which is handed the recorder and so must go first.
        RecordingLoaderOutput out;
        TermiosBootPort port(c.path, out, c.timeouts);
        EXPECT_EQ(port.open(), c.code) << c.name;
        EXPECT_EQ(out.m_text, c.text) << c.name;
        port.close();
    }
}

} // namespace
