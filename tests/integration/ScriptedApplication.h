#pragma once

#include "FormApplication.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The application window with a script: a hook run when it is built (before the first screen is
// posted), then one step a few frames apart, each asked again every frame until it answers true (a
// post, SDL input, a look at the window tree). A script that stalls closes the main window. GUI thread.
class ScriptedApplication : public FormApplication {
public:
    using Step = std::function<bool()>;

    ScriptedApplication(int width, int height, std::function<void()> atBuild, std::vector<Step> steps);

    void build() override;
    void updateFrame() override;
    // The application window's frame work, then the animate hook.
    void animate() override;

    // Called at the end of every frame update and of every animation pass (where the running test ticks),
    // beside the steps; either may be empty.
    void setFrameHooks(std::function<void()> afterUpdate, std::function<void()> afterAnimate) {
        m_afterUpdate = std::move(afterUpdate);
        m_afterAnimate = std::move(afterAnimate);
    }

    // Posts the id as a button would (code 300, empty texts).
    static void post(const std::wstring& id);
    // A key-down of the SDL key code with the modifiers held, as the main window receives it.
    static void pressKey(std::int32_t sdlKey, std::uint16_t modifiers);
    // A left-button press (down) or release at the point of the main window, as the window receives it.
    static void pressMouse(int x, int y, bool down);
    // A left click at the main window's point, as SDL reports a mouse's press and release.
    static void click(int x, int y);
    // Text typed on the keyboard into the focused box, as the system's text input delivers it.
    static void typeText(const std::string& ascii);
    static std::wstring currentState();
    // The one desktop or page the window shows; null when it shows none or more than one.
    ZendalLayoutWindow* shownPage() const;

    bool finished() const { return m_next == m_steps.size(); }
    std::size_t stepsDone() const { return m_next; }

    // Frames between two steps: time for the posts of one to be handled before the next looks.
    static constexpr int kFramesBetweenSteps = 3;
    static constexpr std::uint32_t kGiveUpMs = 60000;

private:
    std::function<void()> m_atBuild;
    std::vector<Step> m_steps;
    std::function<void()> m_afterUpdate;
    std::function<void()> m_afterAnimate;
    std::size_t m_next = 0;
    int m_frame = 0;
    int m_lastStepFrame = 0;
    std::uint32_t m_born = 0;
    bool m_closed = false;
};
