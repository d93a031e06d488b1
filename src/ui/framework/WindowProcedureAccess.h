#pragma once

#include <cstdint>
#include <source_location>
#include <string>

// What the buttons ask of the main window's procedure, which the shell above this folder owns: the
// tooltip, the tick of the last finger-down and whether touch presses are delivered the modern way. The
// shell installs its procedure here at start-up; until then no tooltip shows, no finger-down has been
// seen and touches are handled the modern way. GUI thread only.
class WindowProcedureAccess {
public:
    WindowProcedureAccess() = default;
    WindowProcedureAccess(const WindowProcedureAccess&) = delete;
    WindowProcedureAccess& operator=(const WindowProcedureAccess&) = delete;
    virtual ~WindowProcedureAccess();

    // Shows the text at the point, in main-window client coordinates.
    virtual void showTooltip(int x, int y, const std::wstring& text);
    // The start tick of the touch-down stopwatch: the millisecond tick of the last finger-down, 0 after a
    // left release.
    virtual std::uint32_t touchDownStartTick() const;
    virtual bool isWindows8OrLater() const;

    // The installed procedure (a test double first, ZendalInstanceSeam), else the built-in one.
    static WindowProcedureAccess& current();
    // Installs the shell's procedure; null goes back to the built-in one. It must outlive its use.
    static void install(WindowProcedureAccess* access,
                        std::source_location where = std::source_location::current());
};
