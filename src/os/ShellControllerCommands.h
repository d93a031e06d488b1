#pragma once

#include <source_location>

// The two controller commands the shell sends: the heartbeat after every painted frame (command 1032)
// and the release of the elevator button before the main window closes or the computer powers off
// (command 1031), both with all-zero arguments. The stand hardware installs its command sender here;
// until then no controller is reachable and both do nothing. GUI thread only.
class ShellControllerCommands {
public:
    static constexpr int kSetElevatorButton = 1031;
    static constexpr int kHeartbeat = 1032;

    ShellControllerCommands() = default;
    ShellControllerCommands(const ShellControllerCommands&) = delete;
    ShellControllerCommands& operator=(const ShellControllerCommands&) = delete;
    virtual ~ShellControllerCommands();

    virtual void sendHeartbeat();
    virtual void releaseElevatorButton();

    // The installed sender (a test double first, ZendalInstanceSeam), else the one that does nothing.
    static ShellControllerCommands& current();
    // Null goes back to the one that does nothing. The sender must outlive its use.
    static void install(ShellControllerCommands* commands,
                        std::source_location where = std::source_location::current());
};
