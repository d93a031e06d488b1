#pragma once

// What the command handlers keep beside the emulator record; it survives the window's "Reset".
struct CommandApiState {
    static constexpr float kLowestSeenAfterReset = 1000000.0f;
    static constexpr float kHighestSeenAfterReset = -1000000.0f;

    bool m_holdActive{false};
    bool m_holdLoad{false};
    bool m_holdDistance{false};
    int m_moveMode{0}; // 0 none, 1 velocity or load move, 2 distance move
    float m_minStageDistance{-1500};
    float m_maxStageDistance{1500};
    float m_minBreakLoad{0};
    bool m_minBreakWaiting{false};
    float m_breakPercent{0};
    bool m_breakPercentOn{false};
    float m_breakDropLoad{0}; // a magnitude
    bool m_breakDropOn{false};
    float m_lowestLoadSeen{kLowestSeenAfterReset};
    float m_highestLoadSeen{kHighestSeenAfterReset};
};
