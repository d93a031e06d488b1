#include "FrameTurn.h"

FrameTurn::Scope::Scope() : m_outer(s_current.load(std::memory_order_relaxed)) {
    s_current.store(s_frames.fetch_add(1, std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

FrameTurn::Scope::~Scope() {
    s_current.store(m_outer, std::memory_order_relaxed);
}
