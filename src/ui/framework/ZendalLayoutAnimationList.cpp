#include "ZendalLayoutAnimationList.h"

#include "RequestRedraw.h"
#include "ZendalLayoutAnimation.h"
#include "ZendalLayoutAnimationSlideInWindow.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace {

using Animation = SmartCountedPtr<ZendalLayoutAnimation>;

// Never destroyed: windows that go at exit still look here.
std::deque<Animation>& Animations() {
    static std::deque<Animation>* const animations = new std::deque<Animation>();
    return *animations;
}

} // namespace

void ZendalLayoutAnimationList::add(SmartCountedPtr<ZendalLayoutAnimation> animation) {
    if (animation)
        Animations().push_back(std::move(animation));
}

void ZendalLayoutAnimationList::clear() {
    // Moved out first: an animation's destructor may touch the list.
    std::deque<Animation> dropped;
    dropped.swap(Animations());
}

std::size_t ZendalLayoutAnimationList::size() {
    return Animations().size();
}

// Only the animations there when the tick starts run: one that a step adds runs in the next frame, and
// a step that empties the list ends the loop.
void ZendalLayoutAnimationList::tickAll() {
    std::deque<Animation>& animations = Animations();
    if (animations.empty())
        return;
    const std::size_t count = animations.size();
    for (std::size_t index = 0; index < count && index < animations.size(); ++index) {
        const Animation animation = animations[index];
        ZendalLayoutAnimationTick(*animation);
    }
    RequestRedraw();
    std::deque<Animation> finished;
    std::deque<Animation> running;
    for (Animation& animation : animations)
        (animation->isFinished() ? finished : running).push_back(std::move(animation));
    animations.swap(running);
}

void ZendalLayoutAnimationList::forgetWindow(const ZendalLayoutWindow* window) {
    for (const Animation& animation : Animations()) {
        const SmartCountedPtr<ZendalLayoutAnimationSlideInWindow> slide =
            animation.dynamicCast<ZendalLayoutAnimationSlideInWindow>();
        if (slide && slide->window() == window)
            slide->forgetWindow();
    }
}
