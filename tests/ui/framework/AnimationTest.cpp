/*
 * Checks how queued animations are run and released. They wait in one static list, and either a
 * window's animate() or a direct tickAll() takes each of them through a single step at progress 1
 * and a finish, after which the list lets go of it. The tests read that sequence from a log that
 * the animations write, including their destruction. As the list outlives a test, the fixture
 * empties it before and after each one.
 */
#include "FrameworkTestSupport.h"
#include "ZendalLayoutAnimation.h"
#include "ZendalLayoutAnimationList.h"
#include "ZendalLayoutAnimationSlideInWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Writes each step and the finish into a log the test keeps.
class LoggedAnimation : public ZendalLayoutAnimation {
public:
    // The log is held by reference and written to even by the destructor, so it must outlive the
    // animation.
    explicit LoggedAnimation(std::vector<std::string>& log, std::string name)
        : m_log(log), m_name(std::move(name)) {}
    // Shows when the last holder let go, which is how the tests see that the list dropped an
    // animation.
    ~LoggedAnimation() override { m_log.push_back(m_name + ".gone"); }
    // std::to_string writes six decimals, so a progress of 1 is logged as 1.000000.
    void step(double progress) override { m_log.push_back(m_name + ".step " + std::to_string(progress)); }
    void finish() override { m_log.push_back(m_name + ".finish"); }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

class Animation : public FrameworkTest {
protected:
    Animation() { ZendalLayoutAnimationList::clear(); }
    // The destructor's body runs before the members are destroyed, so animations dropped here can
    // still write to m_animationLog.
    ~Animation() override { ZendalLayoutAnimationList::clear(); }

    SmartCountedPtr<ZendalLayoutAnimation> logged(const std::string& name) {
        return SmartCountedPtr<ZendalLayoutAnimation>(new LoggedAnimation(m_animationLog, name));
    }

    std::vector<std::string> m_animationLog;
};

TEST_F(Animation, RunsToItsEndInTheNextAnimateAndLeavesTheList) {
    const auto top = topWindow();
    top->addChild(probe("child", 10, 10, 50, 50));
    ZendalLayoutAnimationList::add(logged("a"));
    ZendalLayoutAnimationList::add(logged("b"));
    ASSERT_EQ(ZendalLayoutAnimationList::size(), 2u);

    // The child visits the list first; the top window then finds nothing left to run.
    top->animate();
    // Both gone entries come last: the list keeps its animations until the whole pass is over and
    // does not drop each one after its finish.
    const std::vector<std::string> expected = {"a.step 1.000000", "a.finish", "b.step 1.000000",
                                               "b.finish",        "a.gone",   "b.gone"};
    EXPECT_EQ(m_animationLog, expected);
    EXPECT_TRUE(ZendalLayoutAnimationList::empty());

    top->animate();
    EXPECT_EQ(m_animationLog.size(), expected.size());
}

TEST_F(Animation, TickRunsAnAnimationOnce) {
    // Lives on the stack and never enters the list; the tick function is called on it directly.
    // Despite a duration of 500 and a step size of 20 there is one step, straight to the end.
    LoggedAnimation animation(m_animationLog, "a");
    EXPECT_FALSE(animation.isFinished());
    EXPECT_EQ(animation.duration(), 500);
    EXPECT_EQ(animation.stepSize(), 20);
    EXPECT_TRUE(ZendalLayoutAnimationTick(animation));
    EXPECT_TRUE(animation.isFinished());
    EXPECT_FALSE(ZendalLayoutAnimationTick(animation));
    EXPECT_EQ(m_animationLog, (std::vector<std::string>{"a.step 1.000000", "a.finish"}));
}

// The keypad's slide-in: moved one width to the right, then in by its width.
TEST_F(Animation, SlideInEndsAtStartLessDistanceTimesDirection) {
    const auto top = topWindow();
    const auto keypad = probe("keypad", 600, 100, 300, 400);
    top->addChild(keypad);
    // The slide starts at 600 + 300 = 900 and ends at 900 - 300 * 1 = 600. Down, distance and
    // direction are 0, so y stays 100.
    keypad->moveTo(keypad->x() + keypad->width(), keypad->y());
    SmartCountedPtr<ZendalLayoutAnimation> slide(new ZendalLayoutAnimationSlideInWindow(
        keypad.get(), keypad->x(), keypad->y(), keypad->width(), 0, 1, 0));
    slide->setDuration(150);
    ZendalLayoutAnimationList::add(slide);
    // Gives up the test's own hold, leaving the list to keep the animation alive until it has run.
    slide = {};
    EXPECT_EQ(keypad->x(), 900);

    top->animate();
    EXPECT_EQ(keypad->x(), 600);
    EXPECT_EQ(keypad->y(), 100);
    EXPECT_TRUE(ZendalLayoutAnimationList::empty());
}

TEST_F(Animation, SlideInOfAWindowThatWentDoesNothing) {
    const auto top = topWindow();
    {
        // Not added to the top window, so the test's hold is the only one shown and ends with this
        // block, before animate() runs the slide.
        const auto gone = probe("gone", 0, 0, 10, 10);
        ZendalLayoutAnimationList::add(SmartCountedPtr<ZendalLayoutAnimation>(
            new ZendalLayoutAnimationSlideInWindow(gone.get(), 0, 0, 10, 10, 1, 1)));
    }
    top->animate();
    EXPECT_TRUE(ZendalLayoutAnimationList::empty());
}

TEST_F(Animation, ClearDropsWithoutRunning) {
    ZendalLayoutAnimationList::add(logged("a"));
    ZendalLayoutAnimationList::clear();
    // Gone without a step or a finish before it: clearing does not complete what was waiting.
    EXPECT_EQ(m_animationLog, (std::vector<std::string>{"a.gone"}));
    topWindow()->animate();
    EXPECT_EQ(m_animationLog.size(), 1u);
}

// One that an animation adds while it runs waits for the next frame.
TEST_F(Animation, AnimationAddedDuringATickRunsInTheNextFrame) {
    class Chaining : public ZendalLayoutAnimation {
    public:
        explicit Chaining(std::function<void()> onStep) : m_onStep(std::move(onStep)) {}
        void step(double) override { m_onStep(); }

    private:
        std::function<void()> m_onStep;
    };
    // The step adds to the list while the list is being run, so the pass must cope with its
    // growing.
    ZendalLayoutAnimationList::add(SmartCountedPtr<ZendalLayoutAnimation>(
        new Chaining([this] { ZendalLayoutAnimationList::add(logged("later")); })));
    // Called directly so that one call is one pass; animate() may visit the list once per window.
    ZendalLayoutAnimationList::tickAll();
    EXPECT_TRUE(m_animationLog.empty());
    // The one left is the newcomer; the animation that added it has already been dropped.
    EXPECT_EQ(ZendalLayoutAnimationList::size(), 1u);
    ZendalLayoutAnimationList::tickAll();
    EXPECT_EQ(m_animationLog,
              (std::vector<std::string>{"later.step 1.000000", "later.finish", "later.gone"}));
}

} // namespace
