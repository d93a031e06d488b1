/*
 * Runs an animation in one tick: the end state, then finish(), and the finished flag last, after
 * both calls have returned; the base versions do nothing.
 */
#include "ZendalLayoutAnimation.h"

#include "OSMainAccess.h"

ZendalLayoutAnimation::ZendalLayoutAnimation() : m_startTime(OSMainAccess::milliseconds()) {
    static_cast<void>(m_reserved);
}

ZendalLayoutAnimation::~ZendalLayoutAnimation() = default;

void ZendalLayoutAnimation::step(double) {}

void ZendalLayoutAnimation::finish() {}

bool ZendalLayoutAnimationTick(ZendalLayoutAnimation& animation) {
    if (animation.isFinished())
        return false;
    animation.step(1.0);
    animation.finish();
    animation.setFinished(true);
    return true;
}
