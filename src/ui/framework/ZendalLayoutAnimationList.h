#pragma once

#include "SmartCountedPtr.h"

#include <cstddef>

class ZendalLayoutAnimation;
class ZendalLayoutWindow;

// The one process-wide list of running animations, oldest first; it holds the only counted pointer to
// each. Every window's animate visits it once per frame, so an animation added during a frame has run
// to its end and is gone after the next frame's animate. GUI thread only.
class ZendalLayoutAnimationList {
public:
    static void add(SmartCountedPtr<ZendalLayoutAnimation> animation);
    // Drops every animation without running it.
    static void clear();
    static std::size_t size();
    static bool empty() { return size() == 0; }

    // Ticks every animation, oldest first, asks for a repaint when there were any and drops the
    // finished ones.
    static void tickAll();
    // A window is being destroyed: slide-ins that would move it do nothing any more.
    static void forgetWindow(const ZendalLayoutWindow* window);
};
