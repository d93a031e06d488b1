#pragma once

#include <span>

// A rectangle in client coordinates; right and bottom lie outside it, as the window system counts.
struct DemoStageRect {
    int m_left{0};
    int m_top{0};
    int m_right{0};
    int m_bottom{0};

    constexpr bool contains(int x, int y) const {
        return x >= m_left && x < m_right && y >= m_top && y < m_bottom;
    }
};

// One of the stage window's buttons and check boxes.
struct DemoStageControl {
    enum class Kind { kPushButton, kCheckBox };

    static constexpr int kBreak = 1000;
    static constexpr int kReset = 1100;
    static constexpr int kWatchdog = 1200;
    static constexpr int kSteeper = 1300;
    static constexpr int kPauseResume = 1400;
    static constexpr int kMassUp = 1500;
    static constexpr int kMassDown = 1600;
    static constexpr int kError = 1700;
    static constexpr int kFirstInputLine = 2001; // lines 0 to 7: ids 2001 to 2008
    static constexpr int kLastInputLine = 2008;
    static constexpr int kExtensometer = 3000;

    // The window's first client area holds every control but the input-line boxes, which come into view
    // when the window is enlarged.
    static constexpr int kClientWidth = 484;
    static constexpr int kClientHeight = 380;

    int m_id;
    const char* m_caption;
    Kind m_kind;
    DemoStageRect m_rect;

    // The controls in creation order.
    static std::span<const DemoStageControl> table();
    // The control of the id, or nullptr.
    static const DemoStageControl* find(int id);
};
