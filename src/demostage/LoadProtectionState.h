#pragma once

// The overload, frame, grip and pinch protection of the emulated stage and its height-mode teach.
struct LoadProtectionState {
    static constexpr float kRatedCapacity = 5000;

    bool m_enabled{true};
    float m_frameCapacityOverload{10000};
    float m_maxLoadCellPercent{100};
    float m_pinchLoad{-66.72333f};
    float m_gripLoad{0};
    bool m_recordLatch{false};
    bool m_overloadLatch{false};
    bool m_frameLatch{false};
    bool m_pinchLatch{false}; // no check sets it; kept so its release works as the commands expect
    bool m_gripLatch{false};
    float m_teachStartLoad{0};
    float m_teachDelta{0};
    float m_teachPresetDistance{0};
};
